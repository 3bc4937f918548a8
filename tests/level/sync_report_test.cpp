// The sync report's figures from its per-frame samples: the spread of |road - heard| and the runs of
// frames past the tolerance.
#include <gtest/gtest.h>

#include "game/level/SyncReport.h"

namespace {

TEST(SyncReport, FiguresSpreadAndExcursionsFromTheSamples) {
  SyncReport report;
  // 100 frames 10 ms apart; the road leads by 1 ms, except frames 40 to 42, where it trails by 20 ms.
  for (int i = 0; i < 100; ++i) {
    const double lead = i >= 40 && i <= 42 ? -0.020 : 0.001;
    report.Record(i, i * 0.010, 10 + lead, 10);
  }
  const SyncFigures f = report.Figures(0.005);
  EXPECT_EQ(f.frames, 100);
  EXPECT_NEAR(f.mean, (97 * 0.001 + 3 * 0.020) / 100, 1e-12);
  EXPECT_NEAR(f.meanSigned, (97 * 0.001 - 3 * 0.020) / 100, 1e-12);
  EXPECT_NEAR(f.p99, 0.020, 1e-12) << "the 99th of 100 values by rank";
  EXPECT_NEAR(f.max, 0.020, 1e-12);
  EXPECT_EQ(f.excursions, 1);
  EXPECT_NEAR(f.longestExcursion, 0.030, 1e-12) << "from frame 40 to frame 43, back within the tolerance";
  EXPECT_EQ(SyncReport().Figures().frames, 0);
}

// A frame shown later than expected meets later sound: the measured figures take that off, and
// leave out the frames whose showing was never reported.
TEST(SyncReport, MeasuredFiguresUseTheMomentEachFrameWasShown) {
  SyncReport report;
  for (int i = 0; i < 10; ++i) report.Record(i, i * 0.016, 5.0, 5.0);
  for (int i = 0; i < 9; ++i) report.Shown(i, i == 4 ? 0.030 : 0.002, 100 + i * 0.016);
  report.Shown(42, 1.0, 0);  // not a recorded frame: ignored
  const SyncFigures expected = report.Figures();
  EXPECT_EQ(expected.frames, 10);
  EXPECT_NEAR(expected.max, 0, 1e-12);
  const SyncFigures shown = report.Figures(0.005, true);
  EXPECT_EQ(shown.frames, 9);
  EXPECT_NEAR(shown.max, 0.030, 1e-12);
  EXPECT_NEAR(shown.meanSigned, -(8 * 0.002 + 0.030) / 9, 1e-12) << "the picture trails the sound it meets";
  EXPECT_EQ(shown.excursions, 1);
}

}  // namespace
