#include "app/HeadlessRun.h"

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/GameContext.h"
#include "app/Options.h"
#include "engine/core/GameObject.h"
#include "engine/storage/JsonFields.h"
#include "game/autoplay/AutoplayDriver.h"
#include "game/level/KoreoManager.h"
#include "game/level/UI_Manager.h"
#include "game/progress/Settings.h"
#include "game/progress/StoredKeys.h"
#include "game/progress/TrackScriptableObject.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/MenuScene.h"
#include "game/services/AdsHandler.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/TavrelManager.h"
#include "platform/headless/HeadlessBackend.h"
#include "sdk/analytics/AnalyticsService.h"

using Orvane::Velmora::Settings;

namespace {

// What the menu would have done before the level: store its ads switch and start the services.
void StartServicesAsTheMenuDoes(GameContext& game) {
  bool haveAd = true;
  if (auto asset = game.Resources().Load(kMenuAsset)) {
    const auto json = engine::ParseJson(asset->text, asset->file.string());
    haveAd = engine::JsonFields(json, asset->file.string()).Bool("haveAd");
  }
  game.Prefs().SetInt(Orvane::Velmora::StoredKeys::Ad, haveAd ? 1 : 0);
}

void StartBridge() {
  if (auto* bridge = Tavrel::TavrelManager::Instance()) {
    bridge->adsManager->InitializeAds();
    bridge->adsManager->RequestRewardedVideo();
    bridge->analyticsManager->RefreshActivation();
  }
}

bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->ActiveInHierarchy(); }

}  // namespace

int RunHeadlessAutoplay(GameContext& game, const Options& options) {
  engine::World& world = game.World();
  const int song = options.song.value_or(Settings::GetTargetTrackID());
  const int colorSet = options.colorSet.value_or(game.Prefs().GetInt(Orvane::Velmora::StoredKeys::Selected, 0));
  if (auto error = game.CheckSong(song)) {
    std::fprintf(stderr, "velmora: %s\n", error->c_str());
    return 2;
  }
  if (auto error = game.CheckColorSet(colorSet)) {
    std::fprintf(stderr, "velmora: %s\n", error->c_str());
    return 2;
  }
  Settings::SetTargetTrackID(song);
  Settings::SetTargetBallID(colorSet);
  StartServicesAsTheMenuDoes(game);

  const auto wallStart = std::chrono::steady_clock::now();
  world.LoadScene(kLevelSceneIndex);
  StartBridge();
  auto koreo = KoreoManager::instance;
  auto hud = UI_Manager::instance;
  if (!koreo || !hud) {
    std::fprintf(stderr, "velmora: the level scene did not build (see the errors above)\n");
    return 1;
  }

  AutoplayOptions autoplayOptions;
  if (options.missAt) autoplayOptions.missAt = *options.missAt - 1;  // the command line counts from 1
  autoplayOptions.pressContinue = options.pressContinue;
  AutoplayDriver driver(world, autoplayOptions);

  HeadlessBackend backend(world, {.frameSeconds = 1.0 / options.fps});
  backend.SetBeforeFrame([&] { driver.BeforeFrame(); });

  int deaths = 0, continues = 0;
  bool wasDead = false;
  std::optional<double> lastMissTime, resultShownTime;
  const int64_t maxFrames = static_cast<int64_t>(options.maxSeconds * options.fps);
  const double settleSeconds = 2.0;  // lets the result screen's star chain finish
  backend.RunUntil(
      [&] {
        if (!koreo || !hud) return true;
        const double now = world.time().time;
        if (koreo->death && !wasDead) {
          ++deaths;
          lastMissTime = now;
        }
        if (!koreo->death && wasDead) ++continues;
        wasDead = koreo->death;
        if (!resultShownTime && Shown(hud->winScreen)) resultShownTime = now;
        return resultShownTime && now - *resultShownTime >= settleSeconds;
      },
      maxFrames);
  const double wallMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();

  if (!koreo || !hud) {
    std::fprintf(stderr, "velmora: the level ended unexpectedly (the scene was replaced)\n");
    return 1;
  }
  auto track = Settings::GetTargetTrack();
  nlohmann::ordered_json report;
  report["song"] = song;
  report["title"] = track ? track->Title : "";
  report["score"] = koreo->scores;
  report["highScore"] = track ? track->GetHighScore() : 0;
  report["storedStars"] = track ? track->GetStars() : 0;
  report["runStars"] = int(hud->firstStar) + int(hud->secondStar) + int(hud->thirdStar);
  report["gold"] = koreo->currentMoney;
  report["objectsPassed"] = koreo->allObj - static_cast<int>(koreo->allObjectsOnRoad.size());
  report["objectsTotal"] = koreo->allObj;
  report["deaths"] = deaths;
  report["continues"] = continues;
  report["resultScreen"] = resultShownTime.has_value();
  if (resultShownTime && lastMissTime)
    report["resultDelay"] = *resultShownTime - *lastMissTime;
  else
    report["resultDelay"] = nullptr;
  nlohmann::ordered_json events = nlohmann::ordered_json::array();
  if (auto* analytics = world.FindService<sdk::AnalyticsService>())
    for (const auto& name : analytics->LoggedEventNames()) events.push_back(name);
  report["events"] = events;
  report["frames"] = backend.Frames();
  report["simSeconds"] = backend.SimulatedSeconds();
  report["wallMs"] = wallMs;
  std::printf("%s\n", report.dump().c_str());
  if (!resultShownTime) {
    std::fprintf(stderr, "velmora: the result screen did not show within %.0f s of game time\n", options.maxSeconds);
    return 1;
  }
  return 0;
}
