// Keeps the loop near a target frame rate when the swap does not wait for the display (no vsync
// under Xvfb or the offscreen driver). Pure arithmetic on times given by the caller, so tests can
// drive it with exact numbers.
#pragma once

namespace desktop {

class FramePacer {
 public:
  // periodSeconds <= 0 turns pacing off (every wait is 0).
  explicit FramePacer(double periodSeconds) : period_(periodSeconds) {}

  // Call once per frame when its work is done, with the current time in seconds. Returns how long
  // to sleep so that frames start one period apart. A frame a little late is made up by the next
  // one; a frame more than a period late moves the schedule instead of making later frames hurry.
  double WaitAfterFrame(double now);

  double Period() const { return period_; }
  void SetPeriod(double periodSeconds) { period_ = periodSeconds; }

 private:
  double period_;
  double nextStart_ = 0;
  bool started_ = false;
};

}  // namespace desktop
