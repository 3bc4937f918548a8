// The panel of a second game on one profile: WAIT tries the lock a few times a second (each try
// returns at once) and, once it is taken, quits the world for the game to start again on the
// profile; PLAY WITHOUT SAVING takes the panel away and tries nothing.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/progress/ProfileHold.h"
#include "game/scenes/ProfileWaitPanel.h"

namespace {

using Orvane::Velmora::ProfileHold;
using Orvane::Velmora::ProfileWaitPanel;

struct PanelRig {
  engine::World world;
  int tries = 0;
  int freeAtTry = 0;  // 0: never free
  ProfileWaitPanel* panel = nullptr;
  PanelRig() {
    auto& hold = world.Service<ProfileHold>();
    hold.preferencesFile = "/data/prefs.json";
    hold.tryTake = [this] { return ++tries == freeAtTry; };
    panel = Orvane::Velmora::BuildProfileWaitPanel(world).GetComponent<ProfileWaitPanel>();
  }
  void Run(double seconds) {
    for (double t = 0; t < seconds && !world.QuitRequested(); t += 1.0 / 60) world.Frame(1.0 / 60);
  }
};

TEST(ProfileWaitPanel, WaitingTriesTheLockAFewTimesASecondAndQuitsOnceItIsTaken) {
  PanelRig rig;
  ASSERT_NE(rig.panel, nullptr);
  EXPECT_TRUE(rig.panel->panel->ActiveSelf()) << "the panel shows at start";
  EXPECT_EQ(rig.panel->message->text, ProfileWaitPanel::kAsk);
  rig.Run(1);
  EXPECT_EQ(rig.tries, 0) << "nothing is tried before the player asks to wait";

  rig.freeAtTry = 6;
  rig.panel->OnWaitPress();
  EXPECT_EQ(rig.panel->message->text, ProfileWaitPanel::kWaiting);
  EXPECT_FALSE(rig.panel->waitButton->ActiveSelf());
  rig.Run(1);
  EXPECT_GE(rig.tries, 3);
  EXPECT_LE(rig.tries, 5) << "the lock is tried a few times a second, not every frame";
  EXPECT_FALSE(rig.world.QuitRequested());
  EXPECT_FALSE(rig.world.Service<ProfileHold>().taken);
  rig.Run(2);
  EXPECT_EQ(rig.tries, 6);
  EXPECT_TRUE(rig.world.Service<ProfileHold>().taken);
  EXPECT_TRUE(rig.world.QuitRequested()) << "the game starts again on the profile";
}

TEST(ProfileWaitPanel, PlayingWithoutSavingTakesThePanelAwayAndStopsTheWait) {
  PanelRig rig;
  rig.panel->OnWaitPress();
  rig.Run(0.5);
  const int tried = rig.tries;
  rig.panel->OnPlayWithoutSavingPress();
  rig.freeAtTry = tried + 1;
  rig.Run(2);
  EXPECT_FALSE(rig.panel->panel->ActiveSelf());
  EXPECT_EQ(rig.tries, tried);
  EXPECT_FALSE(rig.world.QuitRequested());
}

}  // namespace
