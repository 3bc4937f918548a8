// The game as the binary sets it up (GameContext), on the shipped and generated assets, with its
// data folder and preferences in a temporary folder; and what the menu's services start leaves
// behind, to compare the ways into a level with.
#pragma once

#include <filesystem>

#include "app/GameContext.h"
#include "game/progress/StoredKeys.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/analytics/AnalyticsService.h"
#include "storage/TempFolder.h"
#include "support/ScopedEnv.h"

namespace testing_support {

struct TempGame {
  TempFolder data;
  ScopedEnv dataFolder{"VELMORA_DATA_DIR", data.Path().c_str()};
  GameContext game{(data / "prefs.json").string(),
                   {std::filesystem::path(VELMORA_SOURCE_ASSETS), std::filesystem::path(VELMORA_GENERATED_ASSETS)}};
};

struct ServicesState {
  int ad = -1;                   // the stored "Ad"
  bool adsInitialised = false;
  bool videoAsked = false;       // a rewarded video loading or loaded
  bool analyticsStarted = false;
};

inline ServicesState Services(GameContext& game) {
  engine::World& world = game.World();
  const auto& ads = world.Service<sdk::AdNetwork>();
  return {game.Prefs().GetInt(Orvane::Velmora::StoredKeys::Ad, -1), ads.IsInitialized(),
          ads.State() == sdk::AdNetwork::VideoState::Loading || ads.IsRewardedVideoReady(),
          world.Service<sdk::AnalyticsService>().IsInitialized()};
}

}  // namespace testing_support
