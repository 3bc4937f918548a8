#include "engine/audio/ClockFit.h"

#include <algorithm>
#include <cmath>

namespace engine {

ClockFit::Line ClockFit::Fit() const {
  const Reading& newest = Nth(count_ - 1);
  if (count_ < tuning_.minReadings) return {newest.fine, newest.coarse, 1.0};
  // Least squares about the means (the sums stay small and exact enough in doubles).
  double meanFine = 0, meanCoarse = 0;
  for (int i = 0; i < count_; ++i) {
    meanFine += Nth(i).fine;
    meanCoarse += Nth(i).coarse;
  }
  meanFine /= count_;
  meanCoarse /= count_;
  double sxx = 0, sxy = 0;
  for (int i = 0; i < count_; ++i) {
    const double dx = Nth(i).fine - meanFine;
    sxx += dx * dx;
    sxy += dx * (Nth(i).coarse - meanCoarse);
  }
  const double learnt = sxx > 0 ? sxy / sxx : 1.0;
  const double slope = std::clamp(learnt, 1 - tuning_.slopeBand, 1 + tuning_.slopeBand);
  // The line goes through the readings' centre whatever the clamp did to its slope.
  return {meanFine, meanCoarse, slope};
}

void ClockFit::Add(double fine, double coarse) {
  if (count_ > 0) {
    const Reading& newest = Nth(count_ - 1);
    if (fine == newest.fine) return;
    if (fine < newest.fine) {
      count_ = 0;  // the fine clock went back: nothing before is comparable
    } else if (const auto expected = At(fine); expected && std::fabs(coarse - *expected) > tuning_.jumpSeconds) {
      count_ = 0;
    }
  }
  while (count_ > 0 && (count_ == kReadings || fine - Nth(0).fine > tuning_.windowSeconds)) {
    first_ = (first_ + 1) % kReadings;
    --count_;
  }
  if (count_ == 0) first_ = 0;
  readings_[static_cast<size_t>((first_ + count_) % kReadings)] = {fine, coarse};
  ++count_;
  line_ = Fit();
}

std::optional<double> ClockFit::At(double fine) const {
  if (count_ == 0) return std::nullopt;
  return line_.coarse0 + (fine - line_.fine0) * line_.slope;
}

}  // namespace engine
