/*
 * Counts a run's catches, misses and streaks, and turns the timing offsets into a mean, a spread
 * and, when the mean is far enough off, a calibration hint.
 */
#include "game/level/RunFigures.h"

#include <cmath>

double HitTiming::MeanMs() const {
  if (offsetsMs_.empty()) return 0;
  double sum = 0;
  for (float offset : offsetsMs_) sum += offset;
  return sum / static_cast<double>(offsetsMs_.size());
}

double HitTiming::SpreadMs() const {
  if (offsetsMs_.empty()) return 0;
  const double mean = MeanMs();
  double squares = 0;
  for (float offset : offsetsMs_) squares += (offset - mean) * (offset - mean);
  // Offsets of 10 and 30 ms have mean 20 and squares summing to 200; halved and rooted, the spread
  // is 10.
  return std::sqrt(squares / static_cast<double>(offsetsMs_.size()));
}

void RunFigures::Caught(bool perfectCatch) {
  ++(perfectCatch ? perfect : plain);
  ++streak;
  if (streak > longestStreak) longestStreak = streak;
}

void RunFigures::Missed() {
  ++misses;
  streak = 0;
}

std::optional<std::string> CalibrationHint(const HitTiming& timing) {
  const double mean = timing.MeanMs();
  if (timing.Count() < kCalibrationHintCatches || std::fabs(mean) < kCalibrationHintMeanMs) return std::nullopt;
  const long shown = std::lround(std::fabs(mean));
  // The sign alone picks the word, as a mean of 0 has already returned above.
  return "you catch " + std::to_string(shown) + " ms " + (mean > 0 ? "late" : "early") +
         " on average: calibrate?";
}
