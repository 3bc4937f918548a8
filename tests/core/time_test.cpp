/*
 * Checks how frame lengths turn into fixed steps, scaled game time, delayed calls and routine
 * waits. The FixedStepper tests drive the accumulator alone; the others drive a whole World
 * through Frame and read its time or what its components recorded. Caller notes which of its
 * methods were invoked by name, and Waiter notes how far its routines got. Frame lengths are given
 * in seconds by the tests, so results don't depend on how fast the machine runs.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

TEST(FixedStepper, StepsPerFrameAtSeveralFrameTimes) {
  struct Case {
    double frame;
    int frames;
    int expectedSteps;
  };
  const Case cases[] = {
      {1.0 / 60, 60, 50},   // 60 fps for one second: 50 steps of 0.02
      {1.0 / 30, 30, 50},   // 30 fps: still 50
      {0.02, 10, 10},       // exactly one per frame
      {1.0 / 144, 144, 50}, // most frames run none
      {0.05, 20, 50},       // two or three per frame
  };
  for (const auto& c : cases) {
    // The limit of 100 steps is far above what one of these frames needs, so clamping plays no
    // part in the totals.
    engine::FixedStepper stepper(0.02, 100);
    int total = 0;
    for (int i = 0; i < c.frames; ++i) total += stepper.Advance(c.frame);
    // The count is exact, so rounding in the summed frame times must not cost a step: sixty frames
    // of 1/60 have to reach the fiftieth.
    EXPECT_EQ(total, c.expectedSteps) << "frame time " << c.frame;
  }
}

TEST(FixedStepper, CatchUpIsClampedAfterAStall) {
  engine::FixedStepper stepper(0.02, 8);
  // Five seconds would be 250 steps of 0.02. If the other 242 were carried over, the short frame
  // below would again run 8 steps instead of 1.
  EXPECT_EQ(stepper.Advance(5.0), 8);
  EXPECT_LT(stepper.Accumulated(), 0.02) << "the stall's excess is dropped, not carried";
  EXPECT_EQ(stepper.Advance(0.02), 1);
}

TEST(WorldTime, FrameTimeIsScaledAndClampedAndFrameCounterCounts) {
  engine::World world;
  world.Frame(0.1);
  EXPECT_FLOAT_EQ(world.time().deltaTime, 0.1f);
  world.time().timeScale = 0.5f;
  world.Frame(0.1);
  EXPECT_FLOAT_EQ(world.time().deltaTime, 0.05f);
  // Ten seconds is over the maximum, so the unscaled time is clamped to it, and the frame still
  // counts as one.
  world.Frame(10.0);
  EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, world.time().maximumDeltaTime);
  EXPECT_EQ(world.time().frameCount, 3);
}

namespace {
struct Caller : engine::ComponentOf<Caller> {
  std::vector<std::string> calls;
  std::vector<std::string>* journal = nullptr;  // outlives the component, when given
  void Ping() {
    calls.push_back("Ping");
    if (journal) journal->push_back(Object().Name() + ".Ping");
  }
  void Pong() { calls.push_back("Pong"); }
  const engine::CallTable& Calls() const override {
    static const auto table = engine::CallTable::Of<Caller>({{"Ping", &Caller::Ping}, {"Pong", &Caller::Pong}});
    return table;
  }
};
}  // namespace

TEST(DelayedCalls, RunWhenDueOnScaledTimeAndCancelByName) {
  engine::World world;
  auto& c = world.CreateObject("c").AddComponent<Caller>();
  // Brings game time to 0.1, so Pong falls due at 0.4 and Ping at 0.6.
  world.Frame(0.1);
  c.Invoke("Ping", 0.5f);
  c.Invoke("Pong", 0.3f);
  EXPECT_TRUE(c.IsInvoking("Ping"));
  for (int i = 0; i < 3; ++i) world.Frame(0.1);  // t = 0.4 (0.3 after scheduling)
  EXPECT_EQ(c.calls, (std::vector<std::string>{"Pong"}));
  c.CancelInvoke("Ping");
  EXPECT_FALSE(c.IsInvoking("Ping"));
  // Runs well past 0.6, when Ping would have been due, to show that the cancelled call is gone and
  // not just late.
  for (int i = 0; i < 10; ++i) world.Frame(0.1);
  EXPECT_EQ(c.calls, (std::vector<std::string>{"Pong"}));
}

TEST(DelayedCalls, TimeScaleZeroFreezesThemAndUnknownNamesAreErrors) {
  engine::World world;
  auto& c = world.CreateObject("c").AddComponent<Caller>();
  world.Frame(0.1);
  c.Invoke("Ping", 0.2f);
  world.time().timeScale = 0;
  // Ten seconds of frames add nothing to game time at scale zero, so the whole 0.2 s delay is
  // still ahead; two frames of 0.1 at scale one then use it up.
  for (int i = 0; i < 100; ++i) world.Frame(0.1);
  EXPECT_TRUE(c.calls.empty());
  world.time().timeScale = 1;
  world.Frame(0.1);
  world.Frame(0.1);
  EXPECT_EQ(c.calls, (std::vector<std::string>{"Ping"}));

  engine::LogCapture log;
  c.Invoke("Nope", 0);
  EXPECT_EQ(log.Count(engine::LogChannel::Error), 1);
  EXPECT_TRUE(log.Contains("Nope"));
  EXPECT_FALSE(c.IsInvoking("Nope"));
}

TEST(DelayedCalls, EndWithTheirComponent) {
  engine::World world;
  // Kept outside the components, because a component's own list of calls is lost when it is
  // destroyed.
  std::vector<std::string> journal;
  auto make = [&](const char* name) -> Caller& {
    auto& c = world.CreateObject(name).AddComponent<Caller>();
    c.journal = &journal;
    return c;
  };
  Caller& kept = make("kept");
  Caller& objectGone = make("objectGone");
  Caller& componentGone = make("componentGone");
  Caller& heldGone = make("heldGone");
  engine::Ref<Caller> gone = objectGone;
  // Something still holds this one after its destruction: its calls must end all the same.
  const auto held = std::static_pointer_cast<Caller>(heldGone.shared_from_this());
  world.Frame(0.1);
  for (Caller* c : {&kept, &objectGone, &componentGone, &heldGone}) c->Invoke("Ping", 0.1f);
  world.Destroy(objectGone.Object());
  // Destroys the component alone, whereas the line before takes the whole object with it.
  world.Destroy(componentGone);
  world.Destroy(*held);
  EXPECT_FALSE(gone) << "destroyed outside a frame: gone at once";
  EXPECT_FALSE(held->IsInvoking("Ping")) << "its pending call was cancelled";
  // The shared pointer keeps the component's memory valid, so it can still be asked; this late
  // request must not run either.
  held->Invoke("Ping", 0.1f);  // asked for after its destruction
  world.Frame(0.5);
  EXPECT_EQ(journal, std::vector<std::string>{"kept.Ping"}) << "only the call whose component lives runs";
  EXPECT_TRUE(world.Find("componentGone")) << "its object stays";
}

namespace {
struct Waiter : engine::ComponentOf<Waiter> {
  std::vector<std::string> steps;
  engine::Routine Run() {
    steps.push_back("begin");
    co_await engine::WaitFrame{};
    steps.push_back("next frame");
    co_await engine::WaitSeconds{1.0};
    steps.push_back("after 1s");
  }
  // Each run waits once, records a tick and starts its successor before it ends, so the repetition
  // is a chain of short routines and not one long loop.
  engine::Routine Loop() {
    co_await engine::WaitSeconds{0.5};
    steps.push_back("tick");
    StartRoutine(Loop());  // a fresh routine, as a repeating request does
  }
};
}  // namespace

TEST(Routines, WaitAFrameAndSecondsOfGameTime) {
  engine::World world;
  auto& w = world.CreateObject("w").AddComponent<Waiter>();
  world.Frame(0.1);
  w.StartRoutine(w.Run());
  EXPECT_EQ(w.steps, (std::vector<std::string>{"begin"})) << "runs at once to its first wait";
  world.Frame(0.1);
  EXPECT_EQ(w.steps.back(), "next frame");
  // The routine resumed at 0.2, so its one-second wait ends at 1.2: nine frames reach only 1.1 and
  // the tenth gets there.
  for (int i = 0; i < 9; ++i) world.Frame(0.1);
  EXPECT_EQ(w.steps.back(), "next frame");
  world.Frame(0.1);
  EXPECT_EQ(w.steps.back(), "after 1s");
}

TEST(Routines, RestartingThemselvesRepeatAndEndWithTheComponent) {
  engine::World world;
  auto& obj = world.CreateObject("w");
  auto& w = obj.AddComponent<Waiter>();
  world.Frame(0.1);
  w.StartRoutine(w.Loop());
  // Two seconds of game time hold four ticks: begun at 0.1, they fall at 0.6, 1.1, 1.6 and 2.1,
  // the last of them on the final frame.
  for (int i = 0; i < 20; ++i) world.Frame(0.1);
  EXPECT_EQ(w.steps.size(), 4u);
  world.time().timeScale = 0;
  for (int i = 0; i < 20; ++i) world.Frame(0.1);
  EXPECT_EQ(w.steps.size(), 4u);
  world.Destroy(obj);
  world.time().timeScale = 1;
  // The component can no longer be read, so nothing is compared; these frames give a leftover
  // routine the chance to resume into it and fail.
  for (int i = 0; i < 20; ++i) world.Frame(0.1);
}

// Each fixed step knows where it falls in its frame: steps lie one fixed step apart on game time,
// whatever the frame lengths, with the accumulator's carry counted.
TEST(WorldTime, FixedStepsKnowTheirMomentInsideTheFrame) {
  struct Recorder : engine::ComponentOf<Recorder> {
    std::vector<float> offsets;
    // Read inside the step, since the value belongs to the step being run and changes with the
    // next one.
    void FixedUpdate() override { offsets.push_back(GetWorld().time().fixedStepFrameOffset); }
  };
  engine::World world;
  auto& recorder = world.CreateObject("r").AddComponent<Recorder>();
  world.Frame(0.03);  // one step at 0.02, 0.01 carried
  world.Frame(0.05);  // steps at 0.01, 0.03 and 0.05 (its very end) into this frame
  // The two frames before add up to 0.08, which is four steps, so this one must run none. A fourth
  // step that slipped into it through rounding would show an offset near 0 and not 0.05.
  world.Frame(0.001);
  ASSERT_EQ(recorder.offsets.size(), 4u);
  EXPECT_NEAR(recorder.offsets[0], 0.02, 1e-6);
  EXPECT_NEAR(recorder.offsets[1], 0.01, 1e-6);
  EXPECT_NEAR(recorder.offsets[2], 0.03, 1e-6);
  EXPECT_NEAR(recorder.offsets[3], 0.05, 1e-6);
}
