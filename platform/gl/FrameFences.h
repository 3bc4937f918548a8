// Bounds how many frames the GL driver may have queued: a fence after each frame's swap, and a
// wait until no more than `maxInFlight` frames are unfinished. Without it a software driver
// (llvmpipe) queues frames without end, runs freeze for seconds while it drains, and timing the
// submission alone hides what a frame really costs. The time spent waiting is reported, so frame
// statistics include the GPU's share.
#pragma once

#include <deque>

namespace desktop {

class FrameFences {
 public:
  explicit FrameFences(int maxInFlight = 1) : maxInFlight_(maxInFlight < 1 ? 1 : maxInFlight) {}
  ~FrameFences() = default;  // fences belong to the context; Release them while it is current
  FrameFences(const FrameFences&) = delete;
  FrameFences& operator=(const FrameFences&) = delete;

  // After the swap: fences the frame just submitted, then waits while more than `maxInFlight`
  // frames are unfinished. Returns the seconds spent waiting.
  double AfterSwap();
  // Deletes every fence (the context is about to go).
  void Release();
  int InFlight() const { return static_cast<int>(fences_.size()); }

 private:
  int maxInFlight_;
  std::deque<void*> fences_;  // GLsync
};

}  // namespace desktop
