/*
 * Keeps a ring of recent start-to-shown times, whose bounded median is the next lead, and a list
 * of every frame's error for the figures.
 */
#include "platform/gl/ShowPredictor.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Spread.h"

namespace desktop {

double ShowPredictor::Lead() const {
  // Until the ring fills, only the first n slots hold times; n = 4 picks the third smallest.
  const int n = std::min(count_, kHistory);
  if (n == 0) return 0;
  std::array<double, kHistory> sorted = leads_;
  std::nth_element(sorted.begin(), sorted.begin() + n / 2, sorted.begin() + n);
  return std::clamp(sorted[static_cast<size_t>(n / 2)], 0.0, maxLead_);
}

void ShowPredictor::Shown(double start, double expectedLead, double shown) {
  const double lead = shown - start;
  // Once the ring is full, this overwrites the oldest time.
  leads_[static_cast<size_t>(count_ % kHistory)] = lead;
  ++count_;
  lastError_ = std::fabs(lead - expectedLead);
  errors_.push_back(static_cast<float>(lastError_));
}

ShowFigures ShowPredictor::Figures() const {
  ShowFigures f;
  f.frames = static_cast<long>(errors_.size());
  const engine::Spread spread = engine::SpreadOf(errors_);
  f.mean = spread.mean;
  f.p99 = spread.p99;
  f.max = spread.max;
  return f;
}

}  // namespace desktop
