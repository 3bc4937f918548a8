// Cost per object of laying out a scene the way a level does: copy a template N times (each copy
// wakes at once and waits for its Start), park the copy's child inactive before the first frame
// (the road object stays, its chip waits), then run that frame. The cost per object should
// not grow with N (the start queue does no work for an object that leaves it).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "bench/BenchArgs.h"
#include "engine/core/World.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Chip : engine::ComponentOf<Chip> {
  int frames = 0;
  void Update() override { ++frames; }
};

double MicrosecondsPerObject(int count) {
  engine::World world;
  auto& roadObject = world.CreateTemplate("road object");
  roadObject.AddComponent<Chip>();
  world.CreateTemplate("chip", &roadObject.transform()).AddComponent<Chip>();
  const auto start = Clock::now();
  for (int i = 0; i < count; ++i) world.Instantiate(roadObject).transform().GetChild(0).Object().SetActive(false);
  world.Frame(1.0 / 60);
  const std::chrono::duration<double, std::micro> elapsed = Clock::now() - start;
  return elapsed.count() / count;
}

}  // namespace

int main(int argc, char** argv) {
  int largest = 100000;
  engine::cli::CommandLine cli(
      "bench_world_parking",
      "Microseconds per object to copy N road objects, park each one's chip and run the start pass,\n"
      "at N/100, N/10 and N.");
  bench::AddCount(cli.App(), "--objects", largest, 10'000'000, "the largest count");
  if (auto stop = cli.Parse(argc, argv)) return *stop;
  const int counts[] = {std::max(1, largest / 100), std::max(1, largest / 10), largest};
  double first = 0;
  double last = 0;
  std::printf("%10s  %14s\n", "objects", "us per object");
  for (int count : counts) {
    const double us = MicrosecondsPerObject(count);
    if (count == counts[0]) first = us;
    last = us;
    std::printf("%10d  %14.3f\n", count, us);
  }
  std::printf("per-object ratio %d / %d: %.2f\n", largest, counts[0], last / first);
  return 0;
}
