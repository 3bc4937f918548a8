/*
 * Runs a World frame by frame and checks when hooks are called, when destruction takes effect and
 * how failures in hooks are reported. Probes write entries such as "a.Start" into the test's
 * Journal, and the order of the entries is the order of the calls. Small components declared
 * inside the tests make requests or throw during Update, since some effects can be seen only from
 * within a frame. Filter picks out one hook, IndexOf places one call.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/Probe.h"

using testing_support::EarlyProbe;
using testing_support::Journal;
using testing_support::Probe;

namespace {
// Matches by suffix, so callers pass the leading dot: ".Update" leaves out "b.LateUpdate" and
// "a.FixedUpdate", which "Update" would let in.
std::vector<std::string> Filter(const Journal& j, std::string_view hook) {
  std::vector<std::string> out;
  for (auto& e : j)
    if (e.ends_with(hook)) out.push_back(e);
  return out;
}
// Gives j.size() for a missing entry. The tests use that as their sign of absence, and in an order
// check it places a missing call after all the others.
size_t IndexOf(const Journal& j, const std::string& entry) {
  return static_cast<size_t>(std::find(j.begin(), j.end(), entry) - j.begin());
}
}  // namespace

TEST(Lifecycle, AwakeOfAllBeforeAnyStartAndExecutionOrderRespected) {
  engine::World world;
  Journal j;
  world.RegisterScene(0, [&](engine::World& w) {
    w.CreateObject("a").AddComponent<Probe>(j, "a");
    w.CreateObject("b").AddComponent<EarlyProbe>(j, "b");
    w.CreateObject("c").AddComponent<Probe>(j, "c");
  });
  world.LoadScene(0);
  // Nothing starts until the first frame; every Awake already ran, in creation order.
  EXPECT_EQ(Filter(j, ".Awake"), (std::vector<std::string>{"a.Awake", "b.Awake", "c.Awake"}));
  EXPECT_TRUE(Filter(j, ".Start").empty());

  world.Frame(1.0 / 60);
  // b is created second but its EarlyProbe goes first in Start and Update; a and c keep creation
  // order. Awake above ignores this order.
  EXPECT_EQ(Filter(j, ".Start"), (std::vector<std::string>{"b.Start", "a.Start", "c.Start"}));
  EXPECT_EQ(Filter(j, ".Update"), (std::vector<std::string>{"b.Update", "a.Update", "c.Update"}));
  EXPECT_LT(IndexOf(j, "c.Awake"), IndexOf(j, "b.Start"));
  EXPECT_LT(IndexOf(j, "c.Start"), IndexOf(j, "b.Update"));
  EXPECT_LT(IndexOf(j, "c.Update"), IndexOf(j, "b.LateUpdate"));
}

TEST(Lifecycle, StartRunsBeforeFirstFixedStepAndInactiveObjectsWaitForActivation) {
  engine::World world;
  Journal j;
  auto& sleeper = world.CreateObject("sleeper");
  // Switched off before the probe is added, so that the probe has no chance to wake first.
  sleeper.SetActive(false);
  sleeper.AddComponent<Probe>(j, "s");
  world.CreateObject("a").AddComponent<Probe>(j, "a");
  // 0.02 s is long enough for a fixed step in the first frame.
  world.Frame(0.02);
  EXPECT_LT(IndexOf(j, "a.Start"), IndexOf(j, "a.FixedUpdate"));
  EXPECT_EQ(IndexOf(j, "s.Awake"), j.size()) << "an inactive object's components do not wake";

  sleeper.SetActive(true);
  EXPECT_NE(IndexOf(j, "s.Awake"), j.size()) << "activation wakes at once";
  j.clear();
  world.Frame(1.0 / 60);
  EXPECT_EQ(Filter(j, ".Start"), (std::vector<std::string>{"s.Start"}));
  j.clear();
  sleeper.SetActive(false);
  world.Frame(1.0 / 60);
  EXPECT_EQ(IndexOf(j, "s.Update"), j.size()) << "inactive objects are not updated";
  EXPECT_EQ(j.front(), "s.OnDisable");
}

TEST(Lifecycle, DestructionTakesEffectAtEndOfFrameAndHandlesReadEmpty) {
  engine::World world;
  Journal j;
  auto& obj = world.CreateObject("victim");
  auto& probe = obj.AddComponent<Probe>(j, "v");
  engine::Ref<engine::GameObject> objRef(obj);
  engine::Ref<Probe> probeRef(probe);
  engine::Ref<engine::Transform> transformRef(obj.transform());
  world.Frame(1.0 / 60);

  struct Killer : engine::ComponentOf<Killer> {
    engine::Ref<engine::GameObject> target;
    bool sawTargetAfterDestroy = false;
    void Update() override {
      // Once the victim is gone the handle reads empty, so later frames make no second request.
      if (!target) return;
      GetWorld().Destroy(*target);
      sawTargetAfterDestroy = static_cast<bool>(target);
    }
  };
  auto& killer = world.CreateObject("killer").AddComponent<Killer>();
  killer.target = objRef;
  j.clear();
  world.Frame(1.0 / 60);
  EXPECT_TRUE(killer.sawTargetAfterDestroy) << "still readable in the frame of the request";
  EXPECT_FALSE(objRef);
  EXPECT_FALSE(probeRef);
  EXPECT_FALSE(transformRef);
  EXPECT_EQ(j.back(), "v.OnDestroy");
  EXPECT_EQ(world.Find("victim"), nullptr);
}

TEST(Lifecycle, ExceptionInHookIsLoggedWithComponentAndHookAndFrameGoesOn) {
  struct Faulty : engine::ComponentOf<Faulty> {
    void Update() override { throw std::runtime_error("boom"); }
  };
  engine::World world;
  Journal j;
  world.CreateObject("bad").AddComponent<Faulty>();
  world.CreateObject("good").AddComponent<Probe>(j, "g");
  engine::LogCapture log;
  world.Frame(1.0 / 60);
  ASSERT_EQ(log.Count(engine::LogChannel::Error), 1);
  // The ASSERT above guards this index: with no error logged there would be no first text.
  const std::string msg = log.Texts(engine::LogChannel::Error)[0];
  EXPECT_NE(msg.find("Faulty.Update"), std::string::npos) << msg;
  EXPECT_NE(msg.find("'bad'"), std::string::npos) << msg;
  EXPECT_NE(msg.find("boom"), std::string::npos) << msg;
  EXPECT_NE(IndexOf(j, "g.LateUpdate"), j.size());
}

TEST(Lifecycle, OnlyTypesThatOverrideAHookAreListedForIt) {
  struct Quiet : engine::ComponentOf<Quiet> {};
  engine::World world;
  for (int i = 0; i < 1000; ++i) world.CreateObject("q").AddComponent<Quiet>();
  Journal j;
  world.CreateObject("p").AddComponent<Probe>(j, "p");
  world.Frame(1.0 / 60);
  // A type that overrides no hook has an empty mask, so the thousand Quiet objects need no hook
  // calls.
  EXPECT_EQ(engine::detail::HooksOf<Quiet>(), 0u);
  EXPECT_NE(engine::detail::HooksOf<Probe>() & engine::HookBit(engine::Hook::Update), 0u);
}

TEST(Lifecycle, PauseAndQuitReachLiveComponents) {
  struct AppWatcher : engine::ComponentOf<AppWatcher> {
    // Must be set before any pause or quit, as the hooks use it unchecked.
    std::vector<std::string>* seen = nullptr;
    void OnApplicationPause(bool p) override { seen->push_back(p ? "pause" : "resume"); }
    void OnApplicationQuit() override { seen->push_back("quit"); }
  };
  engine::World world;
  std::vector<std::string> seen;
  world.CreateObject("w").AddComponent<AppWatcher>().seen = &seen;
  world.Frame(1.0 / 60);
  world.SetApplicationPaused(true);
  world.SetApplicationPaused(false);
  world.Quit();
  EXPECT_EQ(seen, (std::vector<std::string>{"pause", "resume", "quit"}));
  // The quit entry arrived although no objects remain, so components are told before they are
  // removed.
  EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST(Lifecycle, DestroyingAComponentRemovesItAtFrameEndAndMarksItPendingUntilThen) {
  struct Remover : engine::ComponentOf<Remover> {
    engine::Component* target = nullptr;
    bool pendingSeen = false;
    void Update() override {
      if (!target) return;
      GetWorld().Destroy(*target);
      pendingSeen = target->IsDestroyPending();
      // A raw pointer does not empty itself like a Ref, so it is cleared before the component is
      // removed at the end of this frame.
      target = nullptr;
    }
  };
  engine::World world;
  Journal j;
  auto& obj = world.CreateObject("host");
  auto& probe = obj.AddComponent<Probe>(j, "p");
  engine::Ref<Probe> probeRef(probe);
  auto& remover = world.CreateObject("remover").AddComponent<Remover>();
  world.Frame(1.0 / 60);
  remover.target = &probe;
  world.Frame(1.0 / 60);
  EXPECT_TRUE(remover.pendingSeen);
  EXPECT_FALSE(probeRef);
  EXPECT_EQ(obj.GetComponent<Probe>(), nullptr);
  EXPECT_EQ(j.back(), "p.OnDestroy");
  EXPECT_NE(world.Find("host"), nullptr) << "the object itself stays";
}

TEST(Lifecycle, AHookFailingTheSameWayEveryFrameIsReportedOnce) {
  struct Stuck : engine::ComponentOf<Stuck> {
    int frames = 0;
    void Update() override {
      ++frames;
      // Frames 1 to 4 throw one message and 5 to 10 the other: ten failures, two distinct, so two
      // log entries.
      throw std::runtime_error(frames < 5 ? "link missing" : "something else");
    }
  };
  engine::World world;
  world.CreateObject("stuck").AddComponent<Stuck>();
  engine::LogCapture log;
  for (int i = 0; i < 10; ++i) world.Frame(1.0 / 60);
  EXPECT_EQ(log.Count(engine::LogChannel::Error), 2) << "one per distinct failure";
}
