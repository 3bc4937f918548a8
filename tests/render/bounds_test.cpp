/*
 * Compares the axis-aligned boxes of mesh, ring and sprite renderers with values worked out by
 * hand. World boxes are checked after the object's and its parent's transforms are applied, while
 * ring shapes are checked in their own local space.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

using engine::Bounds;
using engine::MeshShape;
using engine::PrimitiveKind;
using engine::Quat;
using engine::Vec3;

namespace {
void ExpectNear(Vec3 actual, Vec3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}
}  // namespace

TEST(RendererBounds, WorldBoundsFollowPositionRotationAndScale) {
  const float r2 = std::sqrt(2.0f);
  struct Case {
    const char* name;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    Vec3 parentScale;
    Vec3 center, extents;
  };
  // The unit cube has half-size 0.5. Turned by 45 degrees, its half-width is 0.5 * cos 45 + 0.5 *
  // sin 45 = r2 / 2. Rolling the box of length 4 swings its half-length 2 from x to y. A parent
  // scale of 3 multiplies the local position as well as the size: centre 1 becomes 3 and extent
  // 0.5 becomes 1.5.
  const Case cases[] = {
      {"plain", {1, 2, 3}, Quat::Identity(), {1, 1, 1}, {1, 1, 1}, {1, 2, 3}, {0.5f, 0.5f, 0.5f}},
      {"scaled", {0, 0, 0}, Quat::Identity(), {2, 4, 1}, {1, 1, 1}, {0, 0, 0}, {1, 2, 0.5f}},
      {"yaw 45", {0, 0, 0}, Quat::Euler(0, 45, 0), {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, {r2 / 2, 0.5f, r2 / 2}},
      {"roll 90 of a long box", {0, 0, 0}, Quat::Euler(0, 0, 90), {4, 1, 1}, {1, 1, 1}, {0, 0, 0}, {0.5f, 2, 0.5f}},
      {"parent scale moves and grows", {1, 0, 0}, Quat::Identity(), {1, 1, 1}, {3, 3, 3}, {3, 0, 0}, {1.5f, 1.5f, 1.5f}},
  };
  for (const Case& c : cases) {
    // A new world per case keeps one case's objects and parent scale out of the next.
    engine::World world;
    auto& parent = world.CreateObject("parent");
    parent.transform().SetLocalScale(c.parentScale);
    auto& o = world.CreateObject("box", &parent.transform());
    o.transform().SetLocalPosition(c.position);
    o.transform().SetLocalRotation(c.rotation);
    o.transform().SetLocalScale(c.scale);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.SetMesh(MeshShape::Primitive(PrimitiveKind::Cube));
    const Bounds b = r.WorldBounds();
    ExpectNear(b.center, c.center, c.name);
    ExpectNear(b.extents, c.extents, c.name);
  }
}

TEST(RendererBounds, RingSegmentBoundsCoverTheArc) {
  // A quarter ring from 0 to 90 degrees reaches the outer radius on both axes and is depth thick.
  engine::RingSegmentShape quarter{0.5f, 1.0f, 0.0f, 90.0f, 0.4f};
  // The ring lies in the xy plane and its depth is centred on z = 0, so a depth of 0.4 spans -0.2
  // to 0.2. The ends of the arc lie on the axes, which puts the minimum at 0 and not at the inner
  // radius.
  Bounds b = MeshShape::Ring(quarter).LocalBounds();
  ExpectNear(b.Min(), {0, 0, -0.2f}, "quarter min");
  ExpectNear(b.Max(), {1, 1, 0.2f}, "quarter max");

  // A 45-degree slice centred on +y (67.5..112.5) peaks at the outer radius on y only.
  engine::RingSegmentShape top{0.8f, 1.0f, 67.5f, 45.0f, 0.2f};
  b = MeshShape::Ring(top).LocalBounds();
  // The highest point is inside the arc, at 90 degrees. The outer corners reach only sin 67.5,
  // about 0.924, so a box built from corners alone would be too low.
  EXPECT_NEAR(b.Max().y, 1.0f, 1e-5f);
  // The lowest points are the inner corners: 0.8 * sin 67.5 is about 0.739.
  EXPECT_NEAR(b.Min().y, 0.8f * std::sin(67.5f * engine::kDegToRad), 1e-5f);
  EXPECT_NEAR(b.center.x, 0.0f, 1e-5f);
}

TEST(RendererBounds, SpriteBoundsAreFlatAndPlaced) {
  engine::World world;
  auto& o = world.CreateObject("chip sprite");
  o.transform().SetPosition({0, 1, 5});
  auto& s = o.AddComponent<engine::SpriteRenderer>();
  s.size = {2, 1};
  // Extents are half the size, so 2 by 1 gives 1 and 0.5, and a sprite has no thickness.
  ExpectNear(s.WorldBounds().extents, {1, 0.5f, 0}, "sprite");
  ExpectNear(s.WorldBounds().center, {0, 1, 5}, "sprite");
}
