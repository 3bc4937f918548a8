// Escape in the menu: the topmost open panel closes first; with none open the game asks before it
// quits, and only Enter or the quit button quits.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "menu/MenuRig.h"

namespace {

struct EscapeRig : menu_test::MenuRig {
  void Press(engine::Key key) {
    world.input().PressKey(key);
    Step();
  }
};

}  // namespace

TEST(MenuEscape, ClosesTheTopPanelFirstThenAsksBeforeQuitting) {
  EscapeRig rig;
  rig.Open();
  rig.Run(2.1);  // the splash is gone
  rig.Get<engine::ui::Button>("Column/TopBar/SettingsButton").Click();
  rig.Get<engine::ui::Button>("SettingsPanel/Window/Calibration").Click();
  rig.Step();
  ASSERT_TRUE(rig.Shown("SettingsPanel"));

  rig.Press(engine::Key::Escape);  // the calibration screen, over the settings, goes first
  EXPECT_TRUE(rig.Shown("SettingsPanel"));
  rig.Press(engine::Key::Escape);
  EXPECT_FALSE(rig.Shown("SettingsPanel"));
  EXPECT_FALSE(rig.Shown("QuitPanel"));
  EXPECT_FALSE(rig.world.QuitRequested());

  rig.Press(engine::Key::Escape);
  EXPECT_TRUE(rig.Shown("QuitPanel")) << "with nothing open, Escape asks";
  EXPECT_FALSE(rig.world.QuitRequested());
  rig.Press(engine::Key::Escape);
  EXPECT_FALSE(rig.Shown("QuitPanel")) << "a second Escape stays";
  EXPECT_FALSE(rig.world.QuitRequested());

  rig.Press(engine::Key::Escape);
  rig.Press(engine::Key::Enter);
  EXPECT_TRUE(rig.world.QuitRequested());
}

TEST(MenuEscape, TheQuitButtonQuitsAndTheStayButtonDoesNot) {
  EscapeRig rig;
  rig.Open();
  rig.Run(2.1);
  rig.Press(engine::Key::Escape);
  rig.Get<engine::ui::Button>("QuitPanel/Window/Stay").Click();
  EXPECT_FALSE(rig.Shown("QuitPanel"));
  EXPECT_FALSE(rig.world.QuitRequested());
  rig.Press(engine::Key::Escape);
  rig.Get<engine::ui::Button>("QuitPanel/Window/Quit").Click();
  EXPECT_TRUE(rig.world.QuitRequested());
}
