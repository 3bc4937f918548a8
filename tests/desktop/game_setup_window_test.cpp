// `velmora --song 0` in a window: the desktop backend, driven through the game's one set-up path,
// reaches the level with the services started as the menu starts them.
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "game/scenes/LevelScene.h"
#include "platform/desktop/DesktopBackend.h"
#include "support/TempGame.h"

namespace {

TEST(GameSetupInAWindow, ASongStartsTheServicesAsTheMenuDoes) {
  // No display on build machines: the offscreen driver gives a GL context through EGL.
  testing_support::ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
  testing_support::TempGame temp;
  Options options;
  options.song = 0;
  GameSetup setup(temp.game, options);
  ASSERT_FALSE(setup.Check().has_value());

  desktop::DesktopOptions window;
  window.hidden = true;
  window.audioEnabled = false;
  window.maxFps = 0;
  desktop::DesktopBackend backend(window);
  std::string error;
  if (!backend.Open(&error)) GTEST_SKIP() << "no GL context on this machine: " << error;
  setup.Start(backend);
  EXPECT_EQ(backend.RunUntil(temp.game.World(), {}, 3), 3);
  EXPECT_EQ(temp.game.World().ActiveScene(), kLevelSceneIndex);
  const auto services = testing_support::Services(temp.game);
  EXPECT_EQ(services.ad, 1);
  EXPECT_TRUE(services.adsInitialised);
  EXPECT_TRUE(services.videoAsked);
  EXPECT_TRUE(services.analyticsStarted);
}

}  // namespace
