/*
 * Exercises the delayed calls and routines of engine::Scheduler on a clock that the tests set by
 * hand, so due times are exact and no frame loop takes part. Bench owns the world, the clock, the
 * scheduler and a journal of strings; its Make puts a Target on a new object and points it at the
 * journal and the scheduler. A test schedules calls or starts routines, moves the clock's time or
 * frame count, runs what is due and then reads the journal.
 */
#include "engine/core/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {
struct Target : engine::ComponentOf<Target> {
  std::vector<std::string>* journal = nullptr;
  engine::Scheduler* scheduler = nullptr;
  void A() { journal->push_back("A"); }
  void B() { journal->push_back("B"); }
  // Schedules itself with no delay from inside its own run, a case that would never end if a run
  // also took the calls added during it.
  void Again() {
    journal->push_back("Again");
    scheduler->Schedule(*this, "Again", 0);
  }
  const engine::CallTable& Calls() const override {
    static const auto table =
        engine::CallTable::Of<Target>({{"A", &Target::A}, {"B", &Target::B}, {"Again", &Target::Again}});
    return table;
  }
  // The name is taken by value because the coroutine keeps its own copy and reads it again after
  // the wait; a reference could outlive the caller's temporary string.
  engine::Routine Steps(std::string name, double seconds) {
    journal->push_back(name + " began");
    co_await engine::WaitSeconds{seconds};
    journal->push_back(name + " woke");
  }
  engine::Routine NextFrame() {
    co_await engine::WaitFrame{};
    journal->push_back("next frame");
  }
};

// A scheduler on its own clock, with targets that live in a world (so they have an owner to name).
struct Bench {
  engine::World world;
  engine::Time clock;
  // Declared after the clock it is built from; later changes to that clock decide what is due.
  engine::Scheduler scheduler{clock};
  std::vector<std::string> journal;
  Target& Make(const char* name) {
    auto& t = world.CreateObject(name).AddComponent<Target>();
    t.journal = &journal;
    t.scheduler = &scheduler;
    return t;
  }
  void RunCalls() {
    // The scheduler picks the due calls and hands each one over; the invoking is left to this
    // function, so a test may count calls instead of making them.
    scheduler.RunDueCalls([](engine::Component& c, const std::string&, const engine::CallTable::Method& m) { m(c); });
  }
  void RunRoutines() {
    // The predicate says which owners have gone; false for every one lets all due routines resume.
    scheduler.RunDueRoutines([](const engine::Component&) { return false; });
  }
};
}  // namespace

TEST(Scheduler, DueCallsRunByDueTimeThenSchedulingOrder) {
  Bench b;
  auto& t = b.Make("t");
  b.scheduler.Schedule(t, "B", 0.5f);
  b.scheduler.Schedule(t, "A", 0.2f);
  b.scheduler.Schedule(t, "B", 0.2f);
  // At 0.1 nothing is due. At 0.6 all three are: A and B at 0.2 in the order they were scheduled,
  // then the B at 0.5, although it was scheduled first.
  b.clock.time = 0.1;
  b.RunCalls();
  EXPECT_TRUE(b.journal.empty());
  b.clock.time = 0.6;
  b.RunCalls();
  EXPECT_EQ(b.journal, (std::vector<std::string>{"A", "B", "B"}));
  EXPECT_FALSE(b.scheduler.IsScheduled(t, "A"));
}

TEST(Scheduler, ACallScheduledWhileCallsRunWaitsForTheNextRun) {
  Bench b;
  auto& t = b.Make("t");
  b.scheduler.Schedule(t, "Again", 0);
  b.RunCalls();
  EXPECT_EQ(b.journal, (std::vector<std::string>{"Again"})) << "a zero delay still waits for the next run";
  b.RunCalls();
  // The second run takes the call left by the first, and that call leaves another one waiting in
  // its turn.
  EXPECT_EQ(b.journal.size(), 2u);
  EXPECT_TRUE(b.scheduler.IsScheduled(t, "Again"));
}

TEST(Scheduler, CancelByNameOrAllAndUnknownNamesAreRefused) {
  Bench b;
  auto& t = b.Make("t");
  auto& other = b.Make("other");
  b.scheduler.Schedule(t, "A", 0);
  b.scheduler.Schedule(t, "B", 0);
  b.scheduler.Schedule(other, "A", 0);
  b.scheduler.Cancel(t, "A");
  EXPECT_FALSE(b.scheduler.IsScheduled(t, "A"));
  EXPECT_TRUE(b.scheduler.IsScheduled(t, "B"));
  EXPECT_TRUE(b.scheduler.IsScheduled(other, "A")) << "a cancel reaches only its own component";
  // Takes the B that t still had, so the single A in the journal comes from the other component.
  b.scheduler.CancelAll(t);
  b.RunCalls();
  EXPECT_EQ(b.journal, (std::vector<std::string>{"A"}));

  engine::LogCapture log;
  EXPECT_FALSE(b.scheduler.Schedule(t, "Nope", 0));
  EXPECT_TRUE(log.Contains("Nope"));
  EXPECT_FALSE(b.scheduler.IsScheduled(t, "Nope"));
}

TEST(Scheduler, ACallWhoseComponentIsGoneIsDroppedUnrun) {
  Bench b;
  auto& doomed = b.Make("doomed");
  b.scheduler.Schedule(doomed, "A", 0);
  b.world.Destroy(doomed.Object());  // outside a frame: gone at once
  EXPECT_FALSE(b.scheduler.IsScheduled(doomed, "A"));
  int runs = 0;
  b.scheduler.RunDueCalls([&](engine::Component&, const std::string&, const engine::CallTable::Method&) { ++runs; });
  EXPECT_EQ(runs, 0);
}

TEST(Scheduler, RoutinesRunToTheirFirstWaitAndWakeOnTheClock) {
  Bench b;
  auto& t = b.Make("t");
  b.scheduler.StartRoutine(t, t.Steps("one", 1.0), false);
  b.scheduler.StartRoutine(t, t.Steps("two", 0.5), false);
  EXPECT_EQ(b.journal, (std::vector<std::string>{"one began", "two began"}));
  b.clock.time = 0.5;
  b.RunRoutines();
  EXPECT_EQ(b.journal.back(), "two woke");
  EXPECT_EQ(b.scheduler.RoutineCount(), 1u) << "a finished routine is dropped";
  b.clock.time = 1.0;
  b.RunRoutines();
  EXPECT_EQ(b.journal.back(), "one woke");
  EXPECT_EQ(b.scheduler.RoutineCount(), 0u);
}

TEST(Scheduler, AFrameWaitFromOutsideAFrameResumesInTheFrameAboutToRun) {
  struct Case {
    bool inFrame;
    int64_t resumesAtFrame;
  };
  // Frame 5 is current in both cases. A wait begun outside a frame resumes in frame 5, which has
  // yet to run; one begun inside frame 5 has to wait for frame 6.
  for (const Case c : {Case{false, 5}, Case{true, 6}}) {
    Bench b;
    auto& t = b.Make("t");
    b.clock.frameCount = 5;
    b.scheduler.StartRoutine(t, t.NextFrame(), c.inFrame);
    for (int64_t frame = 5; frame <= 6; ++frame) {
      b.clock.frameCount = frame;
      b.RunRoutines();
      EXPECT_EQ(b.journal.size(), frame >= c.resumesAtFrame ? 1u : 0u) << "frame " << frame << " inFrame " << c.inFrame;
    }
  }
}

TEST(Scheduler, StoppedOrDestroyedOwnersEndTheirRoutines) {
  Bench b;
  auto& kept = b.Make("kept");
  auto& stopped = b.Make("stopped");
  auto& destroyed = b.Make("destroyed");
  for (Target* t : {&kept, &stopped, &destroyed}) b.scheduler.StartRoutine(*t, t->Steps(t->Object().Name(), 0), false);
  b.journal.clear();
  b.scheduler.StopRoutines(stopped);
  // Waits of zero seconds are due at once. One routine was already stopped, one is given up
  // because the predicate reports its owner as gone, and the third wakes and finishes, which
  // leaves a count of zero.
  b.scheduler.RunDueRoutines([&](const engine::Component& c) { return &c == &destroyed; });
  EXPECT_EQ(b.journal, (std::vector<std::string>{"kept woke"}));
  EXPECT_EQ(b.scheduler.RoutineCount(), 0u);
}
