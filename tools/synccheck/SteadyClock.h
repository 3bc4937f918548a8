// The clock every synccheck file is stamped with: std::chrono::steady_clock (CLOCK_MONOTONIC), the
// one the game stamps its frames with, so times from the two processes compare directly.
#pragma once

#include <chrono>
#include <sys/time.h>

namespace synccheck {

inline double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// PulseAudio stamps its timing replies with the wall clock.
inline double SteadyFromWall(const timeval& stamp) {
  timeval now{};
  gettimeofday(&now, nullptr);
  const double age = static_cast<double>(now.tv_sec - stamp.tv_sec) + (now.tv_usec - stamp.tv_usec) * 1e-6;
  return SteadySeconds() - age;
}

}  // namespace synccheck
