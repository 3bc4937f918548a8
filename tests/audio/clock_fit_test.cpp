#include "engine/audio/ClockFit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A context clock 80 ms behind the page's, read every 10 ms with a callback's jitter of up to
// +-3 ms (a fixed pattern, so the test is exact).
double Jitter(int i) { return 0.003 * std::sin(i * 2.39996); }

TEST(ClockFit, LineThroughJitteredReadingsIsWithinAFractionOfTheJitter) {
  engine::ClockFit fit;
  EXPECT_FALSE(fit.At(1.0).has_value());
  double worst = 0;
  for (int i = 0; i < 500; ++i) {
    const double fine = 10 + i * 0.01;
    fit.Add(fine, fine - 0.08 + Jitter(i));
    if (i < 100) continue;  // a second of readings first
    for (double ahead : {0.0, 0.005, 0.03})
      worst = std::max(worst, std::fabs(*fit.At(fine + ahead) - (fine + ahead - 0.08)));
  }
  EXPECT_LT(worst, 0.0006);
}

TEST(ClockFit, LearnsASlowClockWithinItsBandAndStartsAgainAfterAJump) {
  engine::ClockFit fit;
  for (int i = 0; i < 300; ++i) fit.Add(i * 0.01, i * 0.01 * 0.9995);  // 500 ppm slow
  EXPECT_NEAR(*fit.At(3.0), 3.0 * 0.9995, 1e-6);
  // A clock 10 % off is no real drift: the slope stays in its band.
  engine::ClockFit clamped;
  for (int i = 0; i < 300; ++i) clamped.Add(i * 0.01, i * 0.01 * 0.9);
  EXPECT_NEAR(*clamped.At(3.0) - *clamped.At(2.0), 0.998, 1e-9);
  // The context restarted 0.5 s back: the fit follows the new readings at once.
  fit.Add(3.0, 2.0);
  EXPECT_EQ(fit.Readings(), 1);
  EXPECT_NEAR(*fit.At(3.1), 2.1, 1e-9);
}

TEST(ClockFit, RepeatedReadingsCountOnceAndOldOnesLeaveTheWindow) {
  engine::ClockFit fit;
  for (int i = 0; i < 5; ++i) fit.Add(1.0, 0.5);
  EXPECT_EQ(fit.Readings(), 1);
  for (int i = 1; i <= 1000; ++i) fit.Add(1.0 + i * 0.01, 0.5 + i * 0.01);
  EXPECT_LE(fit.Readings(), 301);  // three seconds of readings every 10 ms
  EXPECT_NEAR(*fit.At(12.0), 11.5, 1e-9);
}

}  // namespace
