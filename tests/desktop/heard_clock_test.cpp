// The heard position's arithmetic: a device's reading carried to the moment asked for, and a
// PulseAudio timing reply turned into a reading.
#include <gtest/gtest.h>

#include "platform/desktop/HeardClock.h"
#include "platform/desktop/ReconnectPlan.h"

namespace {

using desktop::HeardReading;
namespace heard_clock = desktop::heard_clock;

TEST(HeardClock, AServerTimingReplyIsTheReadIndexLessTheSinkLatency) {
  // 8 bytes a stereo float frame; 88200 bytes read = 11025 frames; 10 ms of sink = 441 frames.
  const HeardReading r = heard_clock::FromServerTiming(88200, 10'000, 8, 44100, 5'000'000'000, true);
  EXPECT_DOUBLE_EQ(r.frame, 11025 - 441);
  EXPECT_DOUBLE_EQ(r.latencyFrames, 441);
  EXPECT_EQ(r.ns, 5'000'000'000);
  EXPECT_TRUE(r.advancing);
  EXPECT_LT(heard_clock::FromServerTiming(0, 10'000, 8, 44100, 1, true).frame, 0) << "nothing heard yet";
}

TEST(HeardClock, AReadingIsCarriedToTheMomentAskedForAndNoFurtherThanWhatWasHanded) {
  HeardReading r;
  r.ns = 1'000'000'000;
  r.frame = 10000;
  r.latencyFrames = 1000;
  struct Case {
    int64_t now, aim;
    double handed, expected;
    const char* what;
  };
  const double ms = 44.1;  // frames per millisecond
  for (const Case& c : {
           Case{1'000'000'000, 1'000'000'000, 20000, 10000, "at the reading"},
           Case{1'010'000'000, 1'010'000'000, 20000, 10000 + 10 * ms, "10 ms later"},
           Case{1'010'000'000, 1'030'000'000, 20000, 10000 + 30 * ms, "aimed 20 ms past now"},
           Case{999'000'000, 999'000'000, 20000, 10000 - 1 * ms, "a reading stamped just after now"},
           Case{1'500'000'000, 1'500'000'000, 11500, 10500, "the device ran out of what it was handed"},
           Case{1'500'000'000, 1'520'000'000, 11500, 10500 + 20 * ms, "and the aim still moves on from there"},
       })
    EXPECT_NEAR(heard_clock::At(r, c.now, c.aim, 44100, c.handed), c.expected, 1e-6) << c.what;
  r.advancing = false;  // corked or run dry: the server's read index stands still
  EXPECT_DOUBLE_EQ(heard_clock::At(r, 1'200'000'000, 1'220'000'000, 44100, 20000), 10000);
}

TEST(ReconnectPlan, TriesAtOnceAfterALossThenBacksOff) {
  desktop::ReconnectPlan plan;
  EXPECT_FALSE(plan.Due(0)) << "the preferred device plays";
  plan.Lost(10, true);
  EXPECT_EQ(plan.Current(), desktop::ReconnectPlan::State::Fallback);
  EXPECT_TRUE(plan.Due(10));
  double now = 10;
  double expected[] = {0.5, 1, 2, 4, 4, 4};
  for (double delay : expected) {
    plan.Failed(now);
    EXPECT_FALSE(plan.Due(now + delay - 0.01));
    EXPECT_TRUE(plan.Due(now + delay));
    now += delay;
  }
  plan.Connected();
  EXPECT_FALSE(plan.Due(now + 100));
  EXPECT_EQ(plan.Failures(), 0);
  plan.Lost(now, false);
  EXPECT_EQ(plan.Current(), desktop::ReconnectPlan::State::Nothing);
}

}  // namespace

namespace {

TEST(HeardClock, TheMedianOfTheLatestReadingsPassesOverOneThatIsOff) {
  using desktop::HeardReading;
  namespace heard_clock = desktop::heard_clock;
  // Five readings 20 ms apart on one clock, the fourth 4 ms (176 frames) late.
  HeardReading r[5];
  for (int i = 0; i < 5; ++i) {
    r[i].ns = 1'000'000'000 + i * 20'000'000;
    r[i].frame = 10000 + i * 882 - (i == 3 ? 176 : 0);
  }
  const int64_t now = 1'090'000'000;  // 10 ms after the last
  const double truth = 10000 + 4 * 882 + 441;
  EXPECT_NEAR(heard_clock::MedianAt(r, 5, now, now, 44100, 1e9), truth, 1e-6);
  EXPECT_NEAR(heard_clock::MedianAt(r + 3, 2, now, now, 44100, 1e9), truth, 1e-6) << "two: the newest";
  EXPECT_NEAR(heard_clock::MedianAt(r + 3, 1, now, now, 44100, 1e9), truth - 176, 1e-6) << "one: itself";
}

}  // namespace
