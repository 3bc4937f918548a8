// The desktop's CPU-side drawing helpers: primitive meshes, the camera matrices, sprite shapes.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshShape.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/gl/Mat4.h"
#include "platform/gl/MeshGeometry.h"
#include "platform/gl/SpriteShapes.h"

namespace {

using engine::Vec3;

// The box starts inside out, so the first vertex sets both corners. A mesh without vertices would
// come back inverted, which is why the caller asserts that there are indices, all of them in
// range, before it relies on this.
engine::Bounds BoundsOf(const desktop::MeshData& mesh) {
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  for (const auto& v : mesh.vertices) {
    lo = {std::min(lo.x, v.px), std::min(lo.y, v.py), std::min(lo.z, v.pz)};
    hi = {std::max(hi.x, v.px), std::max(hi.y, v.py), std::max(hi.z, v.pz)};
  }
  return engine::Bounds::FromMinMax(lo, hi);
}

TEST(MeshGeometry, EveryShapeFillsTheBoundsTheEngineReports) {
  using engine::PrimitiveKind;
  std::vector<engine::MeshShape> shapes;
  for (PrimitiveKind kind : {PrimitiveKind::Cube, PrimitiveKind::Quad, PrimitiveKind::Plane, PrimitiveKind::Sphere,
                             PrimitiveKind::Cylinder})
    shapes.push_back(engine::MeshShape::Primitive(kind));
  shapes.push_back(engine::MeshShape::Ring({0.8f, 1.0f, 0, 45, 0.2f}));
  // An arc that crosses an axis reaches furthest between its two ends, so bounds taken from the
  // end corners alone would be too small here.
  shapes.push_back(engine::MeshShape::Ring({0.5f, 1.5f, 100, 90, 0.4f}));  // crosses the +y axis
  shapes.push_back(engine::MeshShape::Ring({0.8f, 1.0f, 0, -60, 0.2f}));   // a clockwise arc
  // An asset's bounds are handed in by the caller, and this box sits off the origin, so a mesh
  // that ignored the centre would fail.
  shapes.push_back(engine::MeshShape::FromAsset("ship", {{0, 1, 2}, {1, 0.5f, 2}}));
  for (const engine::MeshShape& shape : shapes) {
    const desktop::MeshData mesh = desktop::BuildMesh(shape);
    // These are fatal assertions: a bad index list ends the test before the bounds are compared.
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (uint32_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size());
    const engine::Bounds expected = shape.LocalBounds(), got = BoundsOf(mesh);
    SCOPED_TRACE("shape kind " + std::to_string(static_cast<int>(shape.kind)));
    // Curved outlines are polygons inside the true curve: allow the chord's sag.
    for (int axis = 0; axis < 3; ++axis) {
      // Arrays let one axis number pick x, y or z: lower case holds the minima, upper case the
      // maxima.
      const float e[3] = {expected.Min().x, expected.Min().y, expected.Min().z};
      const float g[3] = {got.Min().x, got.Min().y, got.Min().z};
      const float E[3] = {expected.Max().x, expected.Max().y, expected.Max().z};
      const float G[3] = {got.Max().x, got.Max().y, got.Max().z};
      // The sag of a chord is r * (1 - cos(half its angle)). At radius 0.5 it stays below 0.02
      // while half the angle is under about 16 degrees.
      EXPECT_NEAR(g[axis], e[axis], 0.02f) << "min on axis " << axis;
      EXPECT_NEAR(G[axis], E[axis], 0.02f) << "max on axis " << axis;
    }
  }
  // Kept out of the loop, which demands at least one triangle.
  EXPECT_TRUE(desktop::BuildMesh(engine::MeshShape::Primitive(engine::PrimitiveKind::None)).indices.empty());
}

TEST(CameraMatrices, ProjectWorldPointsWhereTheEngineSaysTheyLand) {
  engine::World world;
  auto& object = world.CreateObject("Main Camera");
  auto& camera = object.AddComponent<engine::Camera>();
  camera.fieldOfView = 50;
  object.transform().SetPosition({1, 3, -6});
  // Turning about all three axes lets a wrong sign or order of rotation show up in the projected
  // points.
  object.transform().SetRotation(engine::Quat::Euler(20, -15, 5));
  const engine::Vec2 screen{540, 960};
  // The view matrix stands on the right because it applies first: world to camera, then camera to
  // clip space.
  const desktop::Mat4 viewProj =
      desktop::Mat4::Perspective(camera.fieldOfView, screen.x / screen.y, camera.nearClip, camera.farClip) *
      desktop::Mat4::ViewFromCamera(object.transform().Position(), object.transform().Rotation());
  for (Vec3 p : {Vec3{0, 0, 0}, Vec3{2, -1, 10}, Vec3{-3, 4, 30}}) {
    const Vec3 expected = camera.WorldToScreenPoint(p, screen);
    const Vec3 ndc = viewProj.Project(p);
    // Maps -1..1 onto the screen: on a width of 540, -1 gives 0, 0 gives 270 and 1 gives 540. The
    // y line has no flip, as both sides count upwards.
    EXPECT_NEAR((ndc.x + 1) * 0.5f * screen.x, expected.x, 0.05f);
    EXPECT_NEAR((ndc.y + 1) * 0.5f * screen.y, expected.y, 0.05f);
    EXPECT_GT(expected.z, 0) << "in front of the camera";
    EXPECT_LT(std::abs(ndc.z), 1.0f) << "inside the depth range";
  }
}

TEST(CameraMatrices, InverseUndoesAPlacement) {
  // The scale differs on each axis, so an inverse that only transposed the rotation and negated
  // the position would not bring the point back.
  const desktop::Mat4 m = desktop::Mat4::Placement({1, 2, 3}, engine::Quat::Euler(10, 20, 30), {2, 3, 4});
  const Vec3 p = (m.Inverse() * m).TransformPoint({5, -6, 7});
  EXPECT_NEAR(p.x, 5, 1e-4f);
  EXPECT_NEAR(p.y, -6, 1e-4f);
  EXPECT_NEAR(p.z, 7, 1e-4f);
}

TEST(SpriteShapes, ShapesAreWhiteWithTheirOutlineInAlpha) {
  struct Case {
    const char* name;
    bool centre, corner;  // opaque at the centre / at a corner
  };
  for (const Case& c : {Case{engine::sprites::kSquare, true, true}, Case{engine::sprites::kCircle, true, false},
                        Case{engine::sprites::kRing, false, false}, Case{engine::sprites::kRoundedRect, true, false},
                        Case{engine::sprites::kStar, true, false}, Case{engine::sprites::kTriangle, true, false},
                        Case{engine::sprites::kFrame, false, true}}) {
    desktop::RgbaImage image;
    ASSERT_TRUE(desktop::MakeShapeImage(c.name, 64, image)) << c.name;
    // Pixels lie row by row, four bytes each with alpha last: (32, 32) is byte (32 * 64 + 32) * 4
    // + 3 = 8323.
    auto alpha = [&](int x, int y) { return image.pixels[(static_cast<size_t>(y) * 64 + x) * 4 + 3]; };
    // The threshold of 200 leaves room for softened edges; a hollow shape must stay at or below
    // it.
    EXPECT_EQ(alpha(32, 32) > 200, c.centre) << c.name;
    EXPECT_EQ(alpha(0, 0) > 200, c.corner) << c.name;
    // This is the red byte of the corner pixel, which must be 255 even for shapes that are not
    // opaque there.
    EXPECT_EQ(image.pixels[0], 255) << "colour comes from the sprite's tint";
  }
  desktop::RgbaImage image;
  // An unknown name is reported by the return value.
  EXPECT_FALSE(desktop::MakeShapeImage("shape:hexagon", 16, image));
}

}  // namespace
