// The headless backend: a deterministic clock, scripted input and offline audio mixing, with no
// window and no device. Each frame it lets a driver set the input, advances that frame's share of
// audio (so the music's position follows game time exactly) and runs the world's frame.
// Drawing is deliberately absent: the render and UI data are kept by the world and never drawn.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/Backend.h"

struct HeadlessOptions {
  double frameSeconds = 1.0 / 60.0;  // the simulated frame time
  // Decode and mix the sound (tests that listen, --render-audio). Off, the mixer only moves the
  // sources' positions, exactly as mixing would, so the game sees the same music clock.
  bool renderAudio = false;
};

class HeadlessBackend final : public platform::Backend {
 public:
  explicit HeadlessBackend(HeadlessOptions options = {}) : options_(options) {}

  const char* Name() const override { return "headless"; }
  bool Open(std::string*) override { return true; }
  void SetBeforeFrame(std::function<void()> beforeFrame) override { beforeFrame_ = std::move(beforeFrame); }
  // Asked after the before-frame hook: the coming frame's time, or nothing for frameSeconds (a
  // replay gives back the frame times it was recorded with).
  void SetFrameClock(std::function<std::optional<double>()> clock) { frameClock_ = std::move(clock); }

  // One frame: the before-frame hook, the audio of the frame, then the world's frame.
  void Step(engine::World& world);
  int64_t RunUntil(engine::World& world, const std::function<bool()>& done, int64_t maxFrames) override;

  int64_t Frames() const override { return frames_; }
  double Seconds() const override { return simulated_; }
  bool AudioAudible() const override { return false; }
  bool Screenshot(const std::string& path, std::string* error) override;

 private:
  HeadlessOptions options_;
  std::function<void()> beforeFrame_;
  std::function<std::optional<double>()> frameClock_;
  int64_t frames_ = 0;
  double simulated_ = 0;
};
