// A second chance: the continue button with and without rewarded videos, and the rewind.
#include <gtest/gtest.h>

#include "game/level/RoadTiming.h"
#include "game/progress/StoredKeys.h"
#include "game/services/TavrelManager.h"
#include "level/LevelRig.h"

using namespace level_test;
namespace Keys = Orvane::Velmora::StoredKeys;

namespace {

// Records what the level asks of the ad network.
class FakeAds : public Tavrel::AdsHandler {
 public:
  explicit FakeAds(std::vector<std::string>& calls, bool ready) : calls_(calls), ready_(ready) {}
  void InitializeAds() override { calls_.push_back("InitializeAds"); }
  void ShowRewardedVideo() override { calls_.push_back("ShowRewardedVideo"); }
  void RequestRewardedVideo() override { calls_.push_back("RequestRewardedVideo"); }
  bool RVAdUnitReady() override { return ready_; }

 private:
  std::vector<std::string>& calls_;
  bool ready_;
};

// A run that has just ended by a miss, with the HUD's result screen pending.
struct DeadRun {
  explicit DeadRun(bool videoReady, RigOptions options = {}) : rig(std::move(options)) {
    rig.Load();
    bridge = &Tavrel::TavrelManager::AddToScene(rig.world);
    rig.world.FlushAwake();
    bridge->adsManager = std::make_unique<FakeAds>(adCalls, videoReady);
    rig.Tap();
    rig.StepSeconds(2.5);
    rig.koreo->playing = false;
    rig.koreo->death = true;
    rig.koreo->hasSpin = true;
    rig.ui->Invoke("WinScreen", 6.5f);
    rig.ui->finger->SetActive(false);
  }
  const std::vector<std::string>& Events() const { return bridge->fbManager->storedEvent; }

  engine::LogCapture quiet;
  LevelRig rig;
  Tavrel::TavrelManager* bridge = nullptr;
  std::vector<std::string> adCalls;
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
  EXPECT_TRUE(run.adCalls.empty());
  EXPECT_TRUE(run.Events().empty());
  EXPECT_FALSE(run.rig.koreo->IsInvoking("ReloadAd"));
}

TEST(Continue, WithAdsAndAVideoReadyItShowsItContinuesAndReloadsFiveSecondsLater) {
  DeadRun run(true);
  run.rig.prefs.SetInt(Keys::Ad, 1);
  run.rig.koreo->Continue();
  ExpectContinued(run);
  EXPECT_EQ(run.adCalls, std::vector<std::string>{"ShowRewardedVideo"});
  EXPECT_EQ(run.Events(), (std::vector<std::string>{"show_rewarded", "get_continue"}));
  run.rig.StepSeconds(4.9);
  EXPECT_EQ(run.adCalls.size(), 1u);
  run.rig.StepSeconds(0.2);
  EXPECT_EQ(run.adCalls, (std::vector<std::string>{"ShowRewardedVideo", "InitializeAds", "RequestRewardedVideo"}));
}

TEST(Continue, WithAdsAndNoVideoReadyThePressIsLost) {
  DeadRun run(false);
  run.rig.prefs.SetInt(Keys::Ad, 1);
  run.rig.koreo->Continue();
  EXPECT_TRUE(run.rig.koreo->death);
  EXPECT_TRUE(run.rig.ui->IsInvoking("WinScreen")) << "the result screen still comes";
  EXPECT_TRUE(run.adCalls.empty());
  EXPECT_TRUE(run.Events().empty());
  EXPECT_FALSE(run.rig.koreo->IsInvoking("ReloadAd"));
}

TEST(Continue, WithoutTheServicesBridgeAPaidContinueIsReportedNotCrashed) {
  engine::LogCapture log;
  LevelRig rig;
  rig.Load();
  rig.prefs.SetInt(Keys::Ad, 1);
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
    // The run ends by a miss, as the catching code ends it.
    rig.koreo->playing = false;
    rig.koreo->death = true;
    rig.StepSeconds(fadeSeconds);
    const int rewound = rig.koreo->toEvent - 3 * static_cast<int>(rig.koreo->koreo->SamplesPerBeat(0));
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
    ASSERT_TRUE(rig.koreo->Road().RoadSongSeconds());
    const double lead = *rig.koreo->Road().RoadSongSeconds() - *rig.koreo->HeardSongSeconds();
    EXPECT_NEAR(lead, 0, 0.002) << "fade " << fadeSeconds << ": the road keeps the continue's relation to the music";
  }
}
