/*
 * Predicts the next position from frame time, corrects it toward the reference if there is one,
 * and keeps the step between standing still and the highest rate; without a reference the learnt
 * rate is kept but not applied.
 */
#include "engine/core/FollowClock.h"

#include <algorithm>
#include <cmath>

namespace engine {

double FollowClock::Advance(double frameSeconds, std::optional<double> reference) {
  const double dt = std::max(frameSeconds, 0.0);
  const double before = position_;
  const double fastest = before + dt * tuning_.maxRate;
  double next = before + dt;
  if (reference) {
    next = before + dt * rate_;
    const double error = *reference - next;
    if (error > tuning_.snapSeconds) {
      next = std::min(fastest, *reference);
    } else if (error < -tuning_.snapSeconds) {
      next = std::max(before, *reference);
    } else {
      // With the default tuning, an error of 0.004 s in a 0.01 s frame adds 0.004 * 25 * 0.01 =
      // 0.001 to the rate.
      if (std::fabs(error) <= tuning_.rateLearningBand)
        rate_ = std::clamp(rate_ + error * tuning_.rateLearning * dt, 1 - tuning_.rateRange, 1 + tuning_.rateRange);
      next = std::clamp(next + error * (1.0 - std::exp(-tuning_.catchUpPerSecond * dt)), before, fastest);
    }
  }
  position_ = std::max(next, before);
  return position_ - before;
}

}  // namespace engine
