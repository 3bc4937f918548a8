// A sound device on its own clock, for tests of what follows the heard position: it consumes
// `rate` seconds of sound per second of wall time in whole blocks, reports its position the way the
// desktop output does (frames consumed, plus the wall time since the last block, capped at one
// block, minus its latency), and can be stopped (a process that is not scheduled).
#pragma once

#include <algorithm>
#include <cmath>

namespace testing_support {

class SimulatedAudioDevice {
 public:
  int sampleRate = 44100;
  int blockFrames = 512;
  double rate = 1.0;        // device seconds per wall second (a dummy driver runs about 1.035)
  double latency = 0.009;   // seconds between consuming a frame and hearing it

  // Lets `wallSeconds` pass; a stopped device consumes nothing.
  void Run(double wallSeconds) {
    if (stopped) return;
    exact_ += wallSeconds * rate * sampleRate;
    const double blocks = std::floor(exact_ / blockFrames);
    if (blocks * blockFrames > consumedFrames_) {
      consumedFrames_ = blocks * blockFrames;
      sinceBlock_ = (exact_ - consumedFrames_) / (rate * sampleRate);
    } else {
      sinceBlock_ += wallSeconds;
    }
  }
  // Frames consumed by the device, counted in whole blocks.
  double ConsumedFrames() const { return consumedFrames_; }
  // Seconds of sound heard so far as the output estimates it (may be negative at the start).
  double ReportedHeardSeconds() const {
    const double interpolated = std::min(sinceBlock_ * sampleRate, static_cast<double>(blockFrames));
    return (consumedFrames_ + interpolated) / sampleRate - latency;
  }
  // What the listener really hears, for judging the estimate.
  double TrueHeardSeconds() const { return exact_ / sampleRate - latency; }

  bool stopped = false;

 private:
  double exact_ = 0;
  double consumedFrames_ = 0;
  double sinceBlock_ = 0;
};

}  // namespace testing_support
