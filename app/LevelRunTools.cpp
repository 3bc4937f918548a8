#include "app/LevelRunTools.h"

#include <cstdio>
#include <string>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/level/KoreoManager.h"
#include "game/level/UI_Manager.h"

LevelRunTools::LevelRunTools(const Options& options) : options_(options) {}

void LevelRunTools::BeforeFrame(engine::World& world) {
  KoreoManager* koreo = KoreoManager::instance.Get();
  if (!koreo) {
    attached_ = false;  // a new level (a restart) gets a new probe
    return;
  }
  if (!attached_) {
    attached_ = true;
    levelStart_ = std::chrono::steady_clock::now();
    if (options_.syncReport) koreo->Object().AddComponent<SyncProbe>().report = &report_;
  }
  if (koreo->death && !wasDead_) ++deaths_;
  wasDead_ = koreo->death;
  objectsTotal_ = koreo->allObj;
  objectsPassed_ = koreo->allObj - static_cast<int>(koreo->allObjectsOnRoad.size());
  const auto now = std::chrono::steady_clock::now();
  if (const UI_Manager* hud = UI_Manager::instance.Get(); hud && hud->ResultScreenShown() && !resultShown_)
    resultShown_ = now;
  if (options_.syncReport && resultShown_ && now - *resultShown_ > std::chrono::seconds(2)) world.RequestQuit();
  const double since = std::chrono::duration<double>(std::chrono::steady_clock::now() - levelStart_).count();
  auto sleep = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  if (nextSleep_ < options_.debugSleeps.size() && since >= options_.debugSleeps[nextSleep_].atSeconds)
    sleep(options_.debugSleeps[nextSleep_++].ms);
  if (options_.debugSlowFrameMs > 0 && since >= nextSlowFrame_) {
    nextSlowFrame_ += 1;
    sleep(options_.debugSlowFrameMs);
  }
}

bool LevelRunTools::Finish() {
  if (!options_.syncReport) return true;
  std::string error;
  if (!report_.Write(*options_.syncReport, &error)) {
    std::fprintf(stderr, "velmora: %s\n", error.c_str());
    return false;
  }
  std::fprintf(stderr, "velmora: sync report %s: %s; deaths %d, objects passed %d of %d\n",
               options_.syncReport->c_str(), SyncReport::Describe(report_.Figures()).c_str(), deaths_, objectsPassed_,
               objectsTotal_);
  return true;
}
