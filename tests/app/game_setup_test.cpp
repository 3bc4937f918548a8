// The one set-up path: going straight to a level (a --song in the window, or the autoplay) does
// what the menu does before a level, so the level's rewarded continue works as after the menu.
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "engine/core/World.h"
#include "game/progress/Settings.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/MenuScene.h"
#include "platform/headless/HeadlessBackend.h"
#include "support/TempGame.h"

namespace {

using testing_support::ServicesState;

// Starts the game in this process with given options, runs it for two frames on a headless backend
// and compares the scene, target track and service state it ends in. AfterStart makes the whole
// run and hands back a Started, so the values are read while the temporary game still exists. The
// menu start serves as the baseline: the song and autoplay starts must pass the same service
// checks. The refusal test calls Check without Start, then looks at the world to see that no scene
// became active.
struct Started {
  int scene = -1;
  int targetTrack = -1;
  ServicesState services;
};

Started AfterStart(const Options& options, int frames) {
  testing_support::TempGame temp;
  GameSetup setup(temp.game, options);
  // ASSERT_ macros need a function returning void, so a refusal is recorded here and the start
  // still goes on. The streamed part runs only on failure, when the optional does hold a message.
  EXPECT_FALSE(setup.Check().has_value()) << *setup.Check();
  HeadlessBackend backend;
  setup.Start(backend);
  backend.RunUntil(temp.game.World(), {}, frames);
  return {temp.game.World().ActiveScene(), Orvane::Velmora::Settings::GetTargetTrackID(),
          testing_support::Services(temp.game)};
}

void ExpectTheMenusServicesStart(const ServicesState& state) {
  EXPECT_EQ(state.ad, 1) << "the menu's ads switch is stored as \"Ad\"";
  EXPECT_TRUE(state.adsInitialised);
  EXPECT_TRUE(state.videoAsked) << "a rewarded video is requested, so a continue can be paid for";
  EXPECT_TRUE(state.analyticsStarted);
}

TEST(GameSetup, ASongInTheWindowStartsTheServicesAsTheMenuDoes) {
  const Started menu = AfterStart(Options{}, 2);
  ASSERT_EQ(menu.scene, kMenuSceneIndex);
  ExpectTheMenusServicesStart(menu.services);

  Options song;  // `velmora --song 2`: the desktop flavour, no autoplay
  song.song = 2;
  const Started level = AfterStart(song, 2);
  EXPECT_EQ(level.scene, kLevelSceneIndex);
  EXPECT_EQ(level.targetTrack, 2);
  ExpectTheMenusServicesStart(level.services);
}

TEST(GameSetup, TheAutoplayGoesStraightToTheLevelTheSameWay) {
  Options autoplay;
  autoplay.headless = autoplay.autoplay = true;
  const Started started = AfterStart(autoplay, 2);
  EXPECT_EQ(started.scene, kLevelSceneIndex);
  ExpectTheMenusServicesStart(started.services);
}

TEST(GameSetup, AnUnknownSongOrColourSetIsRefusedBeforeAnythingLoads) {
  testing_support::TempGame temp;
  Options song;
  song.song = 99;
  // With no refusal, value_or gives an empty string, the search finds nothing and the expectation
  // fails.
  EXPECT_NE(GameSetup(temp.game, song).Check().value_or("").find("unknown song 99"), std::string::npos);
  Options colours;
  colours.autoplay = true;
  colours.colorSet = 42;
  EXPECT_NE(GameSetup(temp.game, colours).Check().value_or("").find("unknown colour set 42"), std::string::npos);
  EXPECT_EQ(temp.game.World().ActiveScene(), -1) << "nothing was loaded";
}

}  // namespace
