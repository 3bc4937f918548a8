/*
 * Runs the ad network service inside a world and follows a rewarded video from load to close. The
 * service is given a key, initialised and told the name of a listener object; loads then finish
 * after a delay counted in frames, and outcomes are queued and delivered by object name on a later
 * frame. The tests watch two outputs, the event strings a listener collects and the JSON lines the
 * service writes to disk. A presenter can take over the showing; without one a video ends at once.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "sdk/ads/AdEventListener.h"
#include "sdk/ads/AdEvents.h"
#include "sdk/ads/AdNetwork.h"
#include "services/ServicesTestKit.h"

namespace {
struct Listener : engine::ComponentOf<Listener>, sdk::AdEventListener {
  std::vector<std::string>* events = nullptr;
  // The view is copied into a string, so the list stays valid after the call. The events pointer
  // must be set before anything is delivered, as it is used without a check.
  void ReceiveAdEvent(std::string_view event) override { events->emplace_back(event); }
};

// Holds the video until the test closes it, like a player watching an overlay.
struct HeldPresenter : sdk::AdPresenter {
  float shownFor = 0;
  ClosedCallback close;
  void Show(float durationSeconds, ClosedCallback onClosed) override {
    shownFor = durationSeconds;
    // Keeping the callback and not calling it leaves the video open until the test decides how it
    // ends.
    close = std::move(onClosed);
  }
};

struct NetworkRig {
  // Declared before world so that it is destroyed after it: the folder outlives the network that
  // writes its log there.
  services_test::TempFolder data;
  engine::World world;
  sdk::AdNetwork& network = world.Service<sdk::AdNetwork>();
  std::vector<std::string> events;

  NetworkRig() {
    // Recording starts before any other call to the network, so the log also holds the set-up
    // calls.
    network.RecordTo(data.Path() / "ads.jsonl");
    network.Configure({.loadDelaySeconds = 2.0, .showSeconds = 4.0f, .failLoads = false});
    world.CreateObject("Listener").AddComponent<Listener>().events = &events;
    world.FlushAwake();
  }
  // The order of these calls is also the order of the first three records in the log.
  void Start() {
    network.SetSdkKey(std::string(86, 'k'));
    network.Initialize();
    network.SetListenerName("Listener");
  }
  void Run(int frames) {
    // A step of 0.25 is exact in binary, so eight frames add up to exactly the 2 s load delay with
    // no rounding.
    for (int i = 0; i < frames; ++i) world.Frame(0.25);
  }
  std::vector<nlohmann::json> Records(const std::string& kind) const {
    return services_test::RecordsOf(data.Path() / "ads.jsonl", kind);
  }
};
}  // namespace

TEST(AdNetwork, LoadsAfterItsDelayOnRealTimeEvenWithGameTimeStopped) {
  NetworkRig rig;
  rig.Start();
  // Stopping game time must not stall a load; the delay counts real frame time.
  rig.world.time().timeScale = 0;
  rig.network.LoadRewardedVideo();
  rig.Run(7);
  EXPECT_FALSE(rig.network.IsRewardedVideoReady()) << "1.75 s of a 2 s load";
  EXPECT_TRUE(rig.events.empty());
  // The eighth frame completes the 2 s, and the event arrives within that same frame.
  rig.Run(1);
  EXPECT_TRUE(rig.network.IsRewardedVideoReady());
  EXPECT_EQ(rig.events, std::vector<std::string>{std::string(sdk::AdEvents::RewardedLoaded)});
}

TEST(AdNetwork, ShowingHeadlessEndsAtOnceAndEventsArriveNextFrameByName) {
  NetworkRig rig;
  rig.Start();
  rig.network.LoadRewardedVideo();
  rig.Run(8);
  rig.events.clear();
  rig.network.ShowRewardedVideo();
  EXPECT_TRUE(rig.events.empty()) << "never from inside the call";
  // Readiness is lost as soon as the video is shown, before its events are delivered, so a second
  // show needs a new load.
  EXPECT_FALSE(rig.network.IsRewardedVideoReady()) << "a shown video is used up";
  rig.Run(1);
  // All three events arrive in one frame, with the reward approved before the video is reported
  // hidden.
  EXPECT_EQ(rig.events, (std::vector<std::string>{"DISPLAYEDREWARDED", "REWARDAPPROVED", "HIDDENREWARDED"}));
  rig.events.clear();
  // Nothing is loaded now, so the request fails through an event and not through the call itself.
  rig.network.ShowRewardedVideo();
  rig.Run(1);
  EXPECT_EQ(rig.events, std::vector<std::string>{"DISPLAYFAILEDREWARDED"});
}

TEST(AdNetwork, APresenterClosedEarlyGivesNoApproval) {
  NetworkRig rig;
  HeldPresenter presenter;
  rig.network.SetPresenter(&presenter);
  rig.Start();
  rig.network.LoadRewardedVideo();
  rig.Run(8);
  rig.events.clear();
  rig.network.ShowRewardedVideo();
  // The presenter is handed the configured showSeconds.
  EXPECT_EQ(presenter.shownFor, 4.0f);
  rig.Run(3);
  EXPECT_EQ(rig.events, std::vector<std::string>{"DISPLAYEDREWARDED"}) << "still showing";
  // False reports that the video was not watched to the end, so HIDDENREWARDED follows without
  // REWARDAPPROVED.
  presenter.close(false);
  presenter.close(false);  // a second close is ignored
  rig.Run(1);
  EXPECT_EQ(rig.events, (std::vector<std::string>{"DISPLAYEDREWARDED", "HIDDENREWARDED"}));
}

TEST(AdNetwork, FailedLoadsReachTheListener) {
  NetworkRig rig;
  // Replaces the settings made by the rig's constructor; only failLoads differs.
  rig.network.Configure({.loadDelaySeconds = 2.0, .showSeconds = 4.0f, .failLoads = true});
  rig.network.SetSdkKey(std::string(86, 'k'));
  rig.network.Initialize();
  rig.network.SetListenerName("Listener");
  rig.network.LoadRewardedVideo();
  rig.Run(9);
  EXPECT_FALSE(rig.network.IsRewardedVideoReady());
  EXPECT_EQ(rig.events, std::vector<std::string>{"LOADREWARDEDFAILED"});
}

TEST(AdNetwork, WithoutAKeyServesLocalTestVideosAndSaysSoOnce) {
  NetworkRig rig;
  rig.network.Configure({.loadDelaySeconds = 2.0, .showSeconds = 4.0f, .failLoads = false});
  engine::LogCapture capture;
  // No key has been set at this point. Initialising twice checks that the notice is not repeated.
  rig.network.Initialize();
  rig.network.Initialize();
  rig.network.SetListenerName("Listener");
  rig.network.LoadRewardedVideo();
  rig.Run(9);
  EXPECT_TRUE(rig.network.IsRewardedVideoReady());
  EXPECT_EQ(rig.events, std::vector<std::string>{"LOADEDREWARDED"});
  int mentions = 0;
  // The comparison adds 1 for each matching entry, so this counts entries and not just whether one
  // exists.
  for (const auto& e : capture.Entries()) mentions += e.text.find("no SDK key") != std::string::npos;
  EXPECT_EQ(mentions, 1) << "a developer is told, once";
}

TEST(AdNetwork, EventsForAnAbsentListenerAreRecordedAsUndelivered) {
  NetworkRig rig;
  rig.Start();
  // The new name replaces the old one, so the existing Listener object receives nothing.
  rig.network.SetListenerName("Nobody");
  rig.network.LoadRewardedVideo();
  rig.Run(8);
  const auto delivered = rig.Records("event");
  ASSERT_EQ(delivered.size(), 1u);
  // A missing listener loses the event for the game, but the record keeps the name that was tried.
  EXPECT_EQ(delivered[0]["delivered"], false);
  EXPECT_EQ(delivered[0]["listener"], "Nobody");
  EXPECT_TRUE(rig.events.empty());
}

TEST(AdNetwork, RecordsAreWholeLinesOnDiskWhileTheServiceRuns) {
  NetworkRig rig;
  rig.Start();
  rig.network.LoadRewardedVideo();
  // Read while the network still has the file open: every record is already flushed.
  const auto records = services_test::ReadJsonLines(rig.data.Path() / "ads.jsonl");
  // The four are the key, the initialisation, the listener name and the load. No frame has run, so
  // no event record has been added yet.
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0]["record"], "set_sdk_key");
  EXPECT_EQ(records[0]["keySet"], true);
  EXPECT_EQ(records[1]["record"], "initialise");
  EXPECT_EQ(records[3]["record"], "load_rewarded");
  EXPECT_TRUE(records[3]["time"].is_string());
}

TEST(AdNetwork, ItsDriverSurvivesSceneLoads) {
  NetworkRig rig;
  // The listener made by this scene has no events list, so delivering to it would write through a
  // null pointer. Naming "Nobody" below keeps events away from it.
  rig.world.RegisterScene(1, [](engine::World& w) { w.CreateObject("Listener").AddComponent<Listener>(); });
  rig.Start();
  rig.network.SetListenerName("Nobody");
  // The load request comes after the scene change and still needs its eight frames, so whatever
  // advances it must outlive the old scene's objects.
  rig.world.LoadScene(1);
  rig.network.LoadRewardedVideo();
  rig.Run(8);
  EXPECT_TRUE(rig.network.IsRewardedVideoReady());
}
