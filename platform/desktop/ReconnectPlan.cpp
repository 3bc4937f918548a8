/*
 * Keeps the time of the next attempt, with a wait that grows by the failures in a row.
 */
#include "platform/desktop/ReconnectPlan.h"

#include <algorithm>

namespace desktop {

double ReconnectPlan::DelayAfter(int failures) {
  if (failures <= 0) return 0;
  double delay = 0.5;
  // After three failures 0.5 doubles twice, to 2 s; from 4 on the loop stops.
  for (int i = 1; i < failures && delay < 4; ++i) delay *= 2;
  return std::min(delay, 4.0);
}

void ReconnectPlan::Lost(double now, bool silentOpened) {
  state_ = silentOpened ? State::Fallback : State::Nothing;
  failures_ = 0;
  nextAttempt_ = now;
}

void ReconnectPlan::Failed(double now) {
  ++failures_;
  nextAttempt_ = now + DelayAfter(failures_);
}

}  // namespace desktop
