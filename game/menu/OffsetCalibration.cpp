/*
 * Matches each tap to the nearest click, keeps one signed offset per beat, and reports the median
 * once enough beats are tapped.
 */
#include "game/menu/OffsetCalibration.h"

#include <algorithm>
#include <cmath>

namespace Orvane::Velmora {

void OffsetCalibration::AddTap(double heardSeconds) {
  const int beat = static_cast<int>(std::lround((heardSeconds - kLeadSeconds) / kBeatSeconds));
  // Only a beat's first accepted tap counts; taps that round to a beat outside the run are
  // dropped.
  if (beat < 0 || beat >= kBeats || tapped_[static_cast<size_t>(beat)]) return;
  const double offset = heardSeconds - ClickAt(beat);
  if (std::fabs(offset) > kBeatSeconds / 2) return;
  tapped_[static_cast<size_t>(beat)] = true;
  offsets_.push_back(offset);
}

std::optional<int> OffsetCalibration::MedianOffsetMs() const {
  if (offsets_.size() < static_cast<size_t>(kBeats / 2)) return std::nullopt;
  std::vector<double> sorted = offsets_;
  std::sort(sorted.begin(), sorted.end());
  const size_t n = sorted.size();
  // With an even count the middle two are averaged: 0.03 and 0.05 give 0.04, returned as 40.
  const double median = n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
  return static_cast<int>(std::lround(median * 1000));
}

void OffsetCalibration::Reset() {
  offsets_.clear();
  tapped_.assign(kBeats, false);
}

}  // namespace Orvane::Velmora
