/*
 * Follows events from the analytics manager through FBAManager to the service's record file.
 * Events tracked before the service is initialised wait in two lists inside FBAManager, and a
 * successful RefreshActivation sends them on, while purchases bypass the lists. The last two tests
 * use the callbacks handed over during activation, through which the service stops and restarts
 * game time.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/FBAManager.h"
#include "sdk/analytics/AnalyticsService.h"
#include "services/ServicesTestKit.h"

using Tavrel::EventParameters;

namespace {
// Declaration order matters: the service comes out of world, fba needs both, and analytics points
// at fba. Destruction runs the other way, so the managers go before the world and the scratch
// folder goes last.
struct AnalyticsRig {
  services_test::TempFolder data;
  engine::World world;
  sdk::AnalyticsService& service = world.Service<sdk::AnalyticsService>();
  Tavrel::FBAManager fba{service, world};
  Tavrel::AnalyticsManager analytics{&fba};

  AnalyticsRig() { service.RecordTo(data.Path() / "analytics.jsonl"); }
  // Reads the file again on each call, so a result shows what had been written up to that moment.
  std::vector<nlohmann::json> Records(const std::string& kind) const {
    return services_test::RecordsOf(data.Path() / "analytics.jsonl", kind);
  }
  std::vector<std::string> SentEventNames() const {
    std::vector<std::string> names;
    for (auto& r : Records("app_event")) names.push_back(r["name"]);
    return names;
  }
};
}  // namespace

TEST(AnalyticsQueues, EventsWaitThroughAFailedInitialisationAndGoOutAfterASuccessfulOne) {
  AnalyticsRig rig;
  rig.service.Settings().failInitialisation = true;
  rig.analytics.TrackEvent("first");
  rig.analytics.TrackEvent("with_params", EventParameters{{"level", 3}, {"mode", "hard"}});
  rig.analytics.TrackEvent("second");

  {
    // The capture covers just this refresh, so the single error expected below must come from the
    // failed initialisation.
    engine::LogCapture capture;
    rig.analytics.RefreshActivation();
    EXPECT_EQ(capture.Texts(engine::LogChannel::Error),
              std::vector<std::string>{"TavrelLog : Failed to initialize the Facebook SDK"});
  }
  // The two lists do not remember how their events were interleaved: "with_params" came between
  // "first" and "second" but is kept apart from them.
  EXPECT_EQ(rig.fba.storedEvent, (std::vector<std::string>{"first", "second"}));
  ASSERT_EQ(rig.fba.storedComplexEvent.size(), 1u);
  EXPECT_TRUE(rig.SentEventNames().empty());
  EXPECT_TRUE(rig.Records("activate_app").empty());

  rig.service.Settings().failInitialisation = false;
  rig.analytics.RefreshActivation();
  // Events without parameters go first, whatever the order they came in.
  EXPECT_EQ(rig.SentEventNames(), (std::vector<std::string>{"first", "second", "with_params"}));
  const auto sent = rig.Records("app_event");
  // The records are const here, and the const operator[] of nlohmann::json needs the key to exist,
  // so an event without parameters must carry an explicit null.
  EXPECT_EQ(sent[0]["parameters"], nullptr);
  EXPECT_EQ(sent[2]["parameters"], (nlohmann::json{{"level", 3}, {"mode", "hard"}}));
  EXPECT_EQ(sent[2]["valueToSum"], nullptr);
  EXPECT_TRUE(rig.fba.storedEvent.empty());
  EXPECT_TRUE(rig.fba.storedComplexEvent.empty());
  EXPECT_EQ(rig.Records("activate_app").size(), 1u) << "the successful initialisation reports an activation";

  // From now on events go straight out, and every refresh reports an activation.
  rig.analytics.TrackEvent("after");
  EXPECT_EQ(rig.SentEventNames().back(), "after");
  EXPECT_TRUE(rig.fba.storedEvent.empty());
  // Once initialised, a refresh adds only an activation: activations go from 1 to 2, while
  // initialisations stay at 2, one failed and one successful.
  rig.analytics.RefreshActivation();
  EXPECT_EQ(rig.Records("activate_app").size(), 2u);
  EXPECT_EQ(rig.Records("initialise").size(), 2u) << "no new initialisation once initialised";
}

TEST(AnalyticsQueues, ReplayingWhileTheServiceIsNotReadyKeepsTheEvents) {
  AnalyticsRig rig;
  rig.analytics.TrackEvent("early");
  rig.analytics.TrackEvent("early_params", EventParameters{{"k", 1}});
  // Asks for the replay directly, with no initialisation attempted. Both lists must keep their
  // entry, since clearing them here would lose the events.
  rig.fba.TrackStoredEvent();
  EXPECT_EQ(rig.fba.storedEvent, std::vector<std::string>{"early"});
  EXPECT_EQ(rig.fba.storedComplexEvent.size(), 1u);
}

TEST(AnalyticsQueues, PurchasesAreNeverQueued) {
  AnalyticsRig rig;
  // No activation has run in this test, so a record appearing at once shows that a purchase does
  // not wait for initialisation.
  rig.analytics.TrackIAP(1.99f, "EUR", "gold_pack");
  const auto purchases = rig.Records("purchase");
  ASSERT_EQ(purchases.size(), 1u);
  EXPECT_FLOAT_EQ(purchases[0]["amount"].get<float>(), 1.99f);
  EXPECT_EQ(purchases[0]["currency"], "EUR");
  EXPECT_EQ(purchases[0]["parameters"], (nlohmann::json{{"mygame_packagename", "gold_pack"}}));
}

TEST(AnalyticsQueues, HideCallbackStopsAndRestartsGameTime) {
  AnalyticsRig rig;
  rig.analytics.RefreshActivation();  // hands the service its callbacks
  rig.service.ReportGameShown(false);
  EXPECT_EQ(rig.world.time().timeScale, 0.0f);
  rig.service.ReportGameShown(true);
  EXPECT_EQ(rig.world.time().timeScale, 1.0f);
}

TEST(AnalyticsQueues, CallbacksKeptByTheServiceDoNothingOnceTheManagerIsGone) {
  services_test::TempFolder data;
  engine::World world;
  auto& service = world.Service<sdk::AnalyticsService>();
  {
    Tavrel::FBAManager fba(service, world);
    // Hands the service callbacks that outlast this block, because the service belongs to the
    // world and fba does not.
    fba.CheckActivation();
  }
  // Hiding the game would normally set the time scale to 0. It stays at 1 because the kept
  // callback no longer acts for a destroyed manager.
  service.ReportGameShown(false);
  EXPECT_EQ(world.time().timeScale, 1.0f);
}
