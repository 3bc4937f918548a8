// The menu controller: splash timings, the developer console's gesture, the developer key's gold
// per fixed step, the loading bar, and the developer options cleared on pause and quit.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/progress/Settings.h"
#include "game/progress/StoredKeys.h"
#include "menu/MenuRig.h"

namespace {

using namespace Orvane::Velmora;
using menu_test::MenuRig;
namespace keys = StoredKeys;

// The four moments sit 0.05 s either side of 1.5 s and 2 s. Between the two marks the splash still
// shows but its backdrop no longer takes touches, so visibility and touch catching are checked
// apart.
TEST(Splash, CatchesTouchesFor1Point5SecondsAndIsGoneAt2) {
  MenuRig rig;
  rig.Open();
  auto& backdrop = rig.Get<engine::ui::Image>("Splash/Backdrop");
  struct Moment {
    double at;
    bool shown;
    bool catches;
  };
  // Run takes a duration, not a moment, so now tracks the time reached and each pass runs the
  // difference: first 1.45 - 1/60, about 1.433 s, then 0.10, 0.40 and 0.10 s.
  double now = 1.0 / 60;
  for (const Moment m : {Moment{1.45, true, true}, Moment{1.55, true, false}, Moment{1.95, true, false},
                         Moment{2.05, false, false}}) {
    rig.Run(m.at - now);
    now = m.at;
    EXPECT_EQ(rig.At("Splash").ActiveSelf(), m.shown) << "at " << m.at << " s";
    EXPECT_EQ(backdrop.raycastTarget, m.catches) << "at " << m.at << " s";
  }
  // The default of -1 tells a stored 0 from a key that was not written at all.
  EXPECT_EQ(rig.prefs.GetInt(keys::Splash, -1), 0);
}

TEST(Splash, ATapOrSpaceEndsItAtOnceAndTheTapReachesNothingBeneath) {
  for (const bool tap : {true, false}) {
    SCOPED_TRACE(tap ? "tap" : "Space");
    MenuRig rig;
    rig.Open();
    // Half a second in, the splash is still in its touch-catching time, so only the input can end
    // it early.
    rig.Run(0.5);
    const int gold = Settings::GetGold();
    if (tap)
      rig.world.input().SetPointer(true, {10, 10});
    else
      rig.world.input().PressKey(engine::Key::Space);
    rig.Step();
    // The pointer is let go so that the frames run below do not see it held down.
    if (tap) rig.world.input().SetPointer(false, {10, 10});
    EXPECT_FALSE(rig.At("Splash").ActiveSelf());
    EXPECT_EQ(Settings::GetGold(), gold);
    // This takes the clock to about 2.5 s, past both of the splash's own marks, where a timer
    // still running after the early end would show.
    rig.Run(2.0);
    EXPECT_FALSE(rig.At("Splash").ActiveSelf()) << "and it does not come back";
  }
}

// A fixed day in place of the real one, so the cases below do not depend on when the test runs.
int Day20000() { return 20000; }

TEST(Splash, ShowsOnceADayAndRemembersTheDay) {
  struct Case {
    int lastShownDay;  // 0: never
    bool shown;
  };
  // The case 20001 is a stored day later than today, as after a clock set back: it shows too, so
  // the rule is "a different day", not "an earlier day". The stored day then goes down to 20000.
  for (const Case c : {Case{0, true}, Case{20000, false}, Case{19999, true}, Case{20001, true}}) {
    SCOPED_TRACE(c.lastShownDay);
    MenuRig rig;
    if (c.lastShownDay) rig.prefs.SetInt(keys::SplashShownDay, c.lastShownDay);
    // The scene is loaded here without a frame being run, which leaves a gap in which the instance
    // exists but its day function can still be replaced.
    rig.world.LoadScene(kMenuSceneIndex);
    ASSERT_TRUE(MainMenu::instance);
    MainMenu::instance->today = &Day20000;  // before its Start reads the day
    rig.Step();
    EXPECT_EQ(rig.At("Splash").ActiveSelf(), c.shown);
    EXPECT_EQ(rig.prefs.GetInt(keys::SplashShownDay, 0), c.shown ? 20000 : c.lastShownDay);
  }
}

TEST(Splash, IsSkippedWhenTheLevelSentThePlayerBackAndShownAgainNextTime) {
  MenuRig rig;
  rig.prefs.SetInt(keys::Splash, 1);
  rig.Open();
  EXPECT_FALSE(rig.At("Splash").ActiveSelf());
  EXPECT_EQ(rig.prefs.GetInt(keys::Splash, -1), 0) << "the next start shows it again";
}

// Three touches held in the given phase for `frames` frames.
void Hold(MenuRig& rig, int fingers, engine::TouchPhase phase, int frames) {
  // Fingers get the ids 0, 1, 2 and so on, side by side at x = 100, 200, 300. The same touches are
  // handed in again before each step, so every frame sees them in the given phase.
  std::vector<engine::Touch> touches;
  for (int i = 0; i < fingers; ++i) touches.push_back({i, {100.0f * (i + 1), 500}, phase});
  for (int f = 0; f < frames; ++f) {
    rig.world.input().SetTouches(touches);
    rig.Step();
  }
}

// Three touches at 0.02 each take 0.06 a frame from needHoldTime; holdTime is the value it returns
// to on a reset.
TEST(DeveloperConsole, ThreeStationaryFingersCountDownThenOpenIt) {
  MenuRig rig;
  MainMenu& menu = rig.Open();
  ASSERT_TRUE(menu.DEVELOPER_MODE) << "the shipped menu data turns the console on";
  // Both fields are set because the countdown already started from the old holdTime when the menu
  // opened; changing holdTime alone would not count until the next reset. Since 0.29 is no
  // multiple of 0.06, rounding cannot move the opening to another frame.
  menu.holdTime = 0.29f;  // runs out in the fifth frame at 0.06 a frame
  menu.needHoldTime = 0.29f;
  Hold(rig, 3, engine::TouchPhase::Stationary, 2);
  EXPECT_NEAR(menu.needHoldTime, 0.29f - 2 * 0.06f, 1e-5) << "0.02 per touch and frame";
  Hold(rig, 3, engine::TouchPhase::Moved, 1);
  EXPECT_NEAR(menu.needHoldTime, 0.17f, 1e-5) << "moving fingers neither count nor reset";
  Hold(rig, 2, engine::TouchPhase::Stationary, 1);
  EXPECT_FLOAT_EQ(menu.needHoldTime, 0.29f) << "two fingers reset the countdown";
  // Counting from the full 0.29 again, four frames leave 0.05 and the console stays shut; the
  // fifth brings it to -0.01 and opens it. Without the reset by two fingers it would have opened
  // sooner.
  Hold(rig, 3, engine::TouchPhase::Stationary, 4);
  EXPECT_FALSE(rig.At("DevConsole").ActiveSelf());
  Hold(rig, 3, engine::TouchPhase::Stationary, 1);
  EXPECT_TRUE(rig.At("DevConsole").ActiveSelf());
  Hold(rig, 3, engine::TouchPhase::Stationary, 1);
  EXPECT_FLOAT_EQ(menu.needHoldTime, 0.29f) << "an open console resets the countdown";
  Hold(rig, 4, engine::TouchPhase::Stationary, 1);
  menu.CloseCheatPanel();
  EXPECT_FALSE(rig.At("DevConsole").ActiveSelf());
}

TEST(DeveloperConsole, FingersJustDownCountLikeStillOnes) {
  MenuRig rig;
  MainMenu& menu = rig.Open();
  const float start = menu.holdTime;
  Hold(rig, 3, engine::TouchPhase::Began, 1);
  EXPECT_NEAR(menu.needHoldTime, start - 0.06f, 1e-5);
}

TEST(DeveloperConsole, StaysShutWithoutDeveloperMode) {
  MenuRig rig;
  MainMenu& menu = rig.Open();
  menu.DEVELOPER_MODE = false;
  // At 0.06 a frame these 200 frames would take 12 off a running countdown.
  Hold(rig, 3, engine::TouchPhase::Stationary, 200);
  EXPECT_FALSE(rig.At("DevConsole").ActiveSelf());
}

TEST(DeveloperConsole, UnlocksEverySongAndColourSetWithoutEventsOrChoosing) {
  MenuRig rig;
  MainMenu& menu = rig.Open();
  // Counted after opening, so events sent by the opening itself do not matter.
  const auto before = rig.Events().size();
  menu.UnlockAllTracks();
  menu.UnlockAllStyles();
  for (const auto& track : Settings::Tracks()) EXPECT_TRUE(track->GetIsPurchased()) << track->Title;
  for (int id = 0; id < 4; ++id) EXPECT_EQ(rig.prefs.GetInt(keys::ColorSetKey(id)), 1) << id;
  EXPECT_EQ(rig.prefs.GetInt(keys::Selected), 0);
  // A few more frames pass before the second count, so an event sent late is caught as well.
  rig.Run(0.1);
  EXPECT_EQ(rig.Events().size(), before);
}

TEST(DeveloperConsole, TogglesStoreTheOptionsAndPauseOrQuitClearsThem) {
  MenuRig rig;
  // Stored before the menu opens, because the toggles take their state from the preferences at
  // opening.
  rig.prefs.SetInt(keys::AlPerf, 1);
  MainMenu& menu = rig.Open();
  EXPECT_TRUE(menu.alwaysPerfect->IsOn()) << "the stored option shows";
  EXPECT_FALSE(menu.immortaity->IsOn());
  menu.immortaity->SetIsOn(true);
  EXPECT_EQ(rig.prefs.GetInt(keys::Immortal), 1);
  rig.world.SetApplicationPaused(true);
  EXPECT_EQ(rig.prefs.GetInt(keys::Immortal), 0);
  EXPECT_EQ(rig.prefs.GetInt(keys::AlPerf), 0);
  EXPECT_TRUE(menu.immortaity->IsOn()) << "the toggles keep showing their state";
  rig.world.SetApplicationPaused(false);
  // The toggle still reads on after the pause cleared its key, so it is switched off first to make
  // switching it on a change that writes.
  menu.alwaysPerfect->SetIsOn(false);
  menu.alwaysPerfect->SetIsOn(true);
  EXPECT_EQ(rig.prefs.GetInt(keys::AlPerf), 1) << "the next change writes the toggle's state";
  rig.world.Quit();
  EXPECT_EQ(rig.prefs.GetInt(keys::AlPerf), 0);
}

TEST(DeveloperConsole, RestoringTheStoredOptionsWritesNothingAndAResumeClearsNothing) {
  MenuRig rig;
  // The values 2 and 3 differ from the 1 a toggle writes, so a write during the restore would be
  // noticed.
  rig.prefs.SetInt(keys::Immortal, 2);  // any non-zero value shows as on
  rig.prefs.SetInt(keys::AlPerf, 3);
  MainMenu& menu = rig.Open();
  EXPECT_TRUE(menu.immortaity->IsOn());
  EXPECT_TRUE(menu.alwaysPerfect->IsOn());
  EXPECT_EQ(rig.prefs.GetInt(keys::Immortal), 2) << "showing the stored state wrote it";
  EXPECT_EQ(rig.prefs.GetInt(keys::AlPerf), 3) << "showing the stored state wrote it";
  // The pause clears the keys to 0, then the toggle writes 1 while still paused. If the resume
  // cleared too, the 1 would be lost.
  rig.world.SetApplicationPaused(true);
  menu.immortaity->SetIsOn(false);
  menu.immortaity->SetIsOn(true);
  rig.world.SetApplicationPaused(false);
  EXPECT_EQ(rig.prefs.GetInt(keys::Immortal), 1) << "a resume notice does nothing";
}

struct KeyCase {
  double frameSeconds;
  int gold;
};
// What ctest shows after the case name (without it gtest prints the raw bytes, padding and all).
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.frameSeconds << " s frame, " << c.gold << " gold"; }

class DeveloperKey : public ::testing::TestWithParam<KeyCase> {};

// With a fixed step of 0.02 s the frame lengths hold none, one, two and three steps, yet each must
// give 100 gold: a press is neither lost in a short frame nor counted again in a long one.
TEST_P(DeveloperKey, AddsGoldOncePerPressWhateverTheFrameLength) {
  const KeyCase c = GetParam();
  MenuRig rig;
  rig.world.LoadScene(kMenuSceneIndex);
  rig.world.Frame(0.02);  // starts the menu and uses up the fixed-step time
  ASSERT_EQ(Settings::GetGold(), 0);
  rig.world.input().PressKey(engine::Key::A);
  rig.world.Frame(c.frameSeconds);
  EXPECT_EQ(Settings::GetGold(), c.gold);
  rig.world.Frame(0.02);
  EXPECT_EQ(Settings::GetGold(), c.gold) << "the key counts in the frame it went down only";
}

// The name is built from whole milliseconds, such as 10msFrame, because gtest does not accept a
// decimal point in a case name.
INSTANTIATE_TEST_SUITE_P(FrameTimes, DeveloperKey,
                         ::testing::Values(KeyCase{0.01, 100}, KeyCase{0.02, 100}, KeyCase{0.045, 100},
                                           KeyCase{0.07, 100}),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param.frameSeconds * 1000)) + "msFrame"; });

// A load counts as complete at 0.9, so the bar shows progress / 0.9: 0.45 gives a fill of 0.5 and
// the text "50%".
struct LoadCase {
  float progress;
  float fill;
  const char* text;
};
// What ctest shows after the case name (without it gtest prints the raw bytes, padding and all).
void PrintTo(const LoadCase& c, std::ostream* os) {
  *os << c.progress << " loaded, fill " << c.fill << ", " << c.text;
}

class LoadingBar : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadingBar, ShowsProgressAgainstTheLoadsEnd) {
  const LoadCase c = GetParam();
  MenuRig rig;
  MainMenu& menu = rig.Open();
  menu.ShowLoadProgress(c.progress);
  EXPECT_FLOAT_EQ(menu.loadingBar->FillAmount(), c.fill);
  EXPECT_EQ(menu.percent->text, c.text);
}

INSTANTIATE_TEST_SUITE_P(Progress, LoadingBar,
                         ::testing::Values(LoadCase{0, 0, "0%"}, LoadCase{0.45f, 0.5f, "50%"},
                                           LoadCase{0.9f, 1, "100%"}),
                         [](const auto& info) { return "Percent" + std::to_string(static_cast<int>(info.param.fill * 100)); });

TEST(MenuLayout, AWideScreenPutsThePreviewBesideTheListAndATallOneAboveIt) {
  MenuRig rig;
  rig.world.input().SetScreenSize({1280, 720});
  rig.Open();
  const auto& panel = rig.Get<engine::ui::RectTransform>("Column/Pages/AllSongs/PreviewPanel");
  const auto& list = rig.Get<engine::ui::RectTransform>("Column/Pages/AllSongs/SongList");
  // Both rectangles are read anew on each call, so the same check serves before and after the
  // screen changes size. Edges that just touch count as beside.
  auto beside = [&] { return engine::ui::ScreenRectOf(list.Object()).min.x >= engine::ui::ScreenRectOf(panel.Object()).max.x; };
  EXPECT_TRUE(beside()) << "landscape: the list right of the preview";
  rig.world.input().SetScreenSize({540, 960});
  // The new size reaches the layout in a frame; without this step the rectangles would still be
  // the landscape ones.
  rig.Step();
  EXPECT_FALSE(beside());
  // Screen y grows upwards, so the preview is above when its lowest edge is at or over the list's
  // highest.
  EXPECT_GE(engine::ui::ScreenRectOf(panel.Object()).min.y, engine::ui::ScreenRectOf(list.Object()).max.y)
      << "portrait: the preview above the list";
}

TEST(MenuLayout, TheColourSetsFitTheirPanelInAPhoneAndInAWindow) {
  for (const engine::Vec2 screen : {engine::Vec2{540, 960}, engine::Vec2{1280, 720}}) {
    MenuRig rig;
    rig.world.input().SetScreenSize(screen);
    rig.Open();
    rig.Get<engine::ui::Button>("Column/TabBar/TabCustomization").Click();
    // One frame lets the page just switched to be laid out before its rectangles are read.
    rig.Step();
    const std::string row = "Column/Pages/Customization/ColourSets";
    const engine::ui::UiRect panel = engine::ui::ScreenRectOf(rig.At(row));
    // The entries are taken from the panel's own children, so a colour set added later is checked
    // too, provided it has parts named Select and Buy.
    for (engine::Transform* entry : rig.At(row).transform().Children())
      for (const std::string part : {"Select", "Buy"}) {
        const engine::ui::UiRect r = engine::ui::ScreenRectOf(rig.At(row + "/" + entry->Object().Name() + "/" + part));
        EXPECT_TRUE(r.min.x >= panel.min.x && r.max.x <= panel.max.x && r.min.y >= panel.min.y && r.max.y <= panel.max.y)
            << entry->Object().Name() << "/" << part << " leaves the panel at " << screen.x << " x " << screen.y;
      }
  }
}

}  // namespace
