/*
 * Formats the overlay's timing line and, frame by frame, counts deaths and passed objects, injects
 * the requested sleeps and ends a reported run. BeforeFrame finds the level through
 * KoreoManager::instance and does nothing more while there is none. What it leaves in the counters
 * and the report is what Finish writes and prints after the last frame.
 */
#include "app/LevelRunTools.h"

#include <cstdio>
#include <string>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/World.h"
#include "game/progress/SoundSettings.h"
#include "game/level/KoreoManager.h"
#include "game/level/UI_Manager.h"

std::string LevelTimingLine(engine::World& world) {
  char line[200];
  const double audioOffset = world.Service<engine::AudioMixer>().HeardOffsetSeconds() * 1000;
  const int visualOffset = Orvane::Velmora::SoundSettings::VisualOffsetMs();
  const KoreoManager* koreo = KoreoManager::instance.Get();
  // Either time can be missing, and the difference needs both. Heard at 10.020 s with the road at
  // 10.000 s gives +20.0 ms.
  const std::optional<double> road = koreo ? koreo->Clock().RoadSongSeconds() : std::nullopt;
  const std::optional<double> heard = koreo ? koreo->HeardSongSeconds() : std::nullopt;
  if (road && heard)
    std::snprintf(line, sizeof(line), "heard - road %+.1f ms  audio offset %.0f ms  visual offset %d ms",
                  (*heard - *road) * 1000, audioOffset, visualOffset);
  else
    std::snprintf(line, sizeof(line), "heard - road: no music playing  audio offset %.0f ms  visual offset %d ms",
                  audioOffset, visualOffset);
  return line;
}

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
  // Only the change from false to true counts, so a death that lasts many frames is one death.
  if (koreo->death && !wasDead_) ++deaths_;
  wasDead_ = koreo->death;
  objectsTotal_ = koreo->allObj;
  // With 50 objects in all and 12 still on the road, 38 have passed. Kept in a member because the
  // level may be gone when Finish prints it.
  objectsPassed_ = koreo->allObj - static_cast<int>(koreo->allObjectsOnRoad.size());
  const auto now = std::chrono::steady_clock::now();
  if (const UI_Manager* hud = UI_Manager::instance.Get(); hud && hud->ResultScreenShown() && !resultShown_)
    resultShown_ = now;
  // resultShown_ is set once, so the two seconds run from the first frame that saw the result
  // screen.
  if (options_.syncReport && resultShown_ && now - *resultShown_ > std::chrono::seconds(2)) world.RequestQuit();
  const double since = std::chrono::duration<double>(std::chrono::steady_clock::now() - levelStart_).count();
  auto sleep = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  // Taken in the order given, at most one from the list per frame, and each once per run.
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
               options_.syncReport->c_str(), report_.Summary().c_str(), deaths_, objectsPassed_,
               objectsTotal_);
  return true;
}
