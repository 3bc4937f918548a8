// The clock the road follows: frame time corrected toward a device's heard position.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/FollowClock.h"
#include "support/SimulatedAudioDevice.h"

using engine::FollowClock;
using testing_support::SimulatedAudioDevice;

namespace {

struct Figures {
  double mean = 0, max = 0;
};

// Runs `seconds` of frames against `device`, the frame times jittering by up to `jitter` around
// 1/fps; measures |clock - true heard| after the first second.
Figures Follow(SimulatedAudioDevice& device, double fps, double seconds, double jitter = 0.002) {
  FollowClock clock;
  clock.Reset(device.ReportedHeardSeconds());
  uint32_t seed = 12345;
  double sum = 0, worst = 0;
  int counted = 0;
  for (double wall = 0; wall < seconds;) {
    seed = seed * 1664525u + 1013904223u;
    const double noise = (static_cast<double>(seed >> 8) / (1u << 24) * 2 - 1) * jitter;
    const double dt = std::max(1.0 / fps + noise, 0.0005);
    wall += dt;
    device.Run(dt);
    clock.Advance(dt, device.ReportedHeardSeconds());
    if (wall > 1.0) {
      const double error = std::fabs(clock.Position() - device.TrueHeardSeconds());
      sum += error;
      worst = std::max(worst, error);
      ++counted;
    }
  }
  return {sum / counted, worst};
}

}  // namespace

TEST(FollowClock, StaysOnADeviceWithItsOwnRateAndLatencyAtEveryFrameRate) {
  struct Case {
    double rate, latency, fps;
  };
  const Case cases[] = {
      {1.0, 0.009, 60},    {1.00032, 0.009, 60},  // a PulseAudio null sink against the wall clock
      {1.035, 0.02, 60},   {0.97, 0.05, 60},      // a dummy driver; a slow device with a long queue
      {1.00032, 0.009, 30}, {1.00032, 0.009, 144}, {1.00032, 0.009, 240}, {1.035, 0.02, 30},
  };
  for (const Case& c : cases) {
    SimulatedAudioDevice device;
    device.rate = c.rate;
    device.latency = c.latency;
    const Figures f = Follow(device, c.fps, 90);
    EXPECT_LT(f.mean, 0.002) << "rate " << c.rate << " fps " << c.fps;
    EXPECT_LT(f.max, 0.005) << "rate " << c.rate << " fps " << c.fps;
  }
}

TEST(FollowClock, NeverRunsBackwardsAndWaitsForAReferenceThatFellBehind) {
  FollowClock clock;
  clock.Reset(10);
  EXPECT_EQ(clock.Advance(1.0 / 60, 9.0), 0) << "far behind: hold";
  EXPECT_EQ(clock.Position(), 10);
  // Slightly behind: the clock slows down but keeps moving forward.
  const double moved = clock.Advance(1.0 / 60, 10.0);
  EXPECT_GT(moved, 0);
  EXPECT_LT(moved, 1.0 / 60);
  // A long frame while the reference stands: never past it by more than the easing allows.
  clock.Reset(5);
  clock.Advance(1.0 / 3, 5.01);
  EXPECT_LE(clock.Position(), 5.01 + 1e-9);
}

TEST(FollowClock, ChasesAReferenceAheadAtTheBoundedRateOnly) {
  FollowClock clock;
  clock.Reset(0);
  const double rate = clock.GetTuning().maxRate;
  for (int i = 0; i < 30; ++i) EXPECT_LE(clock.Advance(1.0 / 60, 1.0), rate / 60 + 1e-12);
  EXPECT_NEAR(clock.Position(), 30 * rate / 60, 1e-9);
  // Without a reference (the sound is not heard yet) it runs on frame time.
  clock.Reset(2);
  EXPECT_DOUBLE_EQ(clock.Advance(0.25, std::nullopt), 0.25);
  EXPECT_EQ(clock.Advance(-1, std::nullopt), 0) << "negative frame time counts as none";
}

TEST(FollowClock, ClosesASmallErrorWithinAFewTenthsOfASecond) {
  FollowClock clock;
  clock.Reset(0.03);  // 30 ms ahead of the sound
  double heard = 0;
  double t = 0;
  while (std::fabs(clock.Position() - heard) > 0.001 && t < 2) {
    t += 1.0 / 60;
    heard += 1.0 / 60;
    clock.Advance(1.0 / 60, heard);
  }
  EXPECT_LT(t, 0.5);
}

// After a jump (the road ahead of music that was held through a stall) the clock closes the gap
// and settles on the sound without swinging past it.
TEST(FollowClock, AJumpIsClosedWithoutSwingingPastTheReference) {
  for (double jump : {0.016, -0.016, 0.06, -0.06}) {
    SCOPED_TRACE(jump);
    FollowClock clock;
    clock.Reset(0);
    double heard = 0;
    for (int frame = 0; frame < 120; ++frame) clock.Advance(1.0 / 60, heard += 1.0 / 60);
    clock.MoveTo(clock.Position() + jump);
    double settled = -1, worstPast = 0;
    for (int frame = 1; frame <= 120; ++frame) {
      clock.Advance(1.0 / 60, heard += 1.0 / 60);
      const double error = clock.Position() - heard;  // same sign as the jump until closed
      if (settled < 0 && std::fabs(error) <= 0.005) settled = frame / 60.0;
      if (error * jump < 0) worstPast = std::max(worstPast, std::fabs(error));
    }
    EXPECT_GE(settled, 0);
    EXPECT_LE(settled, 0.5);
    EXPECT_LT(worstPast, 0.001) << "swung past the reference";
  }
}

// The learnt rate is the reference's rate within 1 +- rateRange: a reference that keeps pulling
// the same way (a small error each frame, inside the learning band) takes it to the bound and no
// further. Reset forgets it; MoveTo keeps it.
TEST(FollowClock, TheLearntRateStaysWithinItsRangeAndOnlyResetForgetsIt) {
  for (const double pull : {0.004, -0.004}) {
    SCOPED_TRACE(pull);
    FollowClock clock;
    clock.Reset(100);
    const double dt = 1.0 / 60;
    for (int frame = 0; frame < 600; ++frame) clock.Advance(dt, clock.Position() + dt * clock.Rate() + pull);
    EXPECT_DOUBLE_EQ(clock.Rate(), pull > 0 ? 1.1 : 0.9);
    clock.MoveTo(50);
    EXPECT_DOUBLE_EQ(clock.Rate(), pull > 0 ? 1.1 : 0.9) << "moved by someone else: the rate is kept";
    clock.Reset(50);
    EXPECT_EQ(clock.Rate(), 1.0);
    EXPECT_DOUBLE_EQ(clock.Advance(0.25, std::nullopt), 0.25);
  }
}
