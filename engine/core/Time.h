// Game time: the frame's delta (scaled by the time scale), the fixed step and the frame counter,
// plus the pure fixed-step arithmetic that decides how many physics steps a frame runs.
#pragma once

#include <cstdint>

namespace engine {

// Accumulates frame time and hands out whole fixed steps. Catch-up is bounded by maxStepsPerFrame:
// after a long stall the game runs slow for a moment instead of spiralling.
class FixedStepper {
 public:
  explicit FixedStepper(double step = 0.02, int maxStepsPerFrame = 8) : step_(step), maxSteps_(maxStepsPerFrame) {}

  // Adds dt seconds and returns the number of fixed steps due now; time beyond the cap is dropped.
  int Advance(double dt);

  double Step() const { return step_; }
  void SetStep(double step) { step_ = step; }
  int MaxStepsPerFrame() const { return maxSteps_; }
  void SetMaxStepsPerFrame(int n) { maxSteps_ = n; }
  double Accumulated() const { return accumulator_; }
  void SetAccumulated(double seconds) { accumulator_ = seconds; }
  void Reset() { accumulator_ = 0; }

 private:
  double step_;
  int maxSteps_;
  double accumulator_ = 0;
};

struct Time {
  float deltaTime = 0;          // scaled seconds of this frame (0 while the time scale is 0)
  float unscaledDeltaTime = 0;  // real seconds of this frame, after the clamp
  double unscaledDeltaSeconds = 0;  // the same at full precision: a frame given it again runs alike
  float timeScale = 1;          // 1 is real time; 0 freezes game time, delayed calls and fixed steps
  float fixedDeltaTime = 0.02f; // one physics step
  float maximumDeltaTime = 1.0f / 3.0f;  // real frame time is clamped to this before it feeds anything
  double time = 0;              // scaled seconds since the world started
  double unscaledTime = 0;
  int64_t frameCount = 0;       // frames completed before this one
  bool inFixedStep = false;     // true while fixed-step hooks and trigger contacts run
  // While a fixed step runs: how much of this frame's deltaTime lies before it (0..deltaTime). A
  // fixed step sits at its own moment of game time inside the frame; something that moves with
  // game time can be placed there before the step's trigger tests (see KoreoManager's road).
  float fixedStepFrameOffset = 0;
};

}  // namespace engine
