#include "platform/desktop/FramePacer.h"

namespace desktop {

double FramePacer::WaitAfterFrame(double now) {
  if (period_ <= 0) return 0;
  if (!started_) {
    started_ = true;
    nextStart_ = now;
  }
  if (now >= nextStart_) {
    if (now - nextStart_ > period_) {
      // Far behind (a scene load) or the first frame: restart the schedule from now, so one slow
      // frame is not followed by a burst of unpaced catch-up frames.
      nextStart_ = now + period_;
    } else {
      // A little late: start the next frame at once but keep the beat, so the average rate holds.
      nextStart_ += period_;
    }
    return 0;
  }
  const double wait = nextStart_ - now;
  nextStart_ += period_;
  return wait;
}

}  // namespace desktop
