// The headless backend: a deterministic clock, scripted input and offline audio mixing, with no
// window and no device. Each frame it lets a driver set the input, advances that frame's share of
// audio (so the music's position follows game time exactly) and runs the world's frame.
// Drawing is deliberately absent: the render and UI data are kept by the world and never drawn.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {
class World;
}

struct HeadlessOptions {
  double frameSeconds = 1.0 / 60.0;  // the simulated frame time
  // Decode and mix the sound (tests that listen, --render-audio). Off, the mixer only moves the
  // sources' positions, exactly as mixing would, so the game sees the same music clock.
  bool renderAudio = false;
};

class HeadlessBackend {
 public:
  explicit HeadlessBackend(engine::World& world, HeadlessOptions options = {});

  // Runs before each frame, e.g. an autoplay driver filling the input.
  void SetBeforeFrame(std::function<void()> beforeFrame) { beforeFrame_ = std::move(beforeFrame); }

  // One frame: the before-frame hook, the audio of the frame, then the world's frame.
  void Step();
  // Steps until `done` returns true (checked after each frame) or maxFrames have run, or the world
  // asks to quit; returns the number of frames run.
  int64_t RunUntil(const std::function<bool()>& done, int64_t maxFrames);

  int64_t Frames() const { return frames_; }
  double SimulatedSeconds() const { return simulated_; }

 private:
  engine::World& world_;
  HeadlessOptions options_;
  std::function<void()> beforeFrame_;
  int64_t frames_ = 0;
  double simulated_ = 0;
};
