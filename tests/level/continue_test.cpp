// A second chance: the continue button with and without rewarded videos, and the rewind.
#include <gtest/gtest.h>

#include "game/level/RoadTiming.h"
#include "game/progress/StoredKeys.h"
#include "level/LevelRig.h"
#include "level/LevelServices.h"
#include "support/SpinZoneMiss.h"

using namespace level_test;
namespace Keys = Orvane::Velmora::StoredKeys;

namespace {

// Ends the run by a missed spin zone, through the catcher's own code. The HUD offers the second
// chance only once four road objects have gone by; this rig's catcher takes none, so the count
// says four did.
void EndRunByMiss(LevelRig& rig) {
  rig.koreo->allObj = static_cast<int>(rig.koreo->allObjectsOnRoad.size()) + 4;
  testing_support::MissASpinZone(rig.world, *rig.catcher, *rig.koreo);
}

// A run that has just ended by a miss, with the HUD's result screen pending, on the game's own
// services bridge and local ad network: a video was requested before the run and is ready by the
// miss, unless every load fails.
struct DeadRun {
  explicit DeadRun(bool videoReady, RigOptions options = {})
      : rig(std::move(options)), services(rig, /*loadsFail=*/!videoReady) {
    rig.Load();
    services.manager->adsManager->RequestRewardedVideo();
    rig.Tap();
    rig.StepSeconds(2.5);
    EXPECT_EQ(services.manager->adsManager->RVAdUnitReady(), videoReady);
    adRecordsAtMiss = services.AdRecords();
    EndRunByMiss(rig);
    EXPECT_TRUE(rig.koreo->death);
    EXPECT_TRUE(rig.ui->IsInvoking("WinScreen")) << "the miss schedules the result screen";
    rig.ui->finger->SetActive(false);
  }
  // What the level asked of the ad network since the miss.
  std::vector<std::string> AdCalls() const { return services.AdCalls(adRecordsAtMiss); }
  std::vector<std::string> Events() const { return services.Events(); }

  engine::LogCapture quiet;
  LevelRig rig;
  LevelServices services;
  size_t adRecordsAtMiss = 0;
};

void ExpectContinued(DeadRun& run) {
  EXPECT_FALSE(run.rig.koreo->death);
  EXPECT_FALSE(run.rig.koreo->hasSpin);
  EXPECT_FALSE(run.rig.koreo->playing) << "the next tap resumes the run";
  EXPECT_FALSE(run.rig.ui->IsInvoking("WinScreen"));
  EXPECT_TRUE(run.rig.ui->finger->ActiveSelf());
  EXPECT_FALSE(run.rig.ui->secondChancePanel->ActiveSelf());
}

}  // namespace

TEST(Continue, WithoutAdsItContinuesAtOnceAndSendsNothing) {
  DeadRun run(true);
  run.rig.prefs.SetInt(Keys::Ad, 0);
  run.rig.koreo->Continue();
  ExpectContinued(run);
  EXPECT_TRUE(run.AdCalls().empty());
  EXPECT_TRUE(run.Events().empty());
  EXPECT_FALSE(run.rig.koreo->IsInvoking("ReloadAd"));
}

TEST(Continue, WithAdsAndAVideoReadyItShowsItContinuesAndReloadsFiveSecondsLater) {
  DeadRun run(true);
  run.rig.prefs.SetInt(Keys::Ad, 1);
  run.rig.koreo->Continue();
  ExpectContinued(run);
  EXPECT_EQ(run.AdCalls(), std::vector<std::string>{"show_rewarded"});
  EXPECT_EQ(run.Events(), (std::vector<std::string>{"show_rewarded", "get_continue"}));
  run.rig.StepSeconds(4.9);
  EXPECT_EQ(run.AdCalls().size(), 1u);
  run.rig.StepSeconds(0.2);
  EXPECT_EQ(run.AdCalls(), (std::vector<std::string>{"show_rewarded", "initialise", "load_rewarded"}));
}

TEST(Continue, WithAdsAndNoVideoReadyThePressIsLost) {
  DeadRun run(false);
  run.rig.prefs.SetInt(Keys::Ad, 1);
  run.rig.koreo->Continue();
  EXPECT_TRUE(run.rig.koreo->death);
  EXPECT_TRUE(run.rig.ui->IsInvoking("WinScreen")) << "the result screen still comes";
  EXPECT_TRUE(run.AdCalls().empty());
  EXPECT_TRUE(run.Events().empty());
  EXPECT_FALSE(run.rig.koreo->IsInvoking("ReloadAd"));
}

TEST(Continue, WithoutTheServicesBridgeAPaidContinueIsReportedNotCrashed) {
  engine::LogCapture log;
  LevelRig rig;
  rig.Load();
  rig.prefs.SetInt(Keys::Ad, 1);
  // No run is needed: the death flag alone shows whether the continue went through, and it must
  // survive the refused one.
  rig.koreo->death = true;
  rig.koreo->Continue();
  EXPECT_TRUE(rig.koreo->death);
  EXPECT_TRUE(log.Contains("services bridge"));
}

TEST(Rewind, SeeksThreeWholeBeatsBackAndMovesTheRoadBackByTheirDistance) {
  struct Case {
    int sampleRate;
    double bpm;  // 100 Hz at 60 bpm: 100 samples per beat; 199 Hz at 120 bpm: 99.5
    int expectedSeek;
    float expectedBack;  // three beats at the road's speed of 10, plus 0.3: 3 s -> 30.3, 1.5 s -> 15.3
  };
  for (const Case c : {Case{100, 60, 200, 30.3f}, Case{199, 120, 203, 15.3f}}) {
    RigOptions o;
    o.sampleRate = c.sampleRate;
    o.bpm = c.bpm;
    o.events = {Point(c.sampleRate * 3, kRed)};
    DeadRun run(true, o);
    run.rig.prefs.SetInt(Keys::Ad, 0);
    run.rig.koreo->toEvent = 500;
    const float roadBefore = run.rig.RoadZ();
    run.rig.koreo->Continue();
    EXPECT_EQ(run.rig.koreo->musicPlayer->SampleTime(), c.expectedSeek) << c.sampleRate;
    EXPECT_NEAR(run.rig.RoadZ() - roadBefore, c.expectedBack, 1e-4f) << c.sampleRate;
    ExpectContinued(run);

    run.rig.Tap();  // the tap after a continue resumes road and music together
    EXPECT_TRUE(run.rig.koreo->playing);
    EXPECT_TRUE(run.rig.koreo->musicPlayer->IsPlaying());
    EXPECT_EQ(run.rig.koreo->audioSource->pitch, 1.0f);
  }
}

TEST(Rewind, CountsBeatsOfTheTempoInForceWhereTheRunStopped) {
  RigOptions o;
  o.sampleRate = 100;
  o.tempo = {{0, 60}, {300, 120}};  // 100 samples per beat, then 50 from sample 300
  o.events = {Point(300, kRed)};
  DeadRun run(true, o);
  run.rig.prefs.SetInt(Keys::Ad, 0);
  run.rig.koreo->toEvent = 500;
  const float roadBefore = run.rig.RoadZ();
  run.rig.koreo->Continue();
  EXPECT_EQ(run.rig.koreo->musicPlayer->SampleTime(), 350) << "three beats of 50 samples";
  const RoadTiming timing{50, 120, 10, 2, 3};
  EXPECT_EQ(run.rig.RoadZ(), roadBefore + timing.ThreeBeatsBack());
  EXPECT_NEAR(timing.ThreeBeatsBack(), 10.0f * 1.5f + 0.3f, 1e-4f);
}

TEST(Rewind, NearTheSongsStartTheRoadGoesBackOnlyAsFarAsTheMusicCan) {
  RigOptions o;
  o.sampleRate = 100;
  o.events = {Point(300, kRed)};
  DeadRun run(true, o);
  run.rig.prefs.SetInt(Keys::Ad, 0);
  run.rig.koreo->toEvent = 150;  // half-way through the second beat
  const float roadBefore = run.rig.RoadZ();
  run.rig.koreo->Continue();
  EXPECT_EQ(run.rig.koreo->musicPlayer->SampleTime(), 0);
  EXPECT_NEAR(run.rig.RoadZ() - roadBefore, 15.3f, 1e-4f) << "1.5 s at speed 10, plus 0.3: 1.5 beats, not 3";
}

// A continue pressed anywhere in the half-second fade after a miss: the rewound song waits,
// paused at its new position and at pitch 1, for the tap; the tap starts it at pitch 1 and the
// road with it, the road no further along than the music.
TEST(Continue, DuringTheFadeTheRewoundSongWaitsPausedAtPitchOneForTheTap) {
  for (const double fadeSeconds : {0.0, 0.1, 0.25, 0.45}) {
    engine::LogCapture quiet;
    RigOptions o;
    o.events = {Point(600 * 20, kRed)};  // a song long enough to play on through the test
    LevelRig rig(o);
    rig.Load();
    rig.prefs.SetInt(Keys::Ad, 0);
    rig.Tap();
    rig.StepSeconds(6);  // four seconds of music: more than the three beats a continue takes back
    ASSERT_TRUE(rig.koreo->musicPlayer->IsPlaying());
    EndRunByMiss(rig);
    rig.StepSeconds(fadeSeconds);
    const int rewound = rig.koreo->toEvent - 3 * 600;  // 600 samples per beat at 600 Hz and 60 bpm
    rig.koreo->Continue();
    const float roadAfterContinue = rig.RoadZ();
    rig.StepSeconds(1);
    engine::AudioSource& source = *rig.koreo->audioSource;
    EXPECT_FALSE(source.IsPlaying()) << "fade " << fadeSeconds;
    EXPECT_EQ(source.pitch, 1.0f) << "fade " << fadeSeconds;
    EXPECT_EQ(source.TimeSamples(), rewound) << "fade " << fadeSeconds;
    EXPECT_EQ(rig.RoadZ(), roadAfterContinue) << "the road waits too";

    rig.Tap();
    rig.StepSeconds(0.5);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.pitch, 1.0f);
    ASSERT_TRUE(rig.koreo->Clock().RoadSongSeconds());
    const double lead = *rig.koreo->Clock().RoadSongSeconds() - *rig.koreo->HeardSongSeconds();
    EXPECT_NEAR(lead, 0, 0.002) << "fade " << fadeSeconds << ": the road keeps the continue's relation to the music";
  }
}
