/*
 * Drives the analytics service directly and checks it through the JSON-lines file it writes, which
 * each test reads back from a scratch folder. Both tests name the record file before the first
 * Init, because the initialisation attempt is itself recorded and later indexes count from it.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "sdk/analytics/AnalyticsService.h"
#include "services/ServicesTestKit.h"

TEST(AnalyticsService, InitialisationCanBeSetToFailAndCompletionIsCalledEitherWay) {
  services_test::TempFolder data;
  engine::World world;
  auto& service = world.Service<sdk::AnalyticsService>();
  service.RecordTo(data.Path() / "analytics.jsonl");
  service.Settings().failInitialisation = true;
  int completions = 0;
  // The completion callback reports that the attempt is over, not that it worked, so success has
  // to be read from IsInitialized.
  service.Init([&] { ++completions; }, nullptr);
  EXPECT_FALSE(service.IsInitialized());
  service.Settings().failInitialisation = false;
  service.Init([&] { ++completions; }, nullptr);
  EXPECT_TRUE(service.IsInitialized());
  EXPECT_EQ(completions, 2);
  const auto inits = services_test::RecordsOf(data.Path() / "analytics.jsonl", "initialise");
  ASSERT_EQ(inits.size(), 2u);
  EXPECT_EQ(inits[0]["result"], "failed");
  EXPECT_EQ(inits[1]["result"], "ok");
}

TEST(AnalyticsService, RecordsEventsWithTheirParametersOneLineEachWhateverTheText) {
  services_test::TempFolder data;
  engine::World world;
  auto& service = world.Service<sdk::AnalyticsService>();
  service.RecordTo(data.Path() / "analytics.jsonl");
  service.Init(nullptr, nullptr);
  const sdk::EventParameters parameters{{"score", 120}, {"song", "Night \"Drive\"\n"}};
  service.LogAppEvent("finish_Night Drive", std::nullopt, &parameters);
  // 0xC3 opens a two-byte sequence, but 0x28 is a plain "(" and cannot continue it.
  service.LogAppEvent("unlock_\xC3\x28", 2.5f, nullptr);  // not valid UTF-8: still recorded
  service.ActivateApp();
  const auto records = services_test::ReadJsonLines(data.Path() / "analytics.jsonl");
  // Index 0 is the initialisation, 1 and 2 are the two app events, and 3 is the activation.
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[1]["name"], "finish_Night Drive");
  EXPECT_EQ(records[1]["parameters"]["song"], "Night \"Drive\"\n");
  EXPECT_EQ(records[1]["parameters"]["score"], 120);
  EXPECT_EQ(records[2]["record"], "app_event");
  EXPECT_FLOAT_EQ(records[2]["valueToSum"].get<float>(), 2.5f);
  EXPECT_EQ(records[3]["record"], "activate_app");
}
