// The ray query: it sees trigger volumes, moving and static, at the right point and distance, and
// nothing beyond its reach.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <optional>

#include "engine/physics/SphereCollider.h"
#include "physics/PhysicsScene.h"

using engine::GameObject;
using engine::Quat;
using engine::RaycastHit;
using engine::Vec3;
using testing_support::PhysicsScene;

namespace {

struct RayCase {
  const char* name;
  Vec3 origin;
  Vec3 direction;
  float maxDistance;
  std::optional<float> distance;  // none: a miss
};
void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }


// A trigger box of size 2 at z = 5 (faces at z = 4 and 6) under a road root that has moved by 20
// since the box was indexed, so the index's space is not the world's.
class RayAgainstABox : public testing::TestWithParam<RayCase> {};

TEST_P(RayAgainstABox, HitsAtTheFaceWithinReachOnly) {
  PhysicsScene s;
  GameObject& road = s.world.CreateObject("Road");
  road.transform().SetLocalPosition({0, 0, 10});
  GameObject& box = s.Static("Box", &road.transform(), {0, 0, -25}, {2, 2, 2});
  s.Steps();
  road.transform().SetLocalPosition({0, 0, 30});
  const RayCase& c = GetParam();
  const auto hit = s.physics().Raycast(c.origin, c.direction, c.maxDistance);
  if (!c.distance) {
    EXPECT_FALSE(hit) << "hit " << hit->collider->Object().Name() << " at " << hit->distance;
    return;
  }
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->Object(), &box);
  EXPECT_NEAR(hit->distance, *c.distance, 1e-5f);
  const Vec3 expected = c.origin + c.direction.Normalized() * *c.distance;
  EXPECT_NEAR(hit->point.x, expected.x, 1e-5f);
  EXPECT_NEAR(hit->point.y, expected.y, 1e-5f);
  EXPECT_NEAR(hit->point.z, expected.z, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Raycast, RayAgainstABox,
    testing::Values(RayCase{"AlongZ", {0, 0, 0}, {0, 0, 1}, 10, 4.0f},
                    RayCase{"DirectionNeedNotBeUnit", {0.5f, 0.5f, 0}, {0, 0, 3}, 10, 4.0f},
                    RayCase{"ExactlyAtReach", {0, 0, 2.5f}, {0, 0, 1}, 1.5f, 1.5f},
                    RayCase{"JustBeyondReach", {0, 0, 2.5f}, {0, 0, 1}, 1.49f, std::nullopt},
                    RayCase{"Unbounded", {0, 0, -100}, {0, 0, 1}, INFINITY, 104.0f},
                    RayCase{"FromTheSide", {-3, 0, 5}, {1, 0, 0}, 5, 2.0f},
                    RayCase{"PassesBeside", {1.1f, 0, 0}, {0, 0, 1}, 10, std::nullopt},
                    RayCase{"PointsAway", {0, 0, 0}, {0, 0, -1}, 10, std::nullopt},
                    RayCase{"StartsInside", {0, 0, 5}, {0, 0, 1}, 10, std::nullopt},
                    RayCase{"ZeroDirection", {0, 0, 0}, {0, 0, 0}, 10, std::nullopt},
                    RayCase{"ZeroReach", {0, 0, 4}, {0, 0, 1}, 0, std::nullopt}),
    [](const testing::TestParamInfo<RayCase>& info) { return info.param.name; });

TEST(Raycast, SeesTurnedVolumesUnderATurnedAndMovedRoot) {
  // A unit box turned 45 degrees about y shows an edge to a ray along z: the hit is half a
  // diagonal in front of its centre. Its root is moved and turned too.
  PhysicsScene s;
  GameObject& root = s.world.CreateObject("Root");
  root.transform().SetLocalPosition({3, 0, 0});
  root.transform().SetLocalRotation(Quat::Euler(0, 90, 0));  // local +x now points to world -z
  GameObject& box = s.Static("Diamond", &root.transform(), {-5, 0, -3});  // world (0, 0, 5)
  box.transform().SetLocalRotation(Quat::Euler(0, 45, 0));
  s.Steps();
  const auto hit = s.physics().Raycast({0, 0, 0}, {0, 0, 1}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->Object(), &box);
  EXPECT_NEAR(hit->distance, 5 - std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(hit->point.x, 0, 1e-4f);
}

TEST(Raycast, ReturnsTheNearestOfMovingAndStaticVolumes) {
  PhysicsScene s;
  GameObject& road = s.world.CreateObject("Road");
  s.Static("Far", &road.transform(), {0, 0, 8});
  GameObject& part = s.Body("Part", {0, 0, 4});
  GameObject& ball = s.world.CreateObject("Ball");
  ball.transform().SetLocalPosition({0, 0, 6});
  ball.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
  s.Steps();

  auto hit = s.physics().Raycast({0, 0, 0}, {0, 0, 1}, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->Object(), &part);
  EXPECT_NEAR(hit->distance, 3.5f, 1e-5f);

  // A switched-off collider is not seen: the ray goes on to the sphere, then to the far box.
  part.GetComponent<engine::Collider>()->SetEnabled(false);
  hit = s.physics().Raycast({0, 0, 0}, {0, 0, 1}, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->Object(), &ball);
  EXPECT_NEAR(hit->distance, 5.5f, 1e-5f);
  ball.SetActive(false);
  hit = s.physics().Raycast({0, 0, 0}, {0, 0, 1}, 20);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 7.5f, 1e-5f);
}

TEST(Raycast, FromAHookSeesThePartsButNotTheSwitchedOffChip) {
  // The catch of a chip: inside the part's enter hook the chip's collider is switched off and a ray
  // from one unit behind the chip along its forward axis, 1.5 long, finds the part's front face.
  PhysicsScene s;
  GameObject& part = s.Body("Part", {0, 0, 0});
  GameObject& road = s.world.CreateObject("Road");
  GameObject& chip = s.Static("Chip", &road.transform(), {0, 0, 0.7f}, {0.5f, 0.5f, 0.5f});
  chip.transform().SetLocalRotation(Quat::Euler(0, 180, 0));  // forward points to -z, towards the part
  std::optional<RaycastHit> hit;
  part.GetComponent<testing_support::TriggerRecorder>()->onEnter = [&](engine::Collider& other) {
    other.SetEnabled(false);
    const engine::Transform& t = other.GetTransform();
    hit = s.physics().Raycast(t.Position() - t.Forward(), t.Forward(), 1.5f);
  };
  s.Steps();
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->Object(), &part);
  EXPECT_NEAR(hit->point.z, 0.5f, 1e-5f);
  EXPECT_NEAR(hit->distance, 1.2f, 1e-5f);
}

}  // namespace
