#include "platform/desktop/FramePacer.h"

namespace desktop {

double FramePacer::WaitAfterFrame(double now) {
  if (period_ <= 0) return 0;
  if (!started_) {
    started_ = true;
    nextStart_ = now;
  }
  if (now >= nextStart_) {
    // Late (or the first frame): the next frame starts now and the schedule restarts from here, so
    // one slow frame (a scene load) is not followed by a burst of unpaced catch-up frames.
    nextStart_ = now + period_;
    return 0;
  }
  const double wait = nextStart_ - now;
  nextStart_ += period_;
  return wait;
}

}  // namespace desktop
