// The one set-up path: going straight to a level (a --song in the window, or the autoplay) does
// what the menu does before a level, so the level's rewarded continue works as after the menu.
#include <gtest/gtest.h>

#include <stdlib.h>

#include "app/GameContext.h"
#include "app/GameSetup.h"
#include "engine/core/World.h"
#include "game/progress/Settings.h"
#include "game/progress/StoredKeys.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/MenuScene.h"
#include "platform/headless/HeadlessBackend.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/analytics/AnalyticsService.h"
#include "storage/TempFolder.h"

namespace {

namespace keys = Orvane::Velmora::StoredKeys;

// The game's data folder goes to a temporary folder for the test's length.
class ScopedDataFolder {
 public:
  explicit ScopedDataFolder(const std::filesystem::path& folder) {
    if (const char* old = getenv("VELMORA_DATA_DIR")) old_ = old;
    setenv("VELMORA_DATA_DIR", folder.c_str(), 1);
  }
  ~ScopedDataFolder() {
    if (old_)
      setenv("VELMORA_DATA_DIR", old_->c_str(), 1);
    else
      unsetenv("VELMORA_DATA_DIR");
  }

 private:
  std::optional<std::string> old_;
};

struct ServicesState {
  int scene = -1;
  int ad = -1;
  bool adsInitialised = false;
  bool videoAsked = false;  // loading or loaded
  bool analyticsStarted = false;
  int targetTrack = -1;
};

ServicesState AfterStart(const Options& options, int frames) {
  testing_support::TempFolder data;
  ScopedDataFolder folder(data.Path());
  GameContext game((data / "prefs.json").string(),
                   {std::filesystem::path(VELMORA_SOURCE_ASSETS), std::filesystem::path(VELMORA_GENERATED_ASSETS)});
  GameSetup setup(game, options);
  EXPECT_FALSE(setup.Check().has_value()) << *setup.Check();
  HeadlessBackend backend;
  setup.Start(backend);
  backend.RunUntil(game.World(), {}, frames);
  ServicesState state;
  engine::World& world = game.World();
  state.scene = world.ActiveScene();
  state.ad = game.Prefs().GetInt(keys::Ad, -1);
  const auto& ads = world.Service<sdk::AdNetwork>();
  state.adsInitialised = ads.IsInitialized();
  state.videoAsked = ads.State() == sdk::AdNetwork::VideoState::Loading || ads.IsRewardedVideoReady();
  state.analyticsStarted = world.Service<sdk::AnalyticsService>().IsInitialized();
  state.targetTrack = Orvane::Velmora::Settings::GetTargetTrackID();
  game.Shutdown();
  return state;
}

TEST(GameSetup, ASongInTheWindowStartsTheServicesAsTheMenuDoes) {
  const ServicesState menu = AfterStart(Options{}, 2);
  ASSERT_EQ(menu.scene, kMenuSceneIndex);

  Options song;  // `velmora --song 2`: the desktop flavour, no autoplay
  song.song = 2;
  const ServicesState level = AfterStart(song, 2);
  EXPECT_EQ(level.scene, kLevelSceneIndex);
  EXPECT_EQ(level.targetTrack, 2);
  for (const ServicesState* state : {&menu, &level}) {
    EXPECT_EQ(state->ad, 1) << "the menu's ads switch is stored as \"Ad\"";
    EXPECT_TRUE(state->adsInitialised);
    EXPECT_TRUE(state->videoAsked) << "a rewarded video is requested, so a continue can be paid for";
    EXPECT_TRUE(state->analyticsStarted);
  }
}

TEST(GameSetup, TheAutoplayGoesStraightToTheLevelTheSameWay) {
  Options autoplay;
  autoplay.headless = autoplay.autoplay = true;
  const ServicesState state = AfterStart(autoplay, 2);
  EXPECT_EQ(state.scene, kLevelSceneIndex);
  EXPECT_EQ(state.ad, 1);
  EXPECT_TRUE(state.adsInitialised);
  EXPECT_TRUE(state.videoAsked);
}

TEST(GameSetup, AnUnknownSongOrColourSetIsRefusedBeforeAnythingLoads) {
  testing_support::TempFolder data;
  ScopedDataFolder folder(data.Path());
  GameContext game((data / "prefs.json").string(),
                   {std::filesystem::path(VELMORA_SOURCE_ASSETS), std::filesystem::path(VELMORA_GENERATED_ASSETS)});
  Options song;
  song.song = 99;
  EXPECT_NE(GameSetup(game, song).Check().value_or("").find("unknown song 99"), std::string::npos);
  Options colours;
  colours.autoplay = true;
  colours.colorSet = 42;
  EXPECT_NE(GameSetup(game, colours).Check().value_or("").find("unknown colour set 42"), std::string::npos);
  EXPECT_EQ(game.World().ActiveScene(), -1) << "nothing was loaded";
}

}  // namespace
