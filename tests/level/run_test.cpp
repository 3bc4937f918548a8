// The run: the first tap, road motion, the pitch fade after a miss, the score with its streak.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "storage/TempFolder.h"

#include "game/level/LevelPause.h"
#include "game/progress/StoredKeys.h"
#include "level/LevelRig.h"

using namespace level_test;
using Orvane::Velmora::Settings;

// The bonus grows on every second perfect catch and is added to that same catch, so the seven
// catches add 1, 2, 2, 3, 3, 4 and 4 points. The parity flag remembers whether the next perfect
// catch is the one that raises the bonus.
TEST(Scores, PerfectCatchesBuildAStreakThatAPlainCatchResets) {
  LevelRig rig;
  rig.Load();
  KoreoManager& k = *rig.koreo;
  for (int expected : {1, 3, 5, 8, 11, 15, 19}) {
    k.UpdateScores(1, true);
    EXPECT_EQ(k.scores, expected);
  }
  EXPECT_EQ(k.strick, 3);
  EXPECT_TRUE(k.getStrick) << "seven is odd: the parity flag is left set";
  k.UpdateScores(1, false);
  EXPECT_EQ(k.scores, 20);
  EXPECT_EQ(k.strick, 0);
  EXPECT_TRUE(k.getStrick) << "a plain catch keeps the parity flag";
  // The flag was still set from the seventh catch, so this one lifts the bonus from 0 to 1 and
  // scores 1 + 1 points.
  k.UpdateScores(1, true);
  EXPECT_EQ(k.strick, 1) << "the next perfect catch raises the bonus at once";
  EXPECT_EQ(k.scores, 22);
  // Without the second argument the points are added as given: the bonus of 1 is not applied, and
  // 22 becomes 32.
  k.UpdateScores(10);
  EXPECT_EQ(k.scores, 32);
  EXPECT_EQ(k.strick, 1) << "road lines and spins leave the streak alone";
}

// The comparison includes equality, so a run that only ties the high score is stored too. The
// missing key is checked first because a stored 0 and a missing score both read as 0; only the
// key's presence shows that something was written.
TEST(Scores, AScoreThatReachesTheHighScoreIsStored) {
  LevelRig rig;
  rig.Load();
  auto track = Settings::GetTargetTrack();
  ASSERT_TRUE(track);
  const std::string key = Orvane::Velmora::StoredKeys::SongKey("HighScore", track->ID, track->Title);
  ASSERT_FALSE(rig.prefs.HasKey(key));
  rig.koreo->UpdateScores(0, false);  // a run ended at 0 still equals the (missing) high score of 0
  EXPECT_TRUE(rig.prefs.HasKey(key));
  track->SetHighScore(12);
  // The score is now 11, one short of the stored 12. The next point ties it, and the one after
  // that raises it to 13.
  rig.koreo->UpdateScores(11);
  EXPECT_EQ(track->GetHighScore(), 12);
  rig.koreo->UpdateScores(1);
  EXPECT_EQ(track->GetHighScore(), 12);
  rig.koreo->UpdateScores(1, false);
  EXPECT_EQ(track->GetHighScore(), 13);
  EXPECT_EQ(engine::Preferences(rig.data / "prefs.json").GetInt(key), 13) << "written to disk at once";
}

// The road moves 10 units a second at 60 frames a second, and the tap itself runs one frame. After
// two more seconds it should stand at -10 * (2 + 1/60), about -20.17, so the music's start must
// neither jump nor stall the road.
TEST(Run, TheFirstTapStartsCountInRoadAndLaterTheMusic) {
  LevelRig rig;
  rig.Load();
  rig.StepSeconds(0.5);
  EXPECT_EQ(rig.RoadZ(), 0.0f) << "nothing moves before the first tap";
  EXPECT_FALSE(rig.koreo->playing);

  rig.Tap();
  KoreoManager& k = *rig.koreo;
  EXPECT_TRUE(k.playing);
  EXPECT_TRUE(k.firstStart);
  EXPECT_TRUE(k.counter->ActiveSelf());
  EXPECT_TRUE(k.counterAS->IsSounding());
  EXPECT_FALSE(rig.ui->finger->ActiveSelf());
  EXPECT_NEAR(rig.RoadZ(), -10.0f / 60.0f, 1e-5f) << "the road moves in the frame of the tap";
  EXPECT_TRUE(k.IsInvoking("PlayMusic"));
  EXPECT_FALSE(k.musicPlayer->IsPlaying());

  rig.StepSeconds(2.0);
  EXPECT_TRUE(k.musicPlayer->IsPlaying()) << "the music joins startMusicDelay seconds after the tap";
  EXPECT_NEAR(rig.RoadZ(), -10.0f * (2.0f + 1.0f / 60.0f), 1e-3f);
  rig.Tap();
  EXPECT_TRUE(k.playing) << "later taps change nothing while running";
}

// While the tutorial object exists, a tap must leave firstStart unset as well as playing.
// Otherwise the tap after the tutorial would not count as the first, and the run would not begin
// properly.
TEST(Run, TheTutorialSwallowsTheFirstTap) {
  LevelRig rig;
  rig.Load();
  rig.ui->tutorial = rig.world.CreateObject("Tutorial");
  rig.Tap();
  EXPECT_FALSE(rig.koreo->playing);
  EXPECT_FALSE(rig.koreo->firstStart);
  EXPECT_EQ(rig.RoadZ(), 0.0f);
  rig.world.Destroy(*rig.ui->tutorial);
  rig.Step();
  rig.Tap();
  EXPECT_TRUE(rig.koreo->playing);
  EXPECT_TRUE(rig.koreo->firstStart);
}

TEST(Run, AfterAMissThePitchSinksToSilenceAndThePausedSourceKeepsPitchOne) {
  LevelRig rig;
  rig.Load();
  rig.Tap();
  // The music starts two seconds after the tap, so this leaves about half a second of song, enough
  // for toEvent to move past 0.
  rig.StepSeconds(2.5);
  KoreoManager& k = *rig.koreo;
  engine::AudioSource& source = *k.audioSource;
  ASSERT_TRUE(source.IsPlaying());
  const int before = k.toEvent;
  EXPECT_GT(before, 0);
  const float road = rig.RoadZ();

  // Both flags are set by hand, so the test needs no chip to reach the catcher. Clearing playing
  // stops the road, and death starts the fade.
  k.playing = false;  // a miss, as the catching code ends a run
  k.death = true;
  rig.Step();
  // The pitch falls by 2 per second, 1/30 a frame, so it reaches zero after about half a second,
  // which the next half second of steps covers.
  EXPECT_NEAR(source.pitch, 1.0f - 2.0f / 60.0f, 1e-5f);
  EXPECT_TRUE(source.IsPlaying());
  rig.StepSeconds(0.5);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(source.IsPaused());
  EXPECT_EQ(source.pitch, 1.0f) << "a paused source ends every frame at pitch 1";
  rig.Step();
  EXPECT_TRUE(source.IsPaused());
  EXPECT_EQ(source.pitch, 1.0f);
  EXPECT_EQ(k.toEvent, before) << "the position of the miss is kept for the rewind";
  EXPECT_EQ(rig.RoadZ(), road) << "the road stands still";
  rig.Tap();
  EXPECT_FALSE(k.playing) << "a tap while dead does nothing";
}

TEST(Run, PausingOrQuittingTurnsTheDeveloperSwitchesOff) {
  namespace Keys = Orvane::Velmora::StoredKeys;
  LevelRig rig;
  rig.Load();
  // Called again before quitting, because the pause has already cleared both switches and the quit
  // checks would otherwise pass without quitting doing anything.
  auto set = [&] {
    rig.prefs.SetInt(Keys::Immortal, 1);
    rig.prefs.SetInt(Keys::AlPerf, 1);
  };
  set();
  rig.world.SetApplicationPaused(false);
  EXPECT_EQ(rig.prefs.GetInt(Keys::Immortal), 1) << "resuming writes nothing";
  rig.world.SetApplicationPaused(true);
  EXPECT_EQ(rig.prefs.GetInt(Keys::Immortal), 0);
  EXPECT_EQ(rig.prefs.GetInt(Keys::AlPerf), 0);
  set();
  rig.world.Quit();
  EXPECT_EQ(rig.prefs.GetInt(Keys::Immortal), 0);
  EXPECT_EQ(rig.prefs.GetInt(Keys::AlPerf), 0);
}

// Each way of pausing must trigger a flush by itself. The score of 5 beats the missing high score,
// so it is stored in memory first, and the file is then watched for it.
TEST(Run, PausingPutsProgressOnDiskAtOnce) {
  struct Case {
    const char* what;
    void (*pause)(LevelRig&);
  };
  const Case cases[] = {
      {"the game losing focus", [](LevelRig& rig) { rig.world.SetApplicationPaused(true); }},
      {"the player's pause key", [](LevelRig& rig) {
         rig.world.input().PressKey(engine::Key::P);
         rig.Step();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // With a writer that would otherwise wait an hour, only the flush can bring the score to disk.
    RigOptions options;
    // The pause key is handled by LevelPause, so the rig's level needs that component for the
    // second case to work.
    options.customize = [](engine::World&, KoreoManager& koreo) { koreo.Object().AddComponent<LevelPause>(); };
    LevelRig rig(options);
    rig.prefs.StartBackgroundSaving(std::chrono::hours(1));
    rig.Load();
    auto track = Settings::GetTargetTrack();
    ASSERT_TRUE(track);
    const std::string key = Orvane::Velmora::StoredKeys::SongKey("HighScore", track->ID, track->Title);
    // Read as another process would: a second store would tidy away the writer's files.
    auto written = [&] {
      return testing_support::ReadText(rig.data / "prefs.json").find("\"" + key + "\": 5") != std::string::npos;
    };
    rig.koreo->UpdateScores(5);
    // Gives the writer thread time to run, so that the check below would catch a save made without
    // being asked for.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(written()) << "nothing asked for a save yet";
    c.pause(rig);
    bool seen = false;
    // The flush is carried out on the writer thread, so the file is polled for at least five
    // seconds instead of being read once right after the pause.
    for (int i = 0; i < 5000 && !seen; ++i) {
      seen = written();
      if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(seen);
    rig.prefs.StopBackgroundSaving();
  }
}
