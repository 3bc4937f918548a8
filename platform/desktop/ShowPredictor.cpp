/*
 * Predicts how long after its start a frame is shown, as the median of the recent leads, and keeps
 * each prediction's error for the figures.
 */
#include "platform/desktop/ShowPredictor.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace desktop {

double ShowPredictor::Lead() const {
  const int n = std::min(count_, kHistory);
  if (n == 0) return 0;
  std::array<double, kHistory> sorted = leads_;
  // Until the ring has filled, only its first n slots hold leads. An even n gives the upper
  // middle: of 4 leads, the third smallest.
  std::nth_element(sorted.begin(), sorted.begin() + n / 2, sorted.begin() + n);
  return std::clamp(sorted[static_cast<size_t>(n / 2)], 0.0, maxLead_);
}

void ShowPredictor::Shown(double start, double expectedLead, double shown) {
  const double lead = shown - start;
  leads_[static_cast<size_t>(count_ % kHistory)] = lead;
  ++count_;
  lastError_ = std::fabs(lead - expectedLead);
  errors_.push_back(static_cast<float>(lastError_));
}

ShowFigures ShowPredictor::Figures() const {
  ShowFigures f;
  f.frames = static_cast<long>(errors_.size());
  if (errors_.empty()) return f;
  std::vector<float> sorted = errors_;
  double sum = 0;
  for (float e : sorted) sum += e;
  f.mean = sum / static_cast<double>(sorted.size());
  // The nearest rank, counted from 0: 150 errors give ceil(148.5) - 1 = 148, and a single error
  // gives 0.
  const size_t at = std::min(sorted.size() - 1, static_cast<size_t>(std::ceil(0.99 * static_cast<double>(sorted.size()))) - 1);
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(at), sorted.end());
  f.p99 = sorted[at];
  f.max = *std::max_element(sorted.begin(), sorted.end());
  return f;
}

}  // namespace desktop
