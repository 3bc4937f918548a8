// The heard position from an even number of readings: the middle two of them, averaged, so that
// neither an early nor a late one decides it alone.
#include <gtest/gtest.h>

#include "platform/desktop/HeardClock.h"

namespace {

TEST(HeardClockMedian, AnEvenCountTakesTheMeanOfTheMiddleTwo) {
  using desktop::HeardReading;
  namespace heard_clock = desktop::heard_clock;
  struct Case {
    int count;
    double offsets[4];  // frames each reading is off the true clock
    double expected;    // off the true clock, at the moment asked for
  };
  for (const Case& c : {Case{4, {100, -176, 40, 0}, 20}, Case{4, {-30, -10, 50, 90}, 20}, Case{3, {100, -176, 40, 0}, 40}}) {
    HeardReading r[4];
    for (int i = 0; i < 4; ++i) {
      r[i].ns = 2'000'000'000 + i * 20'000'000;
      r[i].frame = 5000 + i * 882 + c.offsets[i];
    }
    const int64_t now = 2'070'000'000;  // 10 ms after the fourth
    const double truth = 5000 + 3 * 882 + 441;
    EXPECT_NEAR(heard_clock::MedianAt(r, c.count, now, now, 44100, 1e9), truth + c.expected, 1e-6) << c.count;
  }
}

}  // namespace
