// The menu says it takes the player's song files only while the all-songs list is what shows: not
// under the splash, under a panel, on another tab, or once the level is up.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/SceneIndices.h"
#include "game/menu/ScrollViewContent.h"
#include "menu/MenuRig.h"

namespace {

using menu_test::MenuRig;

TEST(SongFilesWelcome, OnlyTheSongListItselfTakesFiles) {
  MenuRig rig;
  MainMenu& menu = rig.Open();
  const engine::Input& input = rig.world.input();
  EXPECT_FALSE(input.FilesWelcome()) << "under the splash";
  rig.Run(2.1);  // the splash is gone
  EXPECT_TRUE(input.FilesWelcome());

  rig.Get<engine::ui::Button>("Column/TopBar/SettingsButton").Click();
  rig.Step();
  EXPECT_FALSE(input.FilesWelcome()) << "under the settings";
  rig.world.input().PressKey(engine::Key::Escape);
  rig.Step();
  rig.Step();
  EXPECT_TRUE(input.FilesWelcome()) << "the settings closed";

  auto& content = menu.Object().RequireComponent<Orvane::Velmora::ScrollViewContent>();
  content.OnTabButtonPress(static_cast<int>(Orvane::Velmora::ScrollViewContent::Tabs::Customization));
  rig.Step();
  EXPECT_FALSE(input.FilesWelcome()) << "on the customization tab";
  content.OnTabButtonPress(static_cast<int>(Orvane::Velmora::ScrollViewContent::Tabs::AllSongs));
  rig.Step();
  EXPECT_TRUE(input.FilesWelcome());

  rig.world.LoadScene(kLevelSceneIndex);
  rig.Step();
  rig.Step();
  EXPECT_FALSE(input.FilesWelcome()) << "over the level";
}

}  // namespace
