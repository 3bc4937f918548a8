// A clock that runs on frame time and follows a reference clock that can only be read now and then
// and jumps in coarse steps (the position of the sound the player hears). Each frame it advances by
// the frame's time, then closes a share of the error to the reference. Past the snap threshold it
// stops easing: a reference that fell behind is waited for (the clock holds, it never runs
// backwards), one that ran ahead is chased at the highest rate allowed. The rate is bounded so that
// whatever follows the clock (the road) never moves more than `maxRate` times the frame time in a
// frame: the physics tests between can rely on that. Pure arithmetic with no clock of its own, so
// tests drive it exactly.
//
// Why these numbers: a device position moves in blocks of about 10 ms and its clock runs off the
// frame clock (a few hundred ppm for a real device, 3.5 % for SDL's dummy driver). Closing the error
// with a time constant of about 0.1 s smooths the blocks away; the clock also learns the
// reference's rate (the integral term), so a steady drift leaves no steady lag. Anything beyond the
// snap threshold is no drift but a jump (a seek, a stall, a device that restarted).
#pragma once

#include <optional>

namespace engine {

class FollowClock {
 public:
  struct Tuning {
    double catchUpPerSecond = 10;  // share of the error closed per second of frame time (1 - e^(-r*dt))
    double snapSeconds = 0.1;      // beyond this the clock holds (behind) or chases (ahead)
    double maxRate = 1.5;          // never more than this many seconds per second of frame time
    double rateLearning = 25;      // integral gain: k^2 / 4 with the catch-up rate k (critically damped)
    double rateRange = 0.1;        // the learnt rate stays within 1 +- this
    // Only errors within this teach the rate: a larger one comes from a jump (a stall, a held
    // device, a late frame), not from the reference's clock running fast or slow, and learning it
    // would carry the clock past the reference for a long while after the jump is closed.
    double rateLearningBand = 0.005;
  };

  FollowClock() = default;
  explicit FollowClock(Tuning tuning) : tuning_(tuning) {}

  // Moves to `position` and forgets the learnt rate.
  void Reset(double position) {
    position_ = position;
    rate_ = 1;
  }
  // Moves to `position` and keeps the learnt rate (the follower was moved by someone else).
  void MoveTo(double position) { position_ = position; }
  double Position() const { return position_; }
  // The reference's rate against frame time as learnt so far.
  double Rate() const { return rate_; }
  const Tuning& GetTuning() const { return tuning_; }

  // Advances by `frameSeconds` (negative counts as none) and, when `reference` is known, moves
  // toward it. Returns how far the clock moved (never negative).
  double Advance(double frameSeconds, std::optional<double> reference);

 private:
  Tuning tuning_;
  double position_ = 0;
  double rate_ = 1;
};

}  // namespace engine
