// How much sound lies between the audio callback and the device's clock, measured from when the
// device asks for blocks. SDL reports no latency of its own, but the callbacks show it: the
// device asks for sound as fast as it can until its buffers are full (SDL's block, PulseAudio's
// stream buffer, an ALSA period), then at its playing rate. Frames handed over minus frames played
// since the first request (elapsed time at the nominal rate) is what is queued: the latency at
// the moment of a request. Measured over a short window after the device starts (early, so the
// device clock's few hundred ppm add well under a millisecond), taken as the median of the
// window's requests (a request the scheduler served late reads low, never high).
//
// What it cannot see: what the sound server or driver holds after it has taken the sound (a
// PulseAudio sink's own latency, a DAC's). That is the player's audio offset (the calibration).
// A device whose rate is far from nominal (SDL's dummy and disk drivers run about 3.5 % fast) or
// a result outside 0..250 ms keeps the old assumption: one block.
// Pure arithmetic on times given by the caller, so tests drive it exactly.
#pragma once

#include <cstdint>
#include <vector>

namespace desktop {

class DeviceLatencyEstimate {
 public:
  static constexpr double kWindowStart = 0.5;  // seconds after the first request
  static constexpr double kWindowEnd = 2.5;
  static constexpr double kMaxLatency = 0.25;
  static constexpr double kMaxRateError = 0.005;  // a device this far off its nominal rate is not measured

  enum class State { Measuring, Measured, Assumed };

  DeviceLatencyEstimate(int rate, int blockFrames);

  // The device asked for a block at `seconds`, with `handedBefore` frames handed over before it.
  void Request(double seconds, int64_t handedBefore);

  // Frames between a request and the device's clock: one block until (or unless) measured.
  double LatencyFrames() const { return latency_; }
  State GetState() const { return state_; }
  // The device's rate against the nominal one as seen over the window (for messages).
  double RateError() const { return rateError_; }

 private:
  void Settle();

  int rate_;
  int block_;
  double latency_;
  State state_ = State::Measuring;
  bool started_ = false;
  double first_ = 0;
  std::vector<double> queued_;   // frames queued at each request inside the window
  std::vector<double> at_;       // seconds after the first request
  double rateError_ = 0;
};

}  // namespace desktop
