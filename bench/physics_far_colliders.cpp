// Per-step cost of the trigger physics with few and with many far colliders under a road parent
// that moves every frame. The index keeps far colliders out of the step, so the two figures should
// be about equal.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchArgs.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::Vec3;

struct Options {
  int steps = 2000;
  int repeats = 5;
};

// The two per-step averages hold running sums while a run is in progress and become means only at
// its end.
struct Result {
  double physicsMicrosPerStep = 0;
  double frameMicros = 0;
  double candidatesPerStep = 0;
  double exactTestsPerStep = 0;
  // Counts the steps that had at least one contact, not the contacts themselves. A value above
  // zero shows that the road really carried chips through the catcher.
  int contactSteps = 0;
};

constexpr const char* kDescription =
    "Per-step cost of trigger contacts with 100 and with 10,000 far colliders under a road parent\n"
    "that moves every frame.";


// The catcher (one body: its own volume and four parts around the ring), a road with a chip every
// two units near the catcher, and `farCount` chips from 500 units on, which never come near.
Result RunOnce(int farCount, const Options& options) {
  engine::World world;
  Clock::time_point stepStart;
  double physicsSeconds = 0;
  // This system and the one added after Physics is requested bracket the physics step: the first
  // stamps the clock, the second adds the time since. The timing relies on systems running in the
  // order they are added and on the service joining them when it is first requested, so keep these
  // three statements in this order.
  world.AddFixedStepSystem([&] { stepStart = Clock::now(); });
  engine::Physics& physics = world.Service<engine::Physics>();
  world.AddFixedStepSystem([&] { physicsSeconds += std::chrono::duration<double>(Clock::now() - stepStart).count(); });

  engine::GameObject& catcher = world.CreateObject("Catcher");
  catcher.AddComponent<engine::Rigidbody>();
  catcher.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
  const Vec3 partPlaces[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
  for (Vec3 place : partPlaces) {
    engine::GameObject& part = world.CreateObject("Part", &catcher.transform());
    part.transform().SetLocalPosition(place);
    part.AddComponent<engine::BoxCollider>().SetSize({0.8f, 0.8f, 0.3f});
  }

  engine::GameObject& road = world.CreateObject("Road");
  // The collider sits two levels below the road, so moving the road changes its world position
  // without its own transform being touched.
  const auto addChip = [&](Vec3 at) {
    engine::GameObject& roadObject = world.CreateObject("RoadObject", &road.transform());
    roadObject.transform().SetLocalPosition(at);
    engine::GameObject& chip = world.CreateObject("Chip", &roadObject.transform());
    chip.AddComponent<engine::BoxCollider>().SetSize({0.4f, 0.4f, 0.4f});
  };
  const float speed = 10;  // road units per second
  // The 100 matches the warm-up frames below; change both together, or the near chips run out
  // before the measurement ends.
  const double seconds = (options.steps + 100) * double(world.time().fixedDeltaTime);
  // One chip per two units of travel, plus one. A travel of 421 units gives 210 + 1 = 211 chips,
  // the last at z = 422, so the catcher still has chips ahead at the end.
  const int nearCount = static_cast<int>(speed * seconds / 2) + 1;
  // The sides alternate between x = 1 and x = -1, where the catcher's side parts sit, so the chips
  // meet those parts in turn.
  for (int i = 0; i < nearCount; ++i) addChip({float(i % 2 == 0 ? 1 : -1), 0, 2.0f + 2.0f * float(i)});
  // Packed half a unit apart: 10,000 chips reach from z = 500 to z = 5499.5.
  for (int i = 0; i < farCount; ++i) addChip({float(i % 3) - 1, 0, 500.0f + 0.5f * float(i)});

  const float dt = world.time().fixedDeltaTime;
  Result result;
  // The frame time equals the fixed step, so that one frame stands for one physics step; the
  // per-step figures divide by the number of frames and depend on this. The road moves first, so
  // the step sees the new positions.
  const auto frame = [&] {
    road.transform().SetLocalPosition(road.transform().LocalPosition() - Vec3{0, 0, speed * dt});
    world.Frame(dt);
  };
  for (int i = 0; i < 100; ++i) frame();  // warm-up: index built, scratch buffers grown
  // The timing system captured this variable by reference, so clearing it here drops the warm-up's
  // share.
  physicsSeconds = 0;
  const auto start = Clock::now();
  for (int i = 0; i < options.steps; ++i) {
    frame();
    // Read after each frame, because the stats describe the last step only and the next one
    // replaces them.
    const auto& stats = physics.LastStepStats();
    result.candidatesPerStep += stats.candidates;
    result.exactTestsPerStep += stats.exactTests;
    if (stats.contacts > 0) ++result.contactSteps;
  }
  result.candidatesPerStep /= options.steps;
  result.exactTestsPerStep /= options.steps;
  const double total = std::chrono::duration<double>(Clock::now() - start).count();
  // Seconds to microseconds per step: 0.01 s over 2000 steps gives 5.
  result.physicsMicrosPerStep = physicsSeconds * 1e6 / options.steps;
  result.frameMicros = total * 1e6 / options.steps;
  return result;
}

// Keeps the whole run with the lowest physics time, so its frame time and counts belong to that
// same run and are not minima of their own. The first run is taken unconditionally, since the
// zeros of a fresh result would beat any measured time.
Result Best(int farCount, const Options& options) {
  Result best;
  for (int r = 0; r < options.repeats; ++r) {
    Result run = RunOnce(farCount, options);
    if (r == 0 || run.physicsMicrosPerStep < best.physicsMicrosPerStep) best = run;
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  engine::cli::CommandLine cli("bench_physics_far_colliders", kDescription);
  bench::AddCount(cli.App(), "--steps", options.steps, 10'000'000, "fixed steps measured per run");
  bench::AddCount(cli.App(), "--repeats", options.repeats, 10'000'000, "runs per configuration; the fastest is reported");
  if (auto stop = cli.Parse(argc, argv)) return *stop;

  std::printf("%-14s %18s %14s %16s %18s %14s\n", "far colliders", "physics us/step", "frame us", "candidates/step",
              "exact tests/step", "contact steps");
  std::vector<Result> results;
  // The ratio line below reads these results by position: index 0 is the small count, index 1 the
  // large one.
  for (int farCount : {100, 10000}) {
    const Result r = Best(farCount, options);
    results.push_back(r);
    std::printf("%-14d %18.2f %14.2f %16.2f %18.2f %14d\n", farCount, r.physicsMicrosPerStep, r.frameMicros,
                r.candidatesPerStep, r.exactTestsPerStep, r.contactSteps);
  }
  std::printf("ratio 10000 / 100: physics %.2fx, frame %.2fx (fastest of %d runs of %d steps)\n",
              results[1].physicsMicrosPerStep / results[0].physicsMicrosPerStep,
              results[1].frameMicros / results[0].frameMicros, options.repeats, options.steps);
  return 0;
}
