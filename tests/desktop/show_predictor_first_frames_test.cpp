// The show-time predictor over a run's first frames, before its history is full: it aims at what
// the frames so far took, never at the empty places of its history, and always within [0, bound].
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gl/ShowPredictor.h"

namespace {

struct Case {
  const char* name;
  std::vector<double> leads;  // start-to-shown seconds of the frames so far
  double expected;
};

TEST(ShowPredictor, TheFirstFramesAimAtTheMedianOfTheFramesSoFar) {
  const std::vector<Case> cases = {
      {"no frame yet", {}, 0},
      {"one frame", {0.020}, 0.020},
      {"two alike", {0.012, 0.012}, 0.012},
      {"three", {0.030, 0.010, 0.020}, 0.020},
      {"three with a stall", {0.018, 0.400, 0.016}, 0.018},
      {"five", {0.011, 0.013, 0.040, 0.012, 0.014}, 0.013},
      {"one early frame (shown before it started)", {-0.005}, 0},
      {"one slow frame, past the bound", {0.080}, 0.05},
      {"fourteen alike", std::vector<double>(14, 0.007), 0.007},
  };
  for (const Case& c : cases) {
    desktop::ShowPredictor predictor(0.05);
    double start = 2.0;
    for (double lead : c.leads) {
      predictor.Shown(start, predictor.Lead(), start + lead);
      start += 0.1;
    }
    EXPECT_NEAR(predictor.Lead(), c.expected, 1e-12) << c.name;
    EXPECT_EQ(predictor.Figures().frames, static_cast<long>(c.leads.size())) << c.name;
  }
}

// Each frame's error is against the lead it was aimed with: the first frame, aimed at its start.
TEST(ShowPredictor, TheFirstFramesErrorsAreAgainstWhatTheyWereAimedAt) {
  desktop::ShowPredictor predictor;
  predictor.Shown(1.0, predictor.Lead(), 1.012);
  EXPECT_NEAR(predictor.LastError(), 0.012, 1e-9) << "aimed at its start, shown 12 ms later";
  predictor.Shown(1.1, predictor.Lead(), 1.115);
  EXPECT_NEAR(predictor.LastError(), 0.003, 1e-9) << "aimed 12 ms ahead, shown 15 ms after its start";
  // Shown sooner than aimed at: the error is how far, never below zero.
  predictor.Shown(1.2, predictor.Lead(), 1.204);
  EXPECT_NEAR(predictor.LastError(), 0.011, 1e-9) << "aimed 15 ms ahead (the later of two), shown after 4 ms";
  const desktop::ShowFigures f = predictor.Figures();
  EXPECT_EQ(f.frames, 3);
  EXPECT_NEAR(f.max, 0.012, 1e-6);
  EXPECT_NEAR(f.mean, (0.012 + 0.003 + 0.011) / 3, 1e-6);
}

}  // namespace
