/*
 * Drives rewarded videos through the services bridge on simulated game time and judges the outcome
 * from the records the services write. One rig holds a bare world for the periodic request
 * routine; the other holds a loaded level, where a continue after a miss is paid for with a video.
 * Both advance in quarter-second frames, so a test places itself just before or just after a delay
 * runs out. Hiding the game stops game time, which shows that requests and reloads wait on it.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/services/Ads.h"
#include "game/progress/StoredKeys.h"
#include "game/services/BridgeSetup.h"
#include "game/services/TavrelManager.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/analytics/AnalyticsService.h"
#include "level/LevelRig.h"
#include "level/LevelServices.h"
#include "services/RecordingModule.h"
#include "services/ServicesTestKit.h"

using Tavrel::TavrelManager;

namespace {
const std::string kAdKey(86, 'k');

// Member order matters: the log capture comes first so that it covers the world's whole life, and
// the data folder outlives the world that writes into it. The network reference needs the world to
// exist already.
struct AdsRig {
  engine::LogCapture quiet;  // keeps the set-up's lines off the test output
  services_test::TempFolder data;
  engine::World world;
  TavrelManager* manager = nullptr;
  sdk::AdNetwork& network = world.Service<sdk::AdNetwork>();

  // The network is configured after the services are installed, so the rig's delays and failure
  // switch are the last ones set before ads are initialised.
  explicit AdsRig(bool loadsFail = false) {
    Tavrel::InstallServices(world, {data.Path(), {}, services_test::FixedEnvironment({{Tavrel::kAdSdkKeyVariable, kAdKey}})});
    network.Configure({.loadDelaySeconds = 1.0, .showSeconds = 5.0f, .failLoads = loadsFail});
    manager = &TavrelManager::AddToScene(world);
    world.FlushAwake();
    manager->adsManager->InitializeAds();
    manager->analyticsManager->RefreshActivation();  // gives the analytics service its hide callback
  }
  // Frames of a quarter second: exact in binary, so game time adds up without drift.
  void Run(double seconds) {
    // Adding 0.5 rounds to the nearest whole frame: 4.75 s gives 19.5, cut to 19 frames.
    for (int i = 0; i < static_cast<int>(seconds * 4 + 0.5); ++i) world.Frame(0.25);
  }
  // Reads the file afresh on each call; a file that does not exist yet counts as zero.
  size_t Count(const std::string& kind) const {
    return services_test::RecordsOf(data.Path() / Tavrel::kServiceRecordsFolder / "ads.jsonl", kind).size();
  }
  void HideGame(bool hidden) { world.Service<sdk::AnalyticsService>().ReportGameShown(!hidden); }
};


// The game's own rewarded-video caller: the level's continue after a miss, with "Ad" = 1, on the
// real services bridge and ad network.
struct PaidContinueRig {
  // The services are built on the level, and the manager and network come from the services, so
  // this order of members must stay.
  engine::LogCapture quiet;
  level_test::LevelRig level;
  level_test::LevelServices services{level};
  TavrelManager* manager = services.manager;
  sdk::AdNetwork& network = services.network;

  PaidContinueRig() {
    level.Load();
    level.prefs.SetInt(Orvane::Velmora::StoredKeys::Ad, 1);
  }
  // The run has ended by a miss; the player presses continue. True when the continue was granted.
  bool MissAndPressContinue() {
    // The miss is set by hand. A granted continue clears the flag again, which is how the result
    // is read.
    level.koreo->death = true;
    level.koreo->Continue();
    return !level.koreo->death;
  }
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 4 + 0.5); ++i) level.Step(0.25);
  }
  size_t Count(const std::string& kind) const { return services.Count(kind); }
  std::vector<std::string> Events() const { return services.Events(); }
  void HideGame(bool hidden) { services.HideGame(hidden); }
};
}  // namespace


TEST(AdsRoutine, TestsEveryFiveSecondsOfGameTimeAndStandsStillWhileTheGameIsHidden) {
  AdsRig rig(/*loadsFail=*/true);  // never ready, so every test requests a video
  rig.world.CreateObject("Ads").AddComponent<Ads>();
  rig.Run(4.75);
  EXPECT_EQ(rig.Count("load_rewarded"), 0u) << "the first test comes 5 s after the first frame";
  // The first frame ends at 0.25 s, so the first test is due at 5.25 s: 19 frames so far and these
  // two make 21.
  rig.Run(0.5);
  EXPECT_EQ(rig.Count("load_rewarded"), 1u);
  rig.Run(5);
  EXPECT_EQ(rig.Count("load_rewarded"), 2u);

  rig.HideGame(true);
  EXPECT_EQ(rig.world.time().timeScale, 0.0f);
  rig.Run(30);
  EXPECT_EQ(rig.Count("load_rewarded"), 2u) << "no game time passes while hidden";
  rig.HideGame(false);
  rig.Run(5);
  EXPECT_EQ(rig.Count("load_rewarded"), 3u);
}

TEST(AdsRoutine, DoesNotRequestWhileAVideoIsReady) {
  AdsRig rig;
  rig.manager->adsManager->RequestRewardedVideo();
  rig.world.CreateObject("Ads").AddComponent<Ads>();
  // Long enough for two of the routine's tests, both after the 1 s load has finished.
  rig.Run(12);
  EXPECT_TRUE(rig.network.IsRewardedVideoReady());
  EXPECT_EQ(rig.Count("load_rewarded"), 1u) << "only the first request";
}

TEST(RewardedProtocol, RewardAtOnceEventsByListenerNameAndDelayedReloadsThatFreezeWithGameTime) {
  PaidContinueRig rig;
  services_test::RecordingModule module;
  rig.manager->adsManager->rewardedVideoCallbacks = &module;

  EXPECT_FALSE(rig.MissAndPressContinue()) << "nothing ready: nothing happens";
  EXPECT_TRUE(rig.Events().empty());

  rig.manager->adsManager->RequestRewardedVideo();
  rig.Run(1.25);
  ASSERT_TRUE(rig.manager->adsManager->RVAdUnitReady());
  EXPECT_EQ(module.calls, std::vector<std::string>{"Loaded"}) << "delivered to the object named \"Tavrel\"";

  module.calls.clear();
  EXPECT_TRUE(rig.MissAndPressContinue()) << "the reward does not wait for the video";
  EXPECT_EQ(rig.Events(), (std::vector<std::string>{"show_rewarded", "get_continue"}));
  rig.Run(0.25);
  EXPECT_EQ(module.calls, (std::vector<std::string>{"RewardUser", "Closed"}));

  // Show a second video within 5 s: each show schedules its own reload.
  rig.manager->adsManager->RequestRewardedVideo();
  // Only 1.5 s have passed since the first show, so its reload is still pending when the second
  // show adds another.
  rig.Run(1.25);
  EXPECT_TRUE(rig.MissAndPressContinue());
  EXPECT_EQ(rig.Events().size(), 4u);
  const size_t initialisesBefore = rig.Count("initialise");

  rig.HideGame(true);
  rig.Run(20);
  EXPECT_EQ(rig.Count("initialise"), initialisesBefore) << "scheduled reloads wait on game time";
  rig.HideGame(false);
  // The first reload has 3.5 s left and the second the full 5 s, so both fall due within this run.
  rig.Run(5);
  EXPECT_EQ(rig.Count("initialise"), initialisesBefore + 2) << "two shows, two reloads";
  rig.Run(1.25);
  EXPECT_TRUE(rig.manager->adsManager->RVAdUnitReady());
}
