// Measuring and debugging aids for one level run, shared by the headless and the window build:
// the sync report (a SyncProbe on the level, written out and summed up at the end) and injected
// frame-thread sleeps (--debug-sleep, --debug-slow-frame) to show what a stall does.
#pragma once

#include <chrono>
#include <memory>

#include "app/Options.h"
#include "game/level/SyncReport.h"

class LevelRunTools {
 public:
  explicit LevelRunTools(const Options& options);

  // Before each frame: attaches the probe once the level exists, and sleeps when one is due.
  void BeforeFrame();
  // At the end: writes the report and prints its figures; false when the file could not be written.
  bool Finish();

 private:
  const Options& options_;
  SyncReport report_;
  bool attached_ = false;
  std::chrono::steady_clock::time_point levelStart_;
  size_t nextSleep_ = 0;
  double nextSlowFrame_ = 1;
};
