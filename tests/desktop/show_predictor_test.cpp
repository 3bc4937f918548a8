/*
 * Feeds made-up frames to a ShowPredictor and checks the lead it proposes and its error figures.
 * Each call to Shown gives a frame's start, the lead it was aimed with and the moment it appeared;
 * Lead then answers for the next frame.
 */
#include <gtest/gtest.h>

#include "platform/gl/ShowPredictor.h"

namespace {

TEST(ShowPredictor, ExpectsTheMedianOfRecentFramesSoOneStallDoesNotMoveIt) {
  desktop::ShowPredictor predictor;
  EXPECT_DOUBLE_EQ(predictor.Lead(), 0) << "nothing known yet: the frame's start";
  double start = 0;
  for (int i = 0; i < 20; ++i, start += 0.05) predictor.Shown(start, predictor.Lead(), start + 0.030);
  EXPECT_NEAR(predictor.Lead(), 0.030, 1e-12);
  predictor.Shown(start, predictor.Lead(), start + 1.0);  // a one-second stall
  EXPECT_NEAR(predictor.Lead(), 0.030, 1e-12);
  // Aimed 0.030 s ahead but shown after 1.0 s: off by 0.970.
  EXPECT_NEAR(predictor.LastError(), 0.970, 1e-9);
}

TEST(ShowPredictor, FollowsAChangeOfLoadAndStaysWithinItsBound) {
  desktop::ShowPredictor predictor(0.05);
  double start = 0;
  // Each loop runs kHistory frames, enough to push out all the earlier ones.
  for (int i = 0; i < desktop::ShowPredictor::kHistory; ++i, start += 0.1) predictor.Shown(start, 0, start + 0.004);
  for (int i = 0; i < desktop::ShowPredictor::kHistory; ++i, start += 0.1) predictor.Shown(start, 0, start + 0.025);
  EXPECT_NEAR(predictor.Lead(), 0.025, 1e-12) << "the history holds only the loaded frames now";
  for (int i = 0; i < desktop::ShowPredictor::kHistory; ++i, start += 0.1) predictor.Shown(start, 0, start + 0.2);
  EXPECT_DOUBLE_EQ(predictor.Lead(), 0.05) << "never aimed further ahead than the bound";
}

TEST(ShowPredictor, FiguresSayHowFarTheExpectedMomentsWereFromTheShownOnes) {
  desktop::ShowPredictor predictor;
  for (int i = 0; i < 99; ++i) predictor.Shown(i, 0.010, i + 0.012);
  predictor.Shown(100, 0.010, 100.110);
  const desktop::ShowFigures f = predictor.Figures();
  EXPECT_EQ(f.frames, 100);
  // One outlier in a hundred must not reach the 99th percentile, though it sets the maximum: 0.110
  // - 0.010 = 0.100.
  EXPECT_NEAR(f.p99, 0.002, 1e-6);
  EXPECT_NEAR(f.max, 0.100, 1e-6);
  EXPECT_NEAR(f.mean, (99 * 0.002 + 0.100) / 100, 1e-6);
}

}  // namespace
