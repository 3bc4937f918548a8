// The figures a result screen teaches: catches, misses and streaks as a run goes, the hit timing's
// mean, spread and unstable rate, the calibration hint's threshold and the chart's columns.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/level/ResultLesson.h"
#include "game/level/RunFigures.h"

namespace {

HitTiming TimingOf(const std::vector<double>& offsets) {
  HitTiming timing;
  for (double offset : offsets) timing.Add(offset);
  return timing;
}

// A plain catch lengthens the streak just as a perfect one does, and a miss resets it. The catches
// between the two misses are perfect, plain, perfect, perfect, plain, which gives the longest
// streak of 5. The single catch after the second miss leaves the current streak at 1.
TEST(RunFigures, CountsCatchesMissesAndTheLongestStreak) {
  RunFigures figures;
  for (bool perfect : {true, true, false}) figures.Caught(perfect);
  figures.Missed();
  for (bool perfect : {true, false, true, true, false}) figures.Caught(perfect);
  figures.Missed();
  figures.Caught(true);
  EXPECT_EQ(figures.perfect, 6);
  EXPECT_EQ(figures.plain, 3);
  EXPECT_EQ(figures.misses, 2);
  EXPECT_EQ(figures.longestStreak, 5);
  EXPECT_EQ(figures.streak, 1);
}

// The offsets lie 15, 5, 5 and 15 ms from their mean of 25, so the squares sum to 500, and
// dividing by all four catches gives 125. The unstable rate is ten times the spread. With no
// catches both figures are 0 instead of a division by zero.
TEST(HitTiming, MeanSpreadAndUnstableRate) {
  const HitTiming timing = TimingOf({10, 20, 30, 40});
  EXPECT_DOUBLE_EQ(timing.MeanMs(), 25);
  EXPECT_NEAR(timing.SpreadMs(), 11.1803, 1e-4);  // over all catches: sqrt(125)
  EXPECT_NEAR(timing.UnstableRate(), 111.803, 1e-3);
  EXPECT_EQ(HitTiming().MeanMs(), 0);
  EXPECT_EQ(HitTiming().UnstableRate(), 0);
  EXPECT_EQ(TimingOf({-7, -7, -7}).UnstableRate(), 0);
}

struct HintCase {
  const char* name;
  int catches;
  double offsetMs;
  std::optional<std::string> hint;
};

class CalibrationHintAt : public ::testing::TestWithParam<HintCase> {};

TEST_P(CalibrationHintAt, NeedsEnoughCatchesAndAMeanFarEnoughOff) {
  const HintCase& c = GetParam();
  // The parentheses matter: they build a list of that many equal offsets, so the mean is the
  // offset itself, while braces would ask for a list of two values.
  EXPECT_EQ(CalibrationHint(TimingOf(std::vector<double>(c.catches, c.offsetMs))), c.hint);
}

// Both thresholds are inclusive, and the mean is compared before rounding: 9.9 ms would print as
// 10 but gives no hint. The sign of the mean only picks late or early, and the text shows its size
// in whole milliseconds.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalibrationHintAt,
    ::testing::Values(HintCase{"Late", 20, 23, "you catch 23 ms late on average: calibrate?"},
                      HintCase{"Early", 20, -31.4, "you catch 31 ms early on average: calibrate?"},
                      HintCase{"AtTheThreshold", kCalibrationHintCatches, kCalibrationHintMeanMs,
                               "you catch 10 ms late on average: calibrate?"},
                      HintCase{"JustInside", 40, 9.9, std::nullopt},
                      HintCase{"TooFewCatches", kCalibrationHintCatches - 1, 50, std::nullopt},
                      HintCase{"NoCatches", 0, 0, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ResultLesson, ChartColumnsSpanTheRangeAndKeepWhatLiesBeyondAtTheEnds) {
  const HitTiming timing = TimingOf({-200, -50, -1, 0, 1, 49.9, 50, 300});
  // Four columns over -50..50 ms: [-50,-25) [-25,0) [0,25) [25,50]; beyond goes to the end columns.
  EXPECT_EQ(ResultLesson::Columns(timing, 4, 50), (std::vector<int>{2, 1, 2, 3}));
  // The offsets 20 and 26 lie 3 ms either side of 23, hence a rate of 30.
  EXPECT_EQ(ResultLesson::TimingLine(TimingOf({20, 26})), "mean 23 ms late  \xC2\xB7  unstable rate 30");
  EXPECT_EQ(ResultLesson::TimingLine(TimingOf({-4, -4})), "mean 4 ms early  \xC2\xB7  unstable rate 0");
}

}  // namespace
