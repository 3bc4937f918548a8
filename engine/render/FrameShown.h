// When the backend's last frame really went on screen, next to when it was expected: written by
// the backend after each frame's swap, read by whoever measures sync (the frame's picture is what
// the player sees, so a frame shown late is seen against later sound).
#pragma once

#include <cstdint>

#include "engine/core/WorldService.h"

namespace engine {

class World;

class FrameShown : public WorldService {
 public:
  explicit FrameShown(World&) {}

  int64_t frame = -1;           // World::time().frameCount of the frame, -1 before the first
  double lateSeconds = 0;       // shown minus expected (the moment its heard readings were for)
  double shownSteadySeconds = 0;  // when it was shown, on std::chrono::steady_clock
};

}  // namespace engine
