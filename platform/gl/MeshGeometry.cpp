/*
 * Turns a shape description into vertices and a triangle index list, with positions, normals and
 * texture coordinates computed on the CPU. BuildMesh picks a builder by kind, and the builders
 * append to a MeshData through AddVertex and AddFace. Indices are absolute within the mesh, so
 * each appended piece first notes the current vertex count as its base. Vertices are duplicated
 * wherever a normal or texture coordinate must jump, as at box edges and at the seam of a round
 * shape.
 */
#include "platform/gl/MeshGeometry.h"

#include <cmath>

namespace desktop {

namespace {

using engine::Vec3;

void AddVertex(MeshData& m, Vec3 p, Vec3 n, float u, float v) {
  m.vertices.push_back(MeshVertex{p.x, p.y, p.z, n.x, n.y, n.z, u, v});
}

// A flat quad: corner `origin`, edges `du` and `dv`, one normal.
void AddFace(MeshData& m, Vec3 origin, Vec3 du, Vec3 dv, Vec3 normal) {
  // Must be read before the four vertices go in, because the indices below count from it. The
  // winding follows from du and dv alone; the normal is stored as given and is not checked against
  // them.
  const auto base = static_cast<uint32_t>(m.vertices.size());
  AddVertex(m, origin, normal, 0, 0);
  AddVertex(m, origin + du, normal, 1, 0);
  AddVertex(m, origin + du + dv, normal, 1, 1);
  AddVertex(m, origin + dv, normal, 0, 1);
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// The second argument is half the size, so 0.5 on each axis gives a unit cube. Each face lists its
// edges so that du x dv points outward, for example Z x Y = -X on the left; swapping two edges
// would turn that face's winding round.
void AddBox(MeshData& m, Vec3 center, Vec3 half) {
  const Vec3 lo = center - half;
  const Vec3 size = half * 2.0f;
  const Vec3 X{size.x, 0, 0}, Y{0, size.y, 0}, Z{0, 0, size.z};
  AddFace(m, lo, Z, Y, {-1, 0, 0});
  AddFace(m, lo + X, Y, Z, {1, 0, 0});
  AddFace(m, lo, X, Z, {0, -1, 0});
  AddFace(m, lo + Y, Z, X, {0, 1, 0});
  AddFace(m, lo, Y, X, {0, 0, -1});
  AddFace(m, lo + Z, X, Y, {0, 0, 1});
}

// A grid of rings + 1 rows from pole to pole, each with segments + 1 vertices so that u reaches 1
// at the seam. With 16 rings and 24 segments that makes 17 * 25 = 425 vertices. The radius is 0.5.
MeshData Sphere(int rings, int segments) {
  MeshData m;
  for (int r = 0; r <= rings; ++r) {
    const float v = static_cast<float>(r) / rings;
    const float theta = v * engine::kPi;  // from the top pole down
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / segments;
      const float phi = u * 2 * engine::kPi;
      const Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
      AddVertex(m, n * 0.5f, n, u, 1 - v);
    }
  }
  const auto row = static_cast<uint32_t>(segments + 1);
  for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r)
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      // b lies directly below a, one row further on: with 24 segments a row has 25 vertices, so r
      // = 1, s = 2 gives a = 27 and b = 52. At the poles one of the two triangles shrinks to
      // nothing, because a whole row sits on one point.
      const uint32_t a = r * row + s, b = a + row;
      m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  return m;
}

MeshData Cylinder(int segments) {
  MeshData m;
  // Side: duplicated seam so texture coordinates wrap once.
  for (int s = 0; s <= segments; ++s) {
    const float u = static_cast<float>(s) / segments;
    const float a = u * 2 * engine::kPi;
    const Vec3 n{std::cos(a), 0, std::sin(a)};
    AddVertex(m, {n.x * 0.5f, -1, n.z * 0.5f}, n, u, 0);
    AddVertex(m, {n.x * 0.5f, 1, n.z * 0.5f}, n, u, 1);
  }
  for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
    // The side stores its vertices in bottom, top pairs, so even indices are bottom ones and a + 2
    // is the next pair's bottom.
    const uint32_t a = s * 2;
    m.indices.insert(m.indices.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
  }
  // Caps as fans.
  for (int cap = 0; cap < 2; ++cap) {
    const float y = cap == 0 ? -1.0f : 1.0f;
    const Vec3 n{0, y, 0};
    // The caps get their own rim vertices because their normals point along y, not outward like
    // the side's. The rim repeats its first point at the end, so center + 2 + s stays within the
    // fan for the last s.
    const auto center = static_cast<uint32_t>(m.vertices.size());
    AddVertex(m, {0, y, 0}, n, 0.5f, 0.5f);
    for (int s = 0; s <= segments; ++s) {
      const float a = static_cast<float>(s) / segments * 2 * engine::kPi;
      AddVertex(m, {std::cos(a) * 0.5f, y, std::sin(a) * 0.5f}, n, 0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f);
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s)
      m.indices.insert(m.indices.end(), {center, center + 1 + s, center + 2 + s});
  }
  return m;
}

MeshData RingSegment(const engine::RingSegmentShape& ring) {
  MeshData m;
  // A full turn or more in either direction becomes exactly +360, so the surface never overlaps
  // itself and the end caps below are skipped.
  const float arc = std::fabs(ring.arcDegrees) >= 360.0f ? 360.0f : ring.arcDegrees;
  // About one step per 5 degrees keeps the outer edge smooth on a ring a third of the screen wide.
  const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(arc) / 5.0f)));
  // Half the depth goes to each side of z = 0, and a negative depth counts as positive.
  const float halfDepth = std::fabs(ring.depth) * 0.5f;
  const float ri = ring.innerRadius, ro = ring.outerRadius;
  auto at = [&](float radius, int i, float z) {
    const float a = (ring.startDegrees + arc * static_cast<float>(i) / steps) * engine::kDegToRad;
    return Vec3{radius * std::cos(a), radius * std::sin(a), z};
  };
  auto radial = [&](int i) {
    const float a = (ring.startDegrees + arc * static_cast<float>(i) / steps) * engine::kDegToRad;
    return Vec3{std::cos(a), std::sin(a), 0};
  };
  // Appends one band along the arc: corner(i, k) gives the position at step i on edge k (0 or 1),
  // and normal(i) serves both edges. A 90 degree arc has 18 steps, so a band holds 38 vertices and
  // 108 indices.
  auto strip = [&](auto&& corner, auto&& normal) {
    const auto base = static_cast<uint32_t>(m.vertices.size());
    for (int i = 0; i <= steps; ++i) {
      const float u = static_cast<float>(i) / steps;
      AddVertex(m, corner(i, 0), normal(i), u, 0);
      AddVertex(m, corner(i, 1), normal(i), u, 1);
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(steps); ++i) {
      const uint32_t a = base + i * 2;
      m.indices.insert(m.indices.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
    }
  };
  // Front (-z, toward a camera looking along +z) and back faces.
  strip([&](int i, int k) { return at(k ? ro : ri, i, -halfDepth); }, [](int) { return Vec3{0, 0, -1}; });
  strip([&](int i, int k) { return at(k ? ro : ri, i, halfDepth); }, [](int) { return Vec3{0, 0, 1}; });
  // Outer and inner walls.
  strip([&](int i, int k) { return at(ro, i, k ? halfDepth : -halfDepth); }, radial);
  strip([&](int i, int k) { return at(ri, i, k ? halfDepth : -halfDepth); }, [&](int i) { return -radial(i); });
  // End caps, unless the ring is closed.
  if (std::fabs(arc) < 360.0f) {
    for (int end = 0; end < 2; ++end) {
      const int i = end == 0 ? 0 : steps;
      const Vec3 r = radial(i);
      Vec3 tangent{-r.y, r.x, 0};
      // The tangent points toward growing angle, and a cap must face away from the body. With
      // start 0 and arc 90 the first cap's tangent (0, 1, 0) is flipped to (0, -1, 0), while the
      // last keeps its own; a negative arc swaps which end is flipped.
      if ((end == 0) == (arc >= 0)) tangent = -tangent;
      const Vec3 a = at(ri, i, -halfDepth), b = at(ro, i, -halfDepth);
      AddFace(m, a, b - a, {0, 0, 2 * halfDepth}, tangent);
    }
  }
  return m;
}

}  // namespace

MeshData BuildMesh(const engine::MeshShape& shape) {
  using engine::PrimitiveKind;
  MeshData m;
  switch (shape.kind) {
    case PrimitiveKind::None: break;
    case PrimitiveKind::Cube: AddBox(m, {}, {0.5f, 0.5f, 0.5f}); break;
    case PrimitiveKind::Quad: AddFace(m, {-0.5f, -0.5f, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}); break;
    // A 10 by 10 square at y = 0 facing up, with u running along z and v along x.
    case PrimitiveKind::Plane: AddFace(m, {-5, 0, -5}, {0, 0, 10}, {10, 0, 0}, {0, 1, 0}); break;
    case PrimitiveKind::Sphere: m = Sphere(16, 24); break;
    case PrimitiveKind::Cylinder: m = Cylinder(24); break;
    case PrimitiveKind::RingSegment: m = RingSegment(shape.ring); break;
    case PrimitiveKind::Asset: AddBox(m, shape.assetBounds.center, shape.assetBounds.extents); break;
  }
  return m;
}

}  // namespace desktop
