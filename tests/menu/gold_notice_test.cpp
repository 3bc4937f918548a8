// Buying without enough gold: the notice says the price, the gold there is, and where gold comes
// from; it closes with its button or Escape, and nothing is bought.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/progress/Settings.h"
#include "menu/MenuRig.h"

using menu_test::MenuRig;
using Orvane::Velmora::Settings;

TEST(GoldNotice, BuyingWithTooLittleGoldSaysWhatItCostsAndWhereGoldComesFrom) {
  MenuRig rig;
  rig.Open();
  rig.Run(2.1);
  Settings::SetGold(60);
  rig.Get<engine::ui::Button>(MenuRig::Row(2) + "/ButtonBuy").Click();  // 150 gold
  rig.Step();
  ASSERT_TRUE(rig.Shown("GoldNotice"));
  const std::string text = rig.Get<engine::ui::Text>("GoldNotice/Window/Message").text;
  EXPECT_NE(text.find("150"), std::string::npos) << text;
  EXPECT_NE(text.find("60"), std::string::npos) << text;
  EXPECT_NE(text.find("90 more"), std::string::npos) << text;
  EXPECT_NE(text.find("FREE +20"), std::string::npos) << text;
  EXPECT_EQ(Settings::GetGold(), 60) << "nothing is bought";

  rig.Get<engine::ui::Button>("GoldNotice/Window/Close").Click();
  EXPECT_FALSE(rig.Shown("GoldNotice"));

  rig.Get<engine::ui::Button>(MenuRig::Row(2) + "/ButtonBuy").Click();
  rig.world.input().PressKey(engine::Key::Escape);
  rig.Step();
  EXPECT_FALSE(rig.Shown("GoldNotice")) << "Escape closes it first";
  EXPECT_FALSE(rig.Shown("QuitPanel"));
}
