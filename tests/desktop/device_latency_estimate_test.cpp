#include <gtest/gtest.h>

#include "platform/desktop/DeviceLatencyEstimate.h"

namespace {

using desktop::DeviceLatencyEstimate;
constexpr int kRate = 44100, kBlock = 512;

// A simulated device: it asks for `burst` blocks at once when it starts (filling its buffers),
// then one block each time it has played one at `rate` frames a second, each request served
// `late` seconds after it is due.
DeviceLatencyEstimate Simulate(int burst, double rate, double late = 0, double seconds = 3) {
  DeviceLatencyEstimate estimate(kRate, kBlock);
  int64_t handed = 0;
  for (int b = 0; b < burst; ++b, handed += kBlock) estimate.Request(1.0 + b * 1e-4, handed);
  for (int k = 1; k * kBlock / rate < seconds; ++k, handed += kBlock)
    estimate.Request(1.0 + k * kBlock / rate + (k % 3 == 0 ? late : 0), handed);
  return estimate;
}

TEST(DeviceLatencyEstimate, MeasuresWhatTheDeviceQueuedAtItsStart) {
  struct Case {
    int burst;
    double late;
  };
  for (const Case& c : {Case{1, 0}, Case{2, 0}, Case{3, 0.004}, Case{4, 0.002}}) {
    const DeviceLatencyEstimate e = Simulate(c.burst, kRate, c.late);
    ASSERT_EQ(e.GetState(), DeviceLatencyEstimate::State::Measured) << c.burst << " blocks";
    // A request is made once a block has been played: the blocks of the burst but that one are queued.
    EXPECT_NEAR(e.LatencyFrames(), (c.burst - 1) * kBlock, 2) << c.burst << " blocks, a third of requests " << c.late << " s late";
  }
}

TEST(DeviceLatencyEstimate, OneBlockUntilMeasuredAndWhereTheRateIsFarOff) {
  DeviceLatencyEstimate fresh(kRate, kBlock);
  EXPECT_DOUBLE_EQ(fresh.LatencyFrames(), kBlock);
  EXPECT_EQ(fresh.GetState(), DeviceLatencyEstimate::State::Measuring);
  const DeviceLatencyEstimate dummy = Simulate(3, kRate * 1.035);  // SDL's dummy driver runs fast
  EXPECT_EQ(dummy.GetState(), DeviceLatencyEstimate::State::Assumed);
  EXPECT_DOUBLE_EQ(dummy.LatencyFrames(), kBlock);
  EXPECT_NEAR(dummy.RateError(), 0.035, 0.003);
  const DeviceLatencyEstimate huge = Simulate(40, kRate);  // 0.46 s queued: not a latency to believe
  EXPECT_EQ(huge.GetState(), DeviceLatencyEstimate::State::Assumed);
  EXPECT_DOUBLE_EQ(huge.LatencyFrames(), kBlock);
}

}  // namespace
