// Exact overlap of turned boxes and spheres: the cases an axis-aligned approximation gets wrong.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/physics/Geometry.h"

using engine::Quat;
using engine::Vec3;
using engine::geom::Shape;

namespace {

Shape Box(Vec3 centre, Vec3 size, Quat rotation = Quat::Identity()) {
  Shape s;
  s.kind = Shape::Kind::Box;
  s.centre = centre;
  s.axes[0] = rotation * Vec3::Right();
  s.axes[1] = rotation * Vec3::Up();
  s.axes[2] = rotation * Vec3::Forward();
  s.halfExtents = size * 0.5f;
  return s;
}

Shape Sphere(Vec3 centre, float radius) {
  Shape s;
  s.kind = Shape::Kind::Sphere;
  s.centre = centre;
  s.radius = radius;
  return s;
}

struct OverlapCase {
  const char* name;
  Shape a;
  Shape b;
  bool overlap;
};
void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }


class ShapeOverlap : public testing::TestWithParam<OverlapCase> {};

TEST_P(ShapeOverlap, MatchesTheTrueGeometry) {
  const OverlapCase& c = GetParam();
  EXPECT_EQ(engine::geom::Overlap(c.a, c.b), c.overlap);
  EXPECT_EQ(engine::geom::Overlap(c.b, c.a), c.overlap);
}

const Quat kYaw45 = Quat::Euler(0, 45, 0);
const Quat kTilted = Quat::Euler(30, 45, 10);

INSTANTIATE_TEST_SUITE_P(
    Geometry, ShapeOverlap,
    testing::Values(
        OverlapCase{"FacesTouch", Box({0, 0, 0}, {1, 1, 1}), Box({1, 0, 0}, {1, 1, 1}), true},
        OverlapCase{"Apart", Box({0, 0, 0}, {1, 1, 1}), Box({1.01f, 0, 0}, {1, 1, 1}), false},
        // Their world bounds overlap, the boxes do not: a yawed diamond beside a box's corner.
        OverlapCase{"DiamondBesideCorner", Box({0, 0, 0}, {1, 1, 1}), Box({1.15f, 0, 1.15f}, {1, 1, 1}, kYaw45),
                    false},
        OverlapCase{"DiamondTipInFace", Box({0, 0, 0}, {1, 1, 1}), Box({1.2f, 0, 0}, {1, 1, 1}, kYaw45), true},
        // Only an edge-against-edge axis separates these two.
        OverlapCase{"CrossedEdgesApart", Box({0, 0, 0}, {2, 0.2f, 0.2f}, Quat::Euler(0, 0, 45)),
                    Box({0, 0.45f, 0.3f}, {0.2f, 0.2f, 2}, Quat::Euler(45, 0, 0)), false},
        OverlapCase{"TiltedInside", Box({0, 0, 0}, {4, 4, 4}), Box({0.5f, 0.2f, 0}, {1, 2, 0.5f}, kTilted), true},
        OverlapCase{"SphereOffCorner", Sphere({0.9f, 0.9f, 0}, 0.5f), Box({0, 0, 0}, {1, 1, 1}), false},
        OverlapCase{"SphereOnFace", Sphere({0.9f, 0, 0}, 0.5f), Box({0, 0, 0}, {1, 1, 1}), true},
        OverlapCase{"SphereByDiamondEdge", Sphere({0, 0, 1.2f}, 0.5f), Box({0, 0, 0}, {1, 1, 1}, kYaw45), true},
        OverlapCase{"Spheres", Sphere({0, 0, 0}, 0.5f), Sphere({0, 0.99f, 0}, 0.5f), true},
        OverlapCase{"SpheresApart", Sphere({0, 0, 0}, 0.5f), Sphere({0, 1.01f, 0}, 0.5f), false}),
    [](const testing::TestParamInfo<OverlapCase>& info) { return info.param.name; });

TEST(Geometry, BoundsInASpaceCoverTheShapeSeenFromThere) {
  // A unit box yawed 45 degrees at world (0, 0, 5), seen from a root at z = 4 scaled by 2.
  engine::geom::Placement root{{0, 0, 4}, Quat::Identity(), {2, 2, 2}};
  const auto bounds = engine::geom::BoundsInSpace(Box({0, 0, 5}, {1, 1, 1}, kYaw45), root);
  const float half = 0.70710678f / 2;  // half the diagonal, halved by the scale
  EXPECT_NEAR(bounds.min.x, -half, 1e-5f);
  EXPECT_NEAR(bounds.max.z, 0.5f + half, 1e-5f);
  EXPECT_NEAR(bounds.max.y, 0.25f, 1e-5f);
}

}  // namespace
