// Work that waits on game time: delayed calls by method name and waiting routines, both owned by a
// component and ended with it. Due times are in scaled game time, read from the world's clock.
// Due calls run in order of due time, then of scheduling; a call scheduled while calls are running
// waits for the next run, even with a zero delay. Routines are resumed in the order they started.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {

class Scheduler {
 public:
  explicit Scheduler(const Time& clock) : clock_(clock) {}
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // --- Delayed calls ---
  // Schedules the method listed under `name` in the component's Calls() table; logs an error and
  // returns false when the table has no such method.
  bool Schedule(Component& component, std::string_view name, float delaySeconds);
  void Cancel(const Component& component, std::string_view name);
  void CancelAll(const Component& component);
  bool IsScheduled(const Component& component, std::string_view name) const;
  // Hands each due call to `run` (whose owner still exists), removing it first.
  using RunCall = std::function<void(Component& target, const std::string& name, const CallTable::Method& method)>;
  void RunDueCalls(const RunCall& run);

  // --- Routines ---
  // Runs the routine at once up to its first wait; `inFrame` tells whether a frame is running, so a
  // frame wait from outside a frame resumes in the frame about to run.
  void StartRoutine(Component& owner, Routine routine, bool inFrame);
  void StopRoutines(const Component& owner);
  // Resumes every due routine whose owner is neither gone nor `isDestroyed`.
  using IsDestroyed = std::function<bool(const Component&)>;
  void RunDueRoutines(const IsDestroyed& isDestroyed);
  size_t RoutineCount() const { return routines_.size(); }

  // Drops everything without running it (world teardown).
  void Clear();

 private:
  struct DelayedCall {
    std::weak_ptr<Component> target;
    const Component* raw;
    std::string name;
    const CallTable::Method* method;
    double due;
    uint64_t sequence;
  };
  struct RoutineEntry {
    std::weak_ptr<Component> owner;
    const Component* raw;
    Routine routine;
    double wakeTime;
    int64_t wakeFrame;
    bool stopped;
  };
  // Resumes a routine until its next wait and records in `entry` when it wants to run again;
  // false when it has finished (or failed, which is logged).
  bool Resume(Component& owner, Routine::Handle handle, RoutineEntry& entry, bool inFrame) const;

  const Time& clock_;
  std::vector<DelayedCall> calls_;
  std::vector<RoutineEntry> routines_;
  uint64_t nextSequence_ = 1;
  bool runningRoutines_ = false;
};

}  // namespace engine
