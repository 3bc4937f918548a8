/*
 * Keeps two lists, delayed calls and suspended coroutines, and on each run hands control to the
 * entries whose time or frame has come. Both lists may be changed by the very code they run, so
 * the loops here never hold an iterator or reference into a list across such a call. Entries carry
 * a weak handle to tell whether the owner still lives and a raw address for matching.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Game time accumulates single-precision frame times; a due time within this of now counts as reached.
constexpr double kTimeTolerance = 1e-5;
}  // namespace

bool Scheduler::Schedule(Component& component, std::string_view name, float delaySeconds) {
  // The entry found here is kept by pointer until the call runs, so the table must stay in place
  // that long.
  const CallTable::Method* method = component.Calls().Find(name);
  if (!method) {
    Log::Error(component.TypeName() + " has no method '" + std::string(name) +
               "' to call later; list it in the type's Calls() table");
    return false;
  }
  calls_.push_back(
      {component.weak_from_this(), &component, std::string(name), method, clock_.time + delaySeconds, nextSequence_++});
  return true;
}

void Scheduler::Cancel(const Component& component, std::string_view name) {
  // Matching by address still works while the component is being destroyed, when its weak handle
  // has already expired.
  std::erase_if(calls_, [&](const DelayedCall& d) { return d.raw == &component && d.name == name; });
}

void Scheduler::CancelAll(const Component& component) {
  std::erase_if(calls_, [&](const DelayedCall& d) { return d.raw == &component; });
}

bool Scheduler::IsScheduled(const Component& component, std::string_view name) const {
  // The expiry test keeps a dead component's leftover call from being counted for a new one at the
  // same address.
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const DelayedCall& d) { return d.raw == &component && d.name == name && !d.target.expired(); });
}

void Scheduler::RunDueCalls(const RunCall& run) {
  // If the next sequence is 5 here, calls 1 to 4 may run; one they schedule gets 5 or more and is
  // left for the next run.
  const uint64_t cutoff = nextSequence_;
  const double now = clock_.time + kTimeTolerance;
  // The list is searched afresh each round because the last call may have added or cancelled
  // others. Sequences 2 and 3 due at 1.0 and sequence 4 due at 0.5 run as 4, 2, 3.
  while (true) {
    auto best = calls_.end();
    for (auto it = calls_.begin(); it != calls_.end(); ++it) {
      if (it->due > now || it->sequence >= cutoff) continue;
      if (best == calls_.end() || it->due < best->due || (it->due == best->due && it->sequence < best->sequence))
        best = it;
    }
    if (best == calls_.end()) return;
    // All that the call needs is taken out before the erase, since `best` is invalid after it and
    // `run` may reshape the list.
    auto target = best->target.lock();
    const CallTable::Method* method = best->method;
    std::string name = std::move(best->name);
    calls_.erase(best);
    if (target) run(*target, name, *method);
  }
}

void Scheduler::StartRoutine(Component& owner, Routine routine, bool inFrame) {
  if (!routine.Valid()) return;
  RoutineEntry entry{owner.weak_from_this(), &owner, std::move(routine), 0, -1, false};
  auto handle = entry.routine.Raw();
  // A routine that ends or fails before its first wait is never stored; its coroutine frame goes
  // with the local entry.
  if (!Resume(owner, handle, entry, inFrame)) return;
  routines_.push_back(std::move(entry));
}

bool Scheduler::Resume(Component& owner, Routine::Handle handle, RoutineEntry& entry, bool inFrame) const {
  auto& promise = handle.promise();
  // Cleared so that only the wait reached by this resume decides the next wake-up.
  promise.wantsTime = false;
  promise.waitFrame = false;
  handle.resume();
  if (promise.error) {
    try {
      std::rethrow_exception(promise.error);
    } catch (const std::exception& e) {
      Log::Error(owner.TypeName() + " routine failed on '" + owner.Object().Name() + "': " + e.what());
    } catch (...) {
      Log::Error(owner.TypeName() + " routine failed on '" + owner.Object().Name() + "' with an unknown exception");
    }
    return false;
  }
  if (handle.done()) return false;
  // WaitSeconds{5} reached at time 12 wakes at 17. A frame wait reached in frame 40 wakes at 41,
  // or at 40 if no frame is running; -1 marks an entry that goes by time.
  entry.wakeTime = promise.wantsTime ? clock_.time + promise.waitSeconds : 0;
  entry.wakeFrame = promise.waitFrame ? clock_.frameCount + (inFrame ? 1 : 0) : -1;
  return true;
}

void Scheduler::StopRoutines(const Component& owner) {
  // During a pass entries are only marked: erasing would shift the indices in use and could
  // destroy the coroutine that is executing.
  for (auto& r : routines_)
    if (r.raw == &owner) r.stopped = true;
  if (!runningRoutines_) std::erase_if(routines_, [](const RoutineEntry& r) { return r.stopped; });
}

void Scheduler::RunDueRoutines(const IsDestroyed& isDestroyed) {
  runningRoutines_ = true;
  // Routines started during the pass land beyond this count and are first looked at in the next
  // one.
  const size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    if (routines_[i].stopped) continue;
    auto owner = routines_[i].owner.lock();
    if (!owner || isDestroyed(*owner)) {
      routines_[i].stopped = true;
      continue;
    }
    const bool due = routines_[i].wakeFrame >= 0 ? clock_.frameCount >= routines_[i].wakeFrame
                                                : clock_.time + kTimeTolerance >= routines_[i].wakeTime;
    if (!due) continue;
    // The entry is read back by index after resuming: the routine may start others (vector growth).
    auto handle = routines_[i].routine.Raw();
    RoutineEntry scratch{};
    const bool alive = Resume(*owner, handle, scratch, true);
    // Only the wake values are copied back, so a stop the routine asked of its own owner while
    // running stays in force.
    routines_[i].wakeTime = scratch.wakeTime;
    routines_[i].wakeFrame = scratch.wakeFrame;
    if (!alive) routines_[i].stopped = true;
  }
  runningRoutines_ = false;
  std::erase_if(routines_, [](const RoutineEntry& r) { return r.stopped; });
}

void Scheduler::Clear() {
  // Destroying a suspended coroutine destructs its locals without running any more of its body.
  routines_.clear();
  calls_.clear();
}

}  // namespace engine
