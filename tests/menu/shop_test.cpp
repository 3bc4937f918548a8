// The menu's shop widgets: colour sets, the ball-style grid, free coins and the music fades.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/audio/AudioSource.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menu/BallStyleButton.h"
#include "game/menu/ColorSet.h"
#include "game/menu/CustomizationController.h"
#include "game/menu/FreeCoin.h"
#include "game/menu/MainMenuTransitionActions.h"
#include "game/menu/PreviewRotation.h"
#include "game/menu/ScrollViewContent.h"
#include "game/progress/BallScriptableObject.h"
#include "game/progress/Settings.h"
#include "game/progress/StoredKeys.h"
#include "menu/MenuRig.h"

namespace {

using namespace Orvane::Velmora;
using menu_test::MenuRig;
namespace keys = StoredKeys;

const std::string kSets = "Column/Pages/Customization/ColourSets/";

// The menu with its customization page open (colour-set entries wake with the page).
MainMenu& OpenCustomization(MenuRig& rig) {
  MainMenu& menu = rig.Open();
  rig.Get<ScrollViewContent>("").OnTabButtonPress(static_cast<int>(ScrollViewContent::Tabs::Customization));
  // One frame has to pass after the tab press, or the entries would not be awake when a test reads
  // or presses them.
  rig.Step();
  return menu;
}

// The three facts about a colour set that have to agree with each other; the tests compare them
// together after each action.
struct SetState {
  bool owned, chosen, buyShown;
};

// Ownership is read from the stored preferences, the rest from the widgets. A set counts as chosen
// only if its flag is on and its circle is showing, so a flag without its marker reads as not
// chosen.
SetState StateOf(MenuRig& rig, int id) {
  const auto& set = rig.Get<ColorSet>(kSets + "ColorSet" + std::to_string(id));
  return {rig.prefs.GetInt(keys::ColorSetKey(id)) == 1, set.selected && set.selectedCircle->ActiveSelf(),
          set.buyButton->Object().ActiveSelf()};
}

// Compares field by field, so that a failure names the set, the fact that differs and the moment
// given in when.
void ExpectState(MenuRig& rig, int id, SetState want, const char* when) {
  const SetState got = StateOf(rig, id);
  EXPECT_EQ(got.owned, want.owned) << "set " << id << " owned, " << when;
  EXPECT_EQ(got.chosen, want.chosen) << "set " << id << " chosen, " << when;
  EXPECT_EQ(got.buyShown, want.buyShown) << "set " << id << " buy button, " << when;
}

TEST(ColorSets, FirstRunOwnsAndChoosesSetZero) {
  MenuRig rig;
  OpenCustomization(rig);
  ExpectState(rig, 0, {true, true, false}, "on a first run");
  ExpectState(rig, 1, {false, false, true}, "on a first run");
  EXPECT_EQ(rig.Get<engine::ui::Text>(kSets + "ColorSet1/Buy/Price").text, "200");
}

// One press of Buy on set 1: the gold before it, whether all styles were unlocked first, then the
// gold, the state of set 1 and the number of buy_style_1 events expected after it.
struct BuyCase {
  const char* name;
  int gold;
  bool unlockedFirst;
  int goldAfter;
  SetState set1;
  int events;
};
// What ctest shows after the case name (without it gtest prints the raw bytes, padding and all).
void PrintTo(const BuyCase& c, std::ostream* os) { *os << c.name; }

class ColorSetPress : public ::testing::TestWithParam<BuyCase> {};

TEST_P(ColorSetPress, OwnsChoosesAndPaysAsItShould) {
  const BuyCase c = GetParam();
  MenuRig rig;
  MainMenu& menu = OpenCustomization(rig);
  if (c.unlockedFirst) menu.UnlockAllStyles();
  // The unlock gives ownership and hides the buy button but does not choose the set. Choosing it
  // is left to the press below.
  if (c.unlockedFirst) ExpectState(rig, 1, {true, false, false}, "after the unlock");
  // Set after the page is open and after any unlock, so that the press starts from exactly the
  // gold of the case.
  Settings::SetGold(c.gold);
  auto& set = rig.Get<ColorSet>(kSets + "ColorSet1");
  set.Buy();
  rig.Run(0.05);
  EXPECT_EQ(Settings::GetGold(), c.goldAfter) << c.name;
  ExpectState(rig, 1, c.set1, c.name);
  // Set 0 stays owned in every case and is chosen exactly when set 1 is not, so one of the two is
  // always the choice and the stored selection below must name the same one.
  ExpectState(rig, 0, {true, !c.set1.chosen, false}, c.name);
  EXPECT_EQ(rig.prefs.GetInt(keys::Selected), c.set1.chosen ? 1 : 0) << c.name;
  EXPECT_EQ(rig.EventCount("buy_style_1"), c.events) << c.name;
  EXPECT_TRUE(set.Object().RequireComponent<engine::Animator>().IsInState("Choose_Style")) << c.name;
  // Only the case that pays with gold is checked on disk; the unlocked case owns the set before
  // the press.
  if (c.set1.owned && !c.unlockedFirst) {
    EXPECT_EQ(rig.OnDisk().GetInt(keys::ColorSetKey(1)), 1) << "a bought set is saved with the gold";
  }
}

// The price is 200, so 200 gold is just enough and leaves 0, while 199 buys nothing and stays
// whole. After the unlock the same press works with 0 gold: it chooses the owned set, takes
// nothing and sends no purchase event.
INSTANTIATE_TEST_SUITE_P(Cases, ColorSetPress,
                         ::testing::Values(BuyCase{"exact gold", 200, false, 0, {true, true, false}, 1},
                                           BuyCase{"too little gold", 199, false, 199, {false, false, true}, 0},
                                           BuyCase{"after the unlock", 0, true, 0, {true, true, false}, 0}),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so "exact gold" becomes "exact_gold".
                           for (char& ch : name)
                             if (ch == ' ') ch = '_';
                           return name;
                         });

TEST(BallStyles, KeepOneMarkerAndIgnoreLockedStyles) {
  MenuRig rig;
  OpenCustomization(rig);
  const auto& balls = Orvane::BallScriptableObject::Balls();
  ASSERT_GE(balls.size(), 3u);
  // Bought after the page was opened, so button 1 was set up while its style was still locked.
  // That is why Init is called on it again before its click further down.
  balls[1]->SetIsPurchased(true);
  auto& grid = rig.Get<CustomizationController>("Column/Pages/Customization");
  ASSERT_EQ(grid.m_ballStyles.size(), balls.size());
  // Reads the marker of every style in grid order, so one comparison shows both that the right
  // marker is on and that no other is.
  auto markers = [&] {
    std::vector<bool> shown;
    for (const auto& b : grid.m_ballStyles) shown.push_back(b->Selection->ActiveSelf());
    return shown;
  };
  EXPECT_EQ(markers(), std::vector<bool>(balls.size(), false)) << "nothing is selected at first";
  EXPECT_FALSE(grid.m_ballStyles[0]->ButtonBuy->Object().ActiveSelf()) << "a free style has no buy button";
  EXPECT_TRUE(grid.m_ballStyles[2]->ButtonBuy->Object().ActiveSelf());

  grid.m_ballStyles[0]->OnClick();
  // The second click must not work as a toggle that clears the selection.
  grid.m_ballStyles[0]->OnClick();
  EXPECT_TRUE(markers()[0]) << "clicking the selected style keeps it";
  grid.m_ballStyles[1]->Init(balls[1]);  // owned now
  grid.m_ballStyles[1]->OnClick();
  std::vector<bool> only1(balls.size(), false);
  only1[1] = true;
  EXPECT_EQ(markers(), only1);
  // Style 2 was never purchased, so its click must leave both the marker and SelectedBall on style
  // 1.
  grid.m_ballStyles[2]->OnClick();
  EXPECT_EQ(markers(), only1) << "a locked style changes nothing";
  EXPECT_EQ(grid.SelectedBall.Get(), grid.m_ballStyles[1].Get());
}

TEST(FreeCoins, GiveTwentyGoldAtOnceWithAdsOffAndForAVideoWithAdsOn) {
  MenuRig rig;
  MainMenu& menu = rig.Open();
  auto& coins = rig.Get<FreeCoin>("Column/TopBar/FreeCoins");
  auto& label = rig.Get<engine::ui::Text>("Column/TopBar/Gold/Amount");
  menu.haveAd = false;
  coins.OnFreeCoinButtonClick();
  EXPECT_EQ(label.text, "20") << "the counter follows in the same frame";
  menu.haveAd = true;
  rig.Run(3);  // a video is ready
  // Counted before the click, so the checks below see only the two events it adds, whatever the
  // menu logged earlier.
  const auto before = rig.Events().size();
  coins.OnFreeCoinButtonClick();
  // Read before another frame runs: the second 20 is added to the first during the click itself.
  EXPECT_EQ(Settings::GetGold(), 40);
  rig.Run(0.1);
  const auto events = rig.Events();
  ASSERT_EQ(events.size(), before + 2);
  EXPECT_EQ(events[before], "get_free_coins");
  EXPECT_EQ(events[before + 1], "show_rewarded");
  // With the 0.1 s already run this makes 4.9 s since the click, just short of the 5 s wait. The
  // next 0.2 s brings it to 5.1 s, just past it.
  rig.Run(4.8);
  EXPECT_TRUE(coins.IsInvoking("ReloadAd")) << "the advert reload waits 5 s";
  rig.Run(0.2);
  EXPECT_FALSE(coins.IsInvoking("ReloadAd")) << "the advert reload has run";
}

TEST(GoldLabel, StopsFollowingTheGoldOnceDisabled) {
  MenuRig rig;
  rig.Open();
  auto& label = rig.Get<engine::ui::Text>("Column/TopBar/Gold/Amount");
  Settings::SetGold(30);
  EXPECT_EQ(label.text, "30");
  rig.At("Column/TopBar/Gold/Amount").SetActive(false);
  // Two changes are made, one while the label is off and one after it is on again. The text must
  // miss both and keep the 30 from before.
  Settings::SetGold(70);
  rig.At("Column/TopBar/Gold/Amount").SetActive(true);
  Settings::SetGold(90);
  EXPECT_EQ(label.text, "30") << "the label left the gold's listeners when disabled and does not come back";
}

TEST(BallStyles, TheGridScalesWithItsViewportAgainstA614WideDesign) {
  MenuRig rig;
  OpenCustomization(rig);
  // The expected scale is the viewport's width over 614, so a viewport 307 wide would give 0.5.
  // All three axes must carry the same value, or the grid would be stretched.
  const float width = rig.Get<engine::ui::RectTransform>("Column/Pages/Customization/BallGrid").Size().x;
  ASSERT_GT(width, 0);
  const engine::Vec3 scale = rig.At("Column/Pages/Customization/BallGrid/Content").transform().LocalScale();
  EXPECT_NEAR(scale.x, width / 614, 1e-4);
  EXPECT_EQ(scale.x, scale.y);
  EXPECT_EQ(scale.x, scale.z);
}

TEST(PreviewArtwork, TurnsClockwiseWhileOnAndGoesBackUpright) {
  engine::World world;
  auto& disc = world.CreateObject("Disc");
  // A start of 10 degrees and not 0 lets the last check tell a return to the default rotation from
  // a plain reset to zero.
  disc.transform().SetLocalRotation(engine::Quat::Euler(0, 0, 10));
  auto& rotation = disc.AddComponent<PreviewRotation>();
  rotation.Preview = disc.transform();
  rotation.RotationSpeed = 80;
  world.Frame(0.25);  // takes the default rotation; not turning yet
  world.Frame(0.25);
  EXPECT_NEAR(disc.transform().LocalRotation().EulerAngles().z, 10, 1e-3) << "still while off";
  rotation.Rotate(true);
  world.Frame(0.25);
  // 80 degrees a second for 0.25 s is 20 degrees. Clockwise lowers z, so 10 - 20 = -10, which is
  // read back as 350.
  EXPECT_NEAR(disc.transform().LocalRotation().EulerAngles().z, 350, 1e-3) << "20 degrees clockwise";
  rotation.RestoreDefaultRotation();
  EXPECT_NEAR(disc.transform().LocalRotation().EulerAngles().z, 10, 1e-3);
}

// Starts a fade from inside a frame, as the screen's fade event does.
struct FadeStarter : engine::ComponentOf<FadeStarter> {
  engine::Ref<MainMenuTransitionActions> music;
  float target = 0, seconds = 0;
  bool started = false;
  void Update() override {
    // Update runs every frame, so without this flag the fade would start over each time and never
    // get to its end.
    if (started) return;
    started = true;
    // The event names speak of the screen, not the music: OnFadeInStarted takes the volume down to
    // 0 and OnFadeOutStarted takes it up to 1.
    target == 0 ? music->OnFadeInStarted(seconds) : music->OnFadeOutStarted(seconds);
  }
};

// The menu music with its fades, started from a frame.
struct MusicRig {
  engine::World world;
  engine::AudioSource* audio = nullptr;
  FadeStarter* starter = nullptr;
  // Everything is wired before the first frame, since the starter uses its music reference in its
  // first Update. The fade therefore begins in the test's first Frame call, and a test may still
  // change the volume before that.
  MusicRig(float target, float seconds) {
    auto& object = world.CreateObject("Music");
    audio = &object.AddComponent<engine::AudioSource>();
    auto& music = object.AddComponent<MainMenuTransitionActions>();
    music.Audio = *audio;
    starter = &object.AddComponent<FadeStarter>();
    starter->music = music;
    starter->target = target;
    starter->seconds = seconds;
  }
};

TEST(MenuMusic, FadesFromTheOppositeEndInEvenSteps) {
  MusicRig rig(0, 0.4f);
  rig.audio->volume = 0.3f;  // whatever it was, a fade to 0 starts at 1
  std::vector<float> volumes;
  for (int frame = 0; frame < 4; ++frame) {
    rig.world.Frame(0.1);
    volumes.push_back(rig.audio->volume);
  }
  // A fade of 0.4 s in frames of 0.1 s moves 0.25 a frame. The first frame already counts, giving
  // 0.75, 0.5, 0.25 and 0.
  for (size_t i = 0; i < volumes.size(); ++i) EXPECT_NEAR(volumes[i], 0.75f - 0.25f * i, 1e-5) << "frame " << i + 1;
  rig.world.Frame(0.1);  // the routine ends here
  // A value set by hand shows whether the routine still writes: if it did, the next frame would
  // overwrite the 0.6.
  rig.audio->volume = 0.6f;
  rig.world.Frame(0.1);
  EXPECT_FLOAT_EQ(rig.audio->volume, 0.6f) << "the fade has ended";
}

// With a length of 0 there is no time to spread the change over, so a single frame has to reach 1,
// where the 0.4 s fade takes four.
TEST(MenuMusic, AFadeOfNoLengthLandsOnItsTarget) {
  MusicRig rig(1, 0);
  rig.world.Frame(0.1);
  EXPECT_FLOAT_EQ(rig.audio->volume, 1.0f);
}

}  // namespace
