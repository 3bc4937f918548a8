// Taking a spin zone off the road.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "engine/physics/BoxCollider.h"
#include "level/LevelRig.h"

using namespace level_test;

namespace {
// Runs `body` once from its Update: inside a frame, where destruction waits for the frame's end,
// as it does for trigger contacts.
struct InFrame : engine::ComponentOf<InFrame> {
  std::function<void()> body;
  void Update() override {
    if (body) std::exchange(body, nullptr)();
  }
};

struct ZoneRig {
  ZoneRig() : rig(Options()) {
    rig.Load();
    zone = rig.koreo->allObjectsOnRoad.at(1).Get();
    end = zone->transform().GetChild(2).Object().GetComponent<SpinDestroyTrigger>();
    toucher = &rig.world.CreateObject("Toucher").AddComponent<engine::BoxCollider>();
  }
  static RigOptions Options() {
    RigOptions o;
    o.events = {Point(600, kRed), Span(1200, 3000, kLeftZone), Point(3600, kBlue)};
    return o;
  }
  LevelRig rig;
  engine::GameObject* zone = nullptr;
  SpinDestroyTrigger* end = nullptr;
  engine::BoxCollider* toucher = nullptr;
};
}  // namespace

TEST(SpinDestroyTrigger, TakesItsZoneOffTheRoadOnceEvenWhenReachedTwice) {
  ZoneRig z;
  ASSERT_NE(z.end, nullptr);
  engine::ParticleSystem& left = z.rig.world.CreateObject("LeftTurbine").AddComponent<engine::ParticleSystem>();
  engine::ParticleSystem& right = z.rig.world.CreateObject("RightTurbine").AddComponent<engine::ParticleSystem>();
  left.Play();  // the spin that started in the zone set the turbines going
  right.Play();
  z.rig.catcher->leftTurbine = left;
  z.rig.catcher->rightTurbine = right;
  engine::Ref<engine::GameObject> zoneRef(z.zone);

  auto& contact = z.rig.world.CreateObject("Contacts").AddComponent<InFrame>();
  contact.body = [&] {
    z.end->OnTriggerEnter(*z.toucher);
    EXPECT_EQ(z.rig.koreo->allObjectsOnRoad.size(), 2u);
    EXPECT_EQ(left.StopCount(), 1u);
    EXPECT_EQ(right.StopCount(), 1u);
    z.rig.koreo->allObjectsOnRoad.pop_front();  // a road line takes the nearest object meanwhile
    z.end->OnTriggerEnter(*z.toucher);           // and a second collider reaches the volume
    ASSERT_EQ(z.rig.koreo->allObjectsOnRoad.size(), 1u) << "the second removal finds nothing";
    EXPECT_EQ(z.rig.koreo->allObjectsOnRoad.front()->transform().GetChild(0).Object().GetComponent<Chip>()->color,
              PartColor::blue);
    EXPECT_TRUE(z.zone->IsDestroyPending());
  };
  z.rig.Step();
  EXPECT_FALSE(zoneRef) << "the zone is gone at the end of the frame";
  EXPECT_EQ(z.rig.koreo->chips.size(), 2u) << "no chip was touched";
}

TEST(SpinDestroyTrigger, WithoutTurbinesItStillRemovesTheZoneSilently) {
  ZoneRig z;
  engine::LogCapture log;
  engine::Ref<engine::GameObject> zoneRef(z.zone);
  z.end->OnTriggerEnter(*z.toucher);  // outside a frame the zone goes at once
  EXPECT_FALSE(zoneRef);
  EXPECT_EQ(z.rig.koreo->allObjectsOnRoad.size(), 2u);
  EXPECT_EQ(log.Entries().size(), 0u);
  EXPECT_EQ(z.rig.koreo->scores, 0);
}
