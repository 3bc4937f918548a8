// The audio calibration: the median of taps along a click track, and the screen that plays the
// track, measures the taps against the sound as heard and saves the result on confirm.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/World.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Text.h"
#include "game/level/CalibrationRequest.h"
#include "game/menu/CalibrationScreen.h"
#include "game/menu/OffsetCalibration.h"
#include "game/progress/ProgressStore.h"
#include "game/progress/SoundSettings.h"
#include "game/scenes/CalibrationBuilder.h"
#include "engine/ui/Button.h"
#include "menu/MenuRig.h"
#include "storage/TempFolder.h"

using Orvane::Velmora::OffsetCalibration;
using Orvane::Velmora::SoundSettings;

namespace {
// A world with the game's stores bound, for the calibration screen.
struct CalibrationWorld {
  testing_support::TempFolder data;
  engine::Preferences prefs{data / "prefs.json"};
  engine::Resources resources{{VELMORA_SOURCE_ASSETS}};
  engine::World world;
  CalibrationWorld() {
    Orvane::Velmora::ProgressStore::Bind(prefs, resources, "Velmora");
    world.SetPreferences(&prefs);
    world.SetResources(&resources);
  }
  ~CalibrationWorld() {
    world.Quit();
    Orvane::Velmora::ProgressStore::Unbind();
  }
};
}  // namespace

TEST(OffsetCalibration, TheMedianOfTapMinusClickIgnoresStrayTapsAndNeedsHalfTheClicks) {
  OffsetCalibration c;
  const double jitter[] = {0.010, -0.008, 0.004, -0.012, 0.0, 0.006, -0.003, 0.009, -0.006, 0.002, 0.011, -0.01};
  for (int beat = 0; beat < 12; ++beat) c.AddTap(OffsetCalibration::ClickAt(beat) + 0.035 + jitter[beat]);
  c.AddTap(OffsetCalibration::ClickAt(3) + 0.040);   // a second tap on a click already tapped
  c.AddTap(OffsetCalibration::ClickAt(13) + 0.30);   // more than half a beat off: counts for the next click
  c.AddTap(OffsetCalibration::ClickAt(15) + 0.240);  // an outlier the median shrugs off
  EXPECT_EQ(c.Taps(), 14);
  ASSERT_TRUE(c.MedianOffsetMs());
  EXPECT_NEAR(*c.MedianOffsetMs(), 36, 2);

  OffsetCalibration few;
  for (int beat = 0; beat < OffsetCalibration::kBeats / 2 - 1; ++beat) few.AddTap(OffsetCalibration::ClickAt(beat));
  EXPECT_FALSE(few.MedianOffsetMs()) << "too few taps to tell";
  few.AddTap(OffsetCalibration::ClickAt(10) - 0.02);
  EXPECT_EQ(few.MedianOffsetMs(), 0);
}

// A player whose sound comes 40 ms late taps 40 ms after each click is played.
TEST(CalibrationScreen, TapsAlongTheClicksGiveTheOffsetAndConfirmSavesIt) {
  CalibrationWorld rig;
  engine::World& world = rig.world;
  SoundSettings::SetAudioOffsetMs(-15);
  SoundSettings::ApplyAudioOffset(world);
  Orvane::Velmora::CalibrationScreen& screen = BuildCalibrationScreen(world);
  world.Frame(0);
  screen.Open();
  EXPECT_EQ(world.Service<engine::AudioMixer>().HeardOffsetSeconds(), 0) << "measured without an offset";

  constexpr double kFrame = 0.002;
  int nextBeat = 0;
  for (double t = 0; t < OffsetCalibration::TrackSeconds() + 0.5; t += kFrame) {
    world.Service<engine::AudioMixer>().AdvanceSeconds(kFrame);
    // The track has been heard up to t + kFrame once this frame's sound is out.
    const bool tap = nextBeat < OffsetCalibration::kBeats && t + kFrame >= OffsetCalibration::ClickAt(nextBeat) + 0.040;
    if (tap) ++nextBeat;
    world.input().SetPointer(tap, {500, 500});
    world.Frame(kFrame);
  }
  ASSERT_TRUE(screen.Result()) << screen.Message->text;
  EXPECT_NEAR(*screen.Result(), 41, 1) << "within the frame of the tap";
  EXPECT_TRUE(screen.ConfirmButton->ActiveSelf());
  screen.Confirm();
  EXPECT_FALSE(screen.IsOpen());
  EXPECT_EQ(SoundSettings::AudioOffsetMs(), *screen.Result());
  EXPECT_NEAR(world.Service<engine::AudioMixer>().HeardOffsetSeconds(), *screen.Result() / 1000.0, 1e-9);

  // Leaving without confirming keeps what was saved.
  screen.Open();
  screen.Close();
  EXPECT_NEAR(world.Service<engine::AudioMixer>().HeardOffsetSeconds(), *screen.Result() / 1000.0, 1e-9);
}

// At 30 frames a second a tap is read up to 33 ms after it happened; timed by its own event (how
// long before the frame's heard moment it came), the offset is exact whatever the frame rate.
TEST(CalibrationScreen, TapsAreTimedByTheirEventsNotByTheFrameThatReadThem) {
  CalibrationWorld rig;
  engine::World& world = rig.world;
  Orvane::Velmora::CalibrationScreen& screen = BuildCalibrationScreen(world);
  world.Frame(0);
  screen.Open();

  constexpr double kFrame = 1.0 / 30;
  int nextBeat = 0;
  for (double t = 0; t < OffsetCalibration::TrackSeconds() + 0.5; t += kFrame) {
    world.Service<engine::AudioMixer>().AdvanceSeconds(kFrame);
    const double tapAt = nextBeat < OffsetCalibration::kBeats ? OffsetCalibration::ClickAt(nextBeat) + 0.040 : 1e9;
    const bool tap = t + kFrame >= tapAt;
    if (tap) {
      ++nextBeat;
      // Alternate the pointer and the space key: both carry their event's time.
      if (nextBeat % 2 == 0)
        world.input().PressKey(engine::Key::Space, t + kFrame - tapAt);
      else
        world.input().SetPointerDownSecondsEarlier(t + kFrame - tapAt);
    }
    world.input().SetPointer(tap && nextBeat % 2 == 1, {500, 500});
    world.Frame(kFrame);
  }
  ASSERT_TRUE(screen.Result()) << screen.Message->text;
  EXPECT_EQ(*screen.Result(), 40);
}

// The menu's settings lead to the calibration: its entry opens the screen over the menu.
TEST(CalibrationScreen, TheMenusSettingsEntryOpensIt) {
  menu_test::MenuRig rig;
  rig.Open();
  rig.Get<engine::ui::Button>("Column/TopBar/SettingsButton").Click();
  rig.Get<engine::ui::Button>("SettingsPanel/Window/Calibration").Click();
  rig.Step();
  auto* screen = rig.world.FindComponent<Orvane::Velmora::CalibrationScreen>();
  ASSERT_TRUE(screen);
  EXPECT_TRUE(screen->IsOpen());
  EXPECT_TRUE(screen->Panel->ActiveInHierarchy());
  EXPECT_FALSE(rig.Shown("SettingsPanel/Window/CalibrationNote")) << "no 'not available' note";
  screen->Close();
}

TEST(CalibrationScreen, TheBeatIsSeenAndTooFewTapsOfferATryAgain) {
  CalibrationWorld rig;
  engine::World& world = rig.world;
  Orvane::Velmora::CalibrationScreen& screen = BuildCalibrationScreen(world);
  world.Frame(0);
  screen.Open();
  constexpr double kFrame = 0.01;
  bool pulsed = false;
  std::string counterAtFifth;
  for (double t = 0; t < OffsetCalibration::TrackSeconds() + 0.5; t += kFrame) {
    world.Service<engine::AudioMixer>().AdvanceSeconds(kFrame);
    world.Frame(kFrame);  // no taps at all
    pulsed = pulsed || screen.Beat->transform().LocalScale().x > 1.0f;
    if (counterAtFifth.empty() && t > OffsetCalibration::ClickAt(4) + 0.05) counterAtFifth = screen.BeatCounter->text;
  }
  EXPECT_TRUE(pulsed) << "the beat mark swells on the clicks";
  EXPECT_EQ(counterAtFifth, "Click 5 of 16");
  EXPECT_FALSE(screen.Result());
  EXPECT_NE(screen.Message->text.find("Too few taps"), std::string::npos);
  ASSERT_TRUE(screen.RetryButton->ActiveSelf());
  EXPECT_FALSE(screen.ConfirmButton->ActiveSelf());

  screen.RetryButton->RequireComponent<engine::ui::Button>().Click();
  EXPECT_TRUE(screen.IsOpen());
  EXPECT_FALSE(screen.RetryButton->ActiveSelf()) << "a new run has begun";
  EXPECT_NE(screen.Message->text.find("Tap along"), std::string::npos) << screen.Message->text;
  screen.Close();
}

// The result screen's timing hint asks the next menu for the calibration screen: it opens at once,
// once.
TEST(CalibrationScreen, OpensWhenTheLevelAskedForIt) {
  CalibrationWorld rig;
  engine::World& world = rig.world;
  world.Service<CalibrationRequest>().openOnMenu = true;
  Orvane::Velmora::CalibrationScreen& screen = BuildCalibrationScreen(world);
  world.Frame(0);
  EXPECT_TRUE(screen.IsOpen());
  EXPECT_FALSE(world.Service<CalibrationRequest>().openOnMenu) << "the wish is taken";
  screen.Close();
  Orvane::Velmora::CalibrationScreen& again = BuildCalibrationScreen(world);
  world.Frame(0.02);
  EXPECT_FALSE(again.IsOpen());
}
