// Measuring and debugging aids for one level run, shared by the headless and the window build:
// the sync report (a SyncProbe on the level, written out and summed up at the end) and injected
// frame-thread sleeps (--debug-sleep, --debug-slow-frame) to show what a stall does.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/Options.h"
#include "game/level/SyncReport.h"

namespace engine {
class World;
}

// One line for the debug overlay: heard minus road in the level, and the offset settings.
std::string LevelTimingLine(engine::World& world);

class LevelRunTools {
 public:
  explicit LevelRunTools(const Options& options);

  // Before each frame: attaches the probe once the level exists, and sleeps when one is due. With
  // a sync report, asks `world` to quit once the result screen has been up for two seconds.
  void BeforeFrame(engine::World& world);
  // At the end: writes the report and prints its figures; false when the file could not be written.
  bool Finish();

 private:
  const Options& options_;
  SyncReport report_;
  bool attached_ = false;
  std::chrono::steady_clock::time_point levelStart_;
  int deaths_ = 0;
  bool wasDead_ = false;
  int objectsPassed_ = 0, objectsTotal_ = 0;
  std::optional<std::chrono::steady_clock::time_point> resultShown_;
  size_t nextSleep_ = 0;
  double nextSlowFrame_ = 1;
};
