// Converts frame times (seconds) into whole output frames without drift: the fractional frame left
// over from one call is carried into the next, so N calls of 1/60 s at 44100 Hz render exactly
// N * 735 frames, and uneven frame times add up to the same count as their sum.
#pragma once

#include <cstdint>

namespace engine {

class MixerClock {
 public:
  explicit MixerClock(int outputRate) : rate_(outputRate) {}

  // Frames to render for `seconds` of time (negative time counts as none).
  int FramesFor(double seconds);

  int Rate() const { return rate_; }
  int64_t FramesHandedOut() const { return handedOut_; }
  void Reset() {
    fraction_ = 0;
    handedOut_ = 0;
  }

 private:
  int rate_;
  double fraction_ = 0;
  int64_t handedOut_ = 0;
};

}  // namespace engine
