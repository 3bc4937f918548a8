/*
 * Checks the rotation conventions and the parent and child arithmetic of Transform against values
 * worked out by hand. The placement tests build small trees in a World, change a position,
 * rotation or parent, and compare world and local results. The child tests compare order, indexes
 * and counts with what was added and removed. Vectors go through ExpectNear, because rotations
 * computed in float rarely give exact zeros and ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

namespace {
void ExpectNear(engine::Vec3 a, engine::Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Quaternion, EulerRoundTripAndRotation) {
  const engine::Quat yaw = engine::Quat::Euler(0, 90, 0);
  // Fixes the direction of turns: 90 degrees about y takes forward, +z, to +x, and 90 degrees
  // about x takes up, +y, to +z.
  ExpectNear(yaw * engine::Vec3::Forward(), {1, 0, 0});
  const engine::Quat pitch = engine::Quat::Euler(90, 0, 0);
  ExpectNear(pitch * engine::Vec3::Up(), {0, 0, 1});
  for (engine::Vec3 e : {engine::Vec3{10, 20, 30}, engine::Vec3{0, 45, 0}, engine::Vec3{300, 120, 5}}) {
    // Different angle triples can describe the same rotation, so the test compares the rotations
    // and not the angles that come back.
    const engine::Vec3 back = engine::Quat::Euler(e).EulerAngles();
    EXPECT_LT(engine::Quat::Angle(engine::Quat::Euler(back), engine::Quat::Euler(e)), 0.1f);  // acos near 1 limits float precision
  }
}

TEST(Transform, WorldAndLocalPlacementThroughParents) {
  engine::World world;
  auto& parent = world.CreateObject("parent");
  parent.transform().SetLocalPosition({0, 0, 10});
  parent.transform().SetLocalRotation(engine::Quat::Euler(0, 90, 0));
  parent.transform().SetLocalScale({2, 2, 2});
  auto& child = world.CreateObject("child", &parent.transform());
  child.transform().SetLocalPosition({0, 0, 1});
  // The parent's scale doubles (0, 0, 1) to (0, 0, 2), its yaw turns that to (2, 0, 0), and its
  // position moves it to (2, 0, 10).
  ExpectNear(child.transform().Position(), {2, 0, 10});
  // Setting a world position has to go back through the parent's move, turn and scale to find the
  // local one; the scale itself stays as it was.
  child.transform().SetPosition({0, 0, 0});
  ExpectNear(child.transform().Position(), {0, 0, 0});
  ExpectNear(child.transform().LossyScale(), {2, 2, 2});
}

TEST(Transform, ReparentKeepsOrResetsWorldPlacement) {
  engine::World world;
  auto& a = world.CreateObject("a");
  a.transform().SetLocalPosition({5, 0, 0});
  auto& b = world.CreateObject("b");
  b.transform().SetLocalPosition({1, 2, 3});
  // With true the world position is kept, so the local one becomes (1, 2, 3) less (5, 0, 0). With
  // false, further down, the local values are kept and, without a parent, become the world ones.
  b.transform().SetParent(&a.transform(), true);
  ExpectNear(b.transform().Position(), {1, 2, 3});
  ExpectNear(b.transform().LocalPosition(), {-4, 2, 3});
  b.transform().SetParent(nullptr, false);
  ExpectNear(b.transform().Position(), {-4, 2, 3});
  // A transform under itself would form a loop with no root.
  EXPECT_THROW(a.transform().SetParent(&a.transform()), std::invalid_argument);
}

TEST(Transform, TurnsAboutOwnAndWorldAxes) {
  engine::World world;
  auto& o = world.CreateObject("o");
  o.transform().SetRotation(engine::Quat::Euler(90, 0, 0));  // forward now points down
  o.transform().Rotate({0, 0, 1}, 90, engine::Space::Self);
  auto& w = world.CreateObject("w");
  w.transform().SetRotation(engine::Quat::Euler(90, 0, 0));
  w.transform().Rotate({0, 1, 0}, 90, engine::Space::World);
  ExpectNear(o.transform().Forward(), {0, -1, 0});        // own z turn keeps forward
  ExpectNear(w.transform().Forward(), {0, -1, 0});        // world y turn keeps a downward forward
  // The pitch about x left right at +x, and the turn about the world's y takes it to -z. A turn
  // about the object's own y would have moved forward instead.
  ExpectNear(w.transform().Right(), {0, 0, -1});
}

TEST(Transform, ChildByIndexAndDirectChildByName) {
  engine::World world;
  auto& root = world.CreateObject("root");
  auto& first = world.CreateObject("first", &root.transform());
  world.CreateObject("second", &root.transform());
  world.CreateObject("deep", &first.transform());
  EXPECT_EQ(root.transform().GetChild(1).Object().Name(), "second");
  EXPECT_THROW(root.transform().GetChild(2), std::out_of_range);
  EXPECT_NE(root.transform().Find("first"), nullptr);
  EXPECT_EQ(root.transform().Find("deep"), nullptr) << "only direct children";
}

TEST(Transform, ChildrenStayInOrderWhileManyLeaveAndJoin) {
  // Removal leaves gaps that are closed later; order, indexes and counts must never show them.
  engine::World world;
  auto& root = world.CreateObject("root");
  auto& elsewhere = world.CreateObject("elsewhere");
  // A plain vector that gets the same removals and additions as the child list and serves as the
  // reference for it.
  std::vector<engine::Transform*> expected;
  for (int i = 0; i < 200; ++i) expected.push_back(&world.CreateObject(std::to_string(i), &root.transform()).transform());
  // From the front (as the road loses them), from the middle and from the end, past compactions.
  for (int step = 0; step < 150; ++step) {
    const size_t at = step % 3 == 0 ? 0 : step % 3 == 1 ? expected.size() / 2 : expected.size() - 1;
    expected[at]->SetParent(&elsewhere.transform());
    expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(at));
    // Adds 15 children over the run against 150 removed, so the list shrinks from 200 to 65 and is
    // never empty, which the index of the last child relies on.
    if (step % 10 == 0) expected.push_back(&world.CreateObject("late", &root.transform()).transform());

    const engine::Transform& r = root.transform();
    ASSERT_EQ(r.ChildCount(), static_cast<int>(expected.size()));
    std::vector<engine::Transform*> walked(r.Children().begin(), r.Children().end());
    ASSERT_EQ(walked, expected) << "step " << step;
    // Lookup by index and a child's own index are checked apart from the walk above, since a gap
    // could upset one and leave the others right.
    for (const size_t probe : {size_t{0}, expected.size() / 3, expected.size() - 1}) {
      EXPECT_EQ(&r.GetChild(static_cast<int>(probe)), expected[probe]);
      EXPECT_EQ(expected[probe]->SiblingIndex(), static_cast<int>(probe));
    }
  }
  EXPECT_EQ(elsewhere.transform().ChildCount(), 150);
}
