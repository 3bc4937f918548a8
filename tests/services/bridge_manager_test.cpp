/*
 * Tests TavrelManager as the single bridge object of a world: creating its modules, surviving
 * scene loads, removing later copies and routing ad events to callbacks. BridgeWorld installs the
 * services on a scratch folder with a fixed environment. A test then adds the manager and lets its
 * creation run, through FlushAwake or a scene load, before looking at the modules. What reached
 * the services is read from their record files, and what was reported from the captured log.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/services/BridgeSetup.h"
#include "game/services/TavrelManager.h"
#include "services/RecordingModule.h"
#include "services/ServicesTestKit.h"

using Tavrel::TavrelManager;

namespace {
// With a complete holder the integration report is the same two lines whatever the state of the
// source tree.
const std::filesystem::path kCompleteHolder = std::filesystem::path(VELMORA_TEST_FIXTURES) / "services/holder-complete";
constexpr const char* kAttributionKey = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";

// Loads a scene from its first Update, as a menu or HUD button would.
struct SceneSwitch : engine::ComponentOf<SceneSwitch> {
  // A negative value means no load is wanted; scene numbers start at 0.
  int target = -1;
  void Update() override {
    if (target < 0) return;
    GetWorld().LoadScene(target);
    // Cleared so that a further Update does not ask for the same load again.
    target = -1;
  }
};

// quiet is declared first so that it is already capturing when the constructor body installs the
// services, and it is released last.
struct BridgeWorld {
  engine::LogCapture quiet;  // keeps the set-up's lines off the test output
  services_test::TempFolder data;
  engine::World world;
  explicit BridgeWorld(std::map<std::string, std::string> environment = {}) {
    Tavrel::InstallServices(world, {data.Path(), {kCompleteHolder}, services_test::FixedEnvironment(environment)});
  }
  std::vector<nlohmann::json> Records(const std::string& file, const std::string& kind) const {
    return services_test::RecordsOf(data.Path() / Tavrel::kServiceRecordsFolder / file, kind);
  }
  // Objects already marked for destruction can still be in the list, so they are skipped, as are
  // empty slots. A copy that has given itself up therefore does not count.
  int ObjectsNamed(std::string_view name) const {
    int n = 0;
    for (const auto& o : world.Objects())
      if (o && !o->IsDestroyPending() && o->Name() == name) ++n;
    return n;
  }
};
}  // namespace

TEST(BridgeManager, CreatesItsModulesAndConnectsAttributionOnce) {
  BridgeWorld rig(std::map<std::string, std::string>{{Tavrel::kAttributionKeyVariable, kAttributionKey}});
  TavrelManager& manager = TavrelManager::AddToScene(rig.world);
  // AddToScene alone does not finish the manager. The instance and its modules are there to check
  // once the waiting Awake calls have run.
  rig.world.FlushAwake();
  ASSERT_EQ(TavrelManager::Instance(), &manager);
  ASSERT_NE(manager.fbManager, nullptr);
  ASSERT_NE(manager.adsManager, nullptr);
  ASSERT_NE(manager.tenjinManager, nullptr);
  ASSERT_NE(manager.analyticsManager, nullptr);
  // The analytics manager must share the FBAManager that the bridge owns, since a second one would
  // keep separate event queues.
  EXPECT_EQ(manager.analyticsManager->fbaManager, manager.fbManager.get());
  EXPECT_EQ(manager.adsManager->rewardedVideoCallbacks, nullptr);
  EXPECT_EQ(rig.Records("attribution.jsonl", "connect").size(), 1u);
  EXPECT_TRUE(rig.Records("ads.jsonl", "initialise").empty()) << "the ad network is started by the menu, not here";
  EXPECT_TRUE(rig.Records("analytics.jsonl", "initialise").empty());
}

TEST(BridgeManager, WithoutAttributionKeyNothingConnects) {
  BridgeWorld rig;
  TavrelManager::AddToScene(rig.world);
  rig.world.FlushAwake();
  EXPECT_TRUE(rig.Records("attribution.jsonl", "connect").empty());
}

TEST(BridgeManager, SurvivesSceneLoadsAndALaterCopyDestroysItselfBeforeDoingAnything) {
  BridgeWorld rig;
  rig.world.RegisterScene(0, [](engine::World& w) {
    TavrelManager::AddToScene(w);
    w.CreateObject("Menu");
  });
  rig.world.RegisterScene(1, [](engine::World& w) { w.CreateObject("Level"); });
  rig.world.LoadScene(0);
  TavrelManager* first = TavrelManager::Instance();
  ASSERT_NE(first, nullptr);
  // Keeps the address so that the end of the test can tell the original modules from rebuilt ones.
  const Tavrel::FBAManager* firstModules = first->fbManager.get();
  // Nothing has initialised analytics, so this event stays queued and marks the first manager's
  // state across both scene loads.
  first->analyticsManager->TrackEvent("queued_before_ready");

  rig.world.LoadScene(1);
  rig.world.Frame(0.1);
  EXPECT_EQ(TavrelManager::Instance(), first);
  EXPECT_EQ(rig.world.Find("Level") != nullptr, true);
  EXPECT_EQ(rig.world.Find("Tavrel"), &first->Object());

  // Started after the first manager has made its report, so any entry from here on would come from
  // the return to the menu, copy included.
  engine::LogCapture capture;
  // Back to the menu the way the level's HUD does it: asked during a frame, built at its end.
  rig.world.CreateObject("HUD").AddComponent<SceneSwitch>().target = 0;
  rig.world.Frame(0.1);
  EXPECT_EQ(rig.world.Find("Menu") != nullptr, true);
  // A second frame gives the copy the chance to do or log something after the scene was built.
  rig.world.Frame(0.1);
  EXPECT_TRUE(capture.Entries().empty()) << "the copy logs nothing, not even an integration report; first: "
                                         << (capture.Entries().empty() ? "" : capture.Entries()[0].text);
  EXPECT_EQ(TavrelManager::Instance(), first);
  EXPECT_EQ(first->fbManager.get(), firstModules);
  // The same addresses alone would not show that the state was left untouched; the queued event
  // does.
  EXPECT_EQ(first->fbManager->storedEvent, std::vector<std::string>{"queued_before_ready"});
  EXPECT_EQ(rig.ObjectsNamed("Tavrel"), 1);
  EXPECT_EQ(rig.world.Find("Tavrel"), &first->Object());
}

TEST(BridgeManager, TwoManagersInOneSceneKeepTheFirst) {
  BridgeWorld rig;
  rig.world.RegisterScene(0, [](engine::World& w) {
    TavrelManager::AddToScene(w);
    TavrelManager::AddToScene(w);
  });
  engine::LogCapture capture;
  rig.world.LoadScene(0);
  rig.world.Frame(0.1);
  // One report is two lines, so a second manager that got as far as reporting would make four.
  EXPECT_EQ(capture.Texts(engine::LogChannel::Info),
            (std::vector<std::string>{"Bundle fully integrated : True (100%)", "Missing files : \n"}))
      << "one report only";
  EXPECT_EQ(rig.ObjectsNamed("Tavrel"), 1);
  ASSERT_NE(TavrelManager::Instance(), nullptr);
  EXPECT_NE(TavrelManager::Instance()->adsManager, nullptr);
}

// A key matches anywhere in the text, and an event leads to at most one callback. When two keys
// are present the table decides: in "HIDDENREWARDED LOADEDREWARDED" the hidden key stands first,
// but the loaded key is earlier in the table, so only Loaded runs.
TEST(BridgeManager, RoutesAdEventsByTheFirstKeyInTableOrder) {
  struct Case {
    std::string event;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"LOADEDREWARDED", {"Loaded"}},
      {"LOADREWARDEDFAILED", {"FailedToLoad"}},
      {"HIDDENREWARDED", {"Closed"}},
      {"REWARDAPPROVED", {"RewardUser"}},
      {"prefix-LOADREWARDEDFAILED|code=204", {"FailedToLoad"}},
      {"REWARDAPPROVED and HIDDENREWARDED", {"Closed"}},  // table order, not position in the text
      {"HIDDENREWARDED LOADEDREWARDED", {"Loaded"}},
      {"DISPLAYEDREWARDED", {}},
      {"loadedrewarded", {}},  // case matters
      {"", {}},
  };
  BridgeWorld rig;
  TavrelManager& manager = TavrelManager::AddToScene(rig.world);
  rig.world.FlushAwake();
  services_test::RecordingModule module;
  manager.adsManager->rewardedVideoCallbacks = &module;
  for (const Case& c : cases) {
    // One module serves all the cases, so calls left from the previous case would spoil the
    // comparison, above all where none is expected.
    module.calls.clear();
    manager.onAppLovinEventReceived(c.event);
    EXPECT_EQ(module.calls, c.calls) << "event \"" << c.event << "\"";
  }
}

TEST(BridgeManager, EventsWithoutCallbacksAreDroppedSilently) {
  BridgeWorld rig;
  TavrelManager& manager = TavrelManager::AddToScene(rig.world);
  rig.world.FlushAwake();
  // Opened after creation, so the integration report is not counted. The callbacks pointer is
  // still null here, as it is after every creation.
  engine::LogCapture capture;
  for (const char* event : {"LOADEDREWARDED", "LOADREWARDEDFAILED", "HIDDENREWARDED", "REWARDAPPROVED", "other"})
    manager.onAppLovinEventReceived(event);
  EXPECT_TRUE(capture.Entries().empty());
}
