/*
 * Checks how a ServiceRegistry makes, finds and clears services, both alone and through a World.
 * Counter tallies its constructions and destructions in static fields, which outlast the instances
 * and so are reset before use. Get makes a service on first use and returns the same one
 * afterwards, Find only looks, and Clear destroys what was made.
 */
#include "engine/core/WorldService.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/World.h"

namespace {
struct Counter : engine::WorldService {
  static inline int made = 0;
  static inline int destroyed = 0;
  int seed;
  explicit Counter(int s) : seed(s) { ++made; }
  ~Counter() override { ++destroyed; }
};

// Its constructor needs a world, yet the test asks for the service without arguments, so the world
// has to pass itself in.
struct NeedsWorld : engine::WorldService {
  engine::World* world;
  explicit NeedsWorld(engine::World& w) : world(&w) {}
};
}  // namespace

TEST(ServiceRegistry, MadeOnceOnFirstUseFoundAfterAndDestroyedOnClear) {
  Counter::made = Counter::destroyed = 0;
  engine::ServiceRegistry services;
  EXPECT_EQ(services.Find<Counter>(), nullptr) << "finding does not make";
  Counter& first = services.Get<Counter>(7);
  Counter& again = services.Get<Counter>(99);
  EXPECT_EQ(&first, &again);
  EXPECT_EQ(again.seed, 7) << "later arguments are ignored";
  EXPECT_EQ(services.Find<Counter>(), &first);
  EXPECT_EQ(Counter::made, 1);
  services.Clear();
  EXPECT_EQ(Counter::destroyed, 1);
  EXPECT_EQ(services.Find<Counter>(), nullptr);
}

TEST(ServiceRegistry, StoresNotInstalledAreAnError) {
  engine::ServiceRegistry services;
  EXPECT_THROW(services.Prefs(), std::logic_error);
  EXPECT_THROW(services.GetResources(), std::logic_error);
}

TEST(ServiceRegistry, TheWorldMakesItsServicesFromItself) {
  engine::World world;
  EXPECT_EQ(world.FindService<NeedsWorld>(), nullptr);
  EXPECT_EQ(world.Service<NeedsWorld>().world, &world);
  EXPECT_EQ(world.FindService<NeedsWorld>(), &world.Service<NeedsWorld>());
}
