/*
 * Runs rewarded videos from request to reload on simulated game time, with the ad network, the
 * bridge and the analytics service in one world. AdsRig sets up the services and drives
 * quarter-second frames; the ads record file shows how often videos were requested. Hiding the
 * game goes through the analytics service, whose callback sets the time scale to 0, so waits
 * counted in game time must stand still until the game is shown again.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/services/Ads.h"
#include "game/services/BridgeSetup.h"
#include "game/services/TavrelManager.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/analytics/AnalyticsService.h"
#include "services/RecordingModule.h"
#include "services/ServicesTestKit.h"

using Tavrel::TavrelManager;

namespace {
const std::string kAdKey(86, 'k');

// A menu's stand-in: follows the rewarded-video protocol and reloads 5 s after each show.
struct RewardedCaller : engine::ComponentOf<RewardedCaller> {
  int rewards = 0;
  void Press() {
    auto& ads = *TavrelManager::Instance()->adsManager;
    if (!ads.RVAdUnitReady()) return;
    ads.ShowRewardedVideo();
    // Counted as soon as the show is asked for, without waiting for a callback.
    ++rewards;
    // The call is looked up by name in the table from Calls, so this text must match the entry
    // there. Pressing twice schedules two separate reloads.
    Invoke("ReloadAd", 5);
  }
  void ReloadAd() {
    TavrelManager::Instance()->adsManager->InitializeAds();
    TavrelManager::Instance()->adsManager->RequestRewardedVideo();
  }
  const engine::CallTable& Calls() const override {
    static const auto table = engine::CallTable::Of<RewardedCaller>({{"ReloadAd", &RewardedCaller::ReloadAd}});
    return table;
  }
};

struct AdsRig {
  engine::LogCapture quiet;  // keeps the set-up's lines off the test output
  services_test::TempFolder data;
  engine::World world;
  TavrelManager* manager = nullptr;
  sdk::AdNetwork& network = world.Service<sdk::AdNetwork>();

  explicit AdsRig(bool loadsFail = false) {
    Tavrel::InstallServices(world, {data.Path(), {}, services_test::FixedEnvironment({{Tavrel::kAdSdkKeyVariable, kAdKey}})});
    // Set before InitializeAds and before any request, so the first load already uses these
    // timings. A load takes 1 s, which is why the tests run 1.25 s before expecting a video.
    network.Configure({.loadDelaySeconds = 1.0, .showSeconds = 5.0f, .failLoads = loadsFail});
    manager = &TavrelManager::AddToScene(world);
    world.FlushAwake();
    manager->adsManager->InitializeAds();
    // Without this call HideGame would have no callback to reach and game time would keep running.
    manager->analyticsManager->RefreshActivation();  // gives the analytics service its hide callback
  }
  // Frames of a quarter second: exact in binary, so game time adds up without drift.
  void Run(double seconds) {
    // Adding 0.5 rounds to the nearest whole frame: 4.75 s gives 19.5, cut to 19 frames, and 1.25
    // s gives 5.
    for (int i = 0; i < static_cast<int>(seconds * 4 + 0.5); ++i) world.Frame(0.25);
  }
  size_t Count(const std::string& kind) const {
    return services_test::RecordsOf(data.Path() / Tavrel::kServiceRecordsFolder / "ads.jsonl", kind).size();
  }
  void HideGame(bool hidden) { world.Service<sdk::AnalyticsService>().ReportGameShown(!hidden); }
};
}  // namespace

TEST(AdsRoutine, TestsEveryFiveSecondsOfGameTimeAndStandsStillWhileTheGameIsHidden) {
  AdsRig rig(/*loadsFail=*/true);  // never ready, so every test requests a video
  rig.world.CreateObject("Ads").AddComponent<Ads>();
  rig.Run(4.75);
  EXPECT_EQ(rig.Count("load_rewarded"), 0u) << "the first test comes 5 s after the first frame";
  // The first frame ends at 0.25 s, so the first test is due at 5.25 s. The earlier run stopped at
  // 4.75 s, and these two frames reach it.
  rig.Run(0.5);
  EXPECT_EQ(rig.Count("load_rewarded"), 1u);
  rig.Run(5);
  EXPECT_EQ(rig.Count("load_rewarded"), 2u);

  rig.HideGame(true);
  EXPECT_EQ(rig.world.time().timeScale, 0.0f);
  // The frames still run, 120 of them, but with a time scale of 0 they add nothing to the
  // five-second wait.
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
  // Twelve seconds cover the tests at 5.25 s and 10.25 s. Both find a video ready, so the count
  // stays at the one request made above.
  rig.Run(12);
  EXPECT_TRUE(rig.network.IsRewardedVideoReady());
  EXPECT_EQ(rig.Count("load_rewarded"), 1u) << "only the first request";
}

TEST(RewardedProtocol, RewardAtOnceEventsByListenerNameAndDelayedReloadsThatFreezeWithGameTime) {
  AdsRig rig;
  services_test::RecordingModule module;
  rig.manager->adsManager->rewardedVideoCallbacks = &module;
  auto& caller = rig.world.CreateObject("Menu").AddComponent<RewardedCaller>();

  caller.Press();
  EXPECT_EQ(caller.rewards, 0) << "nothing ready: nothing happens";

  rig.manager->adsManager->RequestRewardedVideo();
  rig.Run(1.25);
  ASSERT_TRUE(rig.manager->adsManager->RVAdUnitReady());
  EXPECT_EQ(module.calls, std::vector<std::string>{"Loaded"}) << "delivered to the object named \"Tavrel\"";

  module.calls.clear();
  caller.Press();
  EXPECT_EQ(caller.rewards, 1) << "the reward does not wait for the video";
  // A single frame brings both events, although showSeconds is 5.
  rig.Run(0.25);
  EXPECT_EQ(module.calls, (std::vector<std::string>{"RewardUser", "Closed"}));

  // Show a second video within 5 s: each show schedules its own reload.
  rig.manager->adsManager->RequestRewardedVideo();
  rig.Run(1.25);
  // This show comes 1.5 s after the first, so the first reload is still 3.5 s away and the new one
  // 5 s away.
  caller.Press();
  EXPECT_EQ(caller.rewards, 2);
  const size_t initialisesBefore = rig.Count("initialise");

  rig.HideGame(true);
  rig.Run(20);
  EXPECT_EQ(rig.Count("initialise"), initialisesBefore) << "scheduled reloads wait on game time";
  rig.HideGame(false);
  // Five seconds of game time cover both remaining waits. Each ReloadAd calls InitializeAds once,
  // which adds two initialise records.
  rig.Run(5);
  EXPECT_EQ(rig.Count("initialise"), initialisesBefore + 2) << "two shows, two reloads";
  // The reloads also requested a video, and this leaves time for the 1 s load to finish.
  rig.Run(1.25);
  EXPECT_TRUE(rig.manager->adsManager->RVAdUnitReady());
}
