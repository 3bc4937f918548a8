/*
 * Checks which calls TenjinManager lets through to the attribution service and what it logs when
 * it holds one back. The optional key given at construction is the first gate, and a purchase also
 * needs a signature. Results are read from the service's record file, its instance count and the
 * captured error log.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/services/TenjinManager.h"
#include "sdk/attribution/AttributionService.h"
#include "services/ServicesTestKit.h"

namespace {
// The last test searches the raw records for this text, so it has to be too distinctive to turn up
// there by chance.
constexpr const char* kKey = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";

// The record file is set in the constructor, before a test can build a manager on the service, so
// even the first connect is recorded.
struct AttributionRig {
  services_test::TempFolder data;
  engine::World world;
  sdk::AttributionService& service = world.Service<sdk::AttributionService>();
  AttributionRig() { service.RecordTo(data.Path() / "attribution.jsonl"); }
  std::vector<nlohmann::json> Records(const std::string& kind) const {
    return services_test::RecordsOf(data.Path() / "attribution.jsonl", kind);
  }
  size_t RecordCount() const { return services_test::ReadJsonLines(data.Path() / "attribution.jsonl").size(); }
};

// Fixes everything but the signature, so a difference between two purchases can only come from
// that argument.
void Purchase(Tavrel::TenjinManager& tenjin, std::optional<std::string> signature) {
  tenjin.TrackPurchase("gold_pack", "EUR", 2, 0.99, "receipt-data", "txn-1", signature);
}
}  // namespace

TEST(AttributionManager, WithoutAKeyOnlySendEventSpeaks) {
  AttributionRig rig;
  Tavrel::TenjinManager tenjin(rig.service, std::nullopt);
  engine::LogCapture capture;
  tenjin.ConnectTenjin();
  tenjin.GrantGDPR();
  Purchase(tenjin, std::nullopt);
  // This check has to come before SendEvent, the one call here that logs without a key.
  EXPECT_EQ(capture.Entries().size(), 0u) << "connect, opt-in and purchase do nothing without a key";
  tenjin.SendEvent("level_done");
  EXPECT_EQ(capture.Texts(engine::LogChannel::Error),
            std::vector<std::string>{"TavrelLog : Tenjin API Key : (null), Can't send event"});
  // Without a key the manager does not even ask the service for an instance, so there is nothing
  // to connect or record.
  EXPECT_EQ(rig.service.InstanceCount(), 0);
  EXPECT_EQ(rig.RecordCount(), 0u);
}

TEST(AttributionManager, AnEmptyKeyIsASetKey) {
  AttributionRig rig;
  // An optional holding an empty string still has a value. Only nullopt counts as no key, so
  // connect and event both go through.
  Tavrel::TenjinManager tenjin(rig.service, std::string());
  engine::LogCapture capture;
  tenjin.ConnectTenjin();
  tenjin.SendEvent("level_done");
  EXPECT_EQ(capture.Count(engine::LogChannel::Error), 0);
  EXPECT_EQ(rig.Records("connect").size(), 1u);
  EXPECT_EQ(rig.Records("event").size(), 1u);
}

TEST(AttributionManager, APurchaseWithoutSignatureIsDroppedWithItsMessage) {
  AttributionRig rig;
  Tavrel::TenjinManager tenjin(rig.service, std::string(kKey));
  engine::LogCapture capture;
  // The key is set, so this purchase passes the first gate and stops at the missing signature.
  Purchase(tenjin, std::nullopt);
  EXPECT_EQ(capture.Texts(engine::LogChannel::Error),
            std::vector<std::string>{"TavrelLog : Signature missing to track Android purchase"});
  EXPECT_TRUE(rig.Records("transaction").empty());

  Purchase(tenjin, "signature-data");
  const auto transactions = rig.Records("transaction");
  ASSERT_EQ(transactions.size(), 1u);
  EXPECT_EQ(transactions[0]["productId"], "gold_pack");
  EXPECT_EQ(transactions[0]["currencyCode"], "EUR");
  EXPECT_EQ(transactions[0]["quantity"], 2);
  EXPECT_DOUBLE_EQ(transactions[0]["unitPrice"].get<double>(), 0.99);
  // Purchase passes "txn-1", yet the record holds null. The key must still be present, because the
  // const operator[] used here does not allow a missing one.
  EXPECT_EQ(transactions[0]["transactionId"], nullptr) << "the transaction id is not passed on";
  EXPECT_EQ(transactions[0]["receipt"], "receipt-data");
  EXPECT_EQ(transactions[0]["signature"], "signature-data");
}

TEST(AttributionManager, OneInstancePerKeyAndSetApiKeyReconnects) {
  AttributionRig rig;
  Tavrel::TenjinManager tenjin(rig.service, std::string(kKey));
  tenjin.ConnectTenjin();
  tenjin.SendEvent("with_value", "7");
  tenjin.SendEvent("plain");
  tenjin.GrantGDPR();
  // Connect, two events and the opt-in all used the same key, so they share one instance.
  EXPECT_EQ(rig.service.InstanceCount(), 1);
  EXPECT_TRUE(rig.service.GetInstance(kKey).OptedIn());

  // A different key brings a second instance, and SetApiKey connects it by itself: the second
  // connect record appears without another ConnectTenjin.
  tenjin.SetApiKey("ZYXWVUTSRQPONMLKJIHGFEDCBA543210");
  EXPECT_EQ(rig.service.InstanceCount(), 2);
  const auto connects = rig.Records("connect");
  ASSERT_EQ(connects.size(), 2u);
  EXPECT_EQ(connects[1]["instance"], 2);
  const auto events = rig.Records("event");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["value"], "7");
  EXPECT_EQ(events[1]["value"], nullptr);
  // Searches the whole file as text, so the key would be found in whatever field it was written.
  EXPECT_EQ(services_test::ReadText(rig.data.Path() / "attribution.jsonl").find(kKey), std::string::npos)
      << "records never hold the key";
}
