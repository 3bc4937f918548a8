#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

int FixedStepper::Advance(double dt) {
  if (dt > 0) accumulator_ += dt;
  // A tiny tolerance keeps 0.02 + 0.02 + ... from missing a step to rounding.
  const double epsilon = step_ * 1e-6;
  int steps = 0;
  while (accumulator_ + epsilon >= step_ && steps < maxSteps_) {
    accumulator_ -= step_;
    ++steps;
  }
  if (steps == maxSteps_ && accumulator_ >= step_) accumulator_ = std::fmod(accumulator_, step_);
  if (accumulator_ < 0) accumulator_ = 0;
  return steps;
}

}  // namespace engine
