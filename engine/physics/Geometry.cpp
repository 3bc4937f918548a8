/*
 * Exact tests between oriented boxes and spheres, plus the bounds used to narrow down candidates.
 * Overlap picks the routine for the pair of kinds, and RayEntry solves a quadratic for spheres and
 * clips against three slabs for boxes. Placement undoes an object's rotation and scale so that
 * BoundsInSpace can express a world shape in that object's local space. The box axes and the ray
 * direction must be unit length.
 */
#include "engine/physics/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::geom {
namespace {

Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float At(Vec3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

// Extent along each world axis of the box spanned by three (already scaled) half-axis vectors.
Vec3 ExtentOf(Vec3 a, Vec3 b, Vec3 c) { return Abs(a) + Abs(b) + Abs(c); }

bool BoxBox(const Shape& a, const Shape& b) {
  // Separating axes: the 3 + 3 face normals and the 9 edge cross products. The small epsilon keeps
  // near-parallel edges (whose cross product is almost zero) from reporting a false separation.
  constexpr float kEpsilon = 1e-6f;
  float r[3][3];
  float absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // Element [i][j] is the component of b's axis j along a's axis i, so the tests below can
      // work entirely in a's frame.
      r[i][j] = Vec3::Dot(a.axes[i], b.axes[j]);
      absR[i][j] = std::fabs(r[i][j]) + kEpsilon;
    }
  const Vec3 d = b.centre - a.centre;
  const float t[3] = {Vec3::Dot(d, a.axes[0]), Vec3::Dot(d, a.axes[1]), Vec3::Dot(d, a.axes[2])};
  const float ea[3] = {a.halfExtents.x, a.halfExtents.y, a.halfExtents.z};
  const float eb[3] = {b.halfExtents.x, b.halfExtents.y, b.halfExtents.z};

  // Face normals of a. Two aligned boxes with half extents 0.5 and centres 1 apart give 1 against
  // just over 1, so touching is not a separation.
  for (int i = 0; i < 3; ++i) {
    const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    if (std::fabs(t[i]) > ea[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    // Carries the centre offset from a's axes onto b's axis j, reusing r.
    const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::fabs(tj) > ra + eb[j]) return false;
  }
  // Axis a[i] x b[j] is perpendicular to both edges, so only the other two extents of each box
  // contribute. It needs no normalising, because both sides of the comparison scale with its
  // length.
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      const float tt = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      if (std::fabs(tt) > ra + rb) return false;
    }
  }
  return true;
}

bool SphereBox(const Shape& sphere, const Shape& box) {
  // Closest point of the box to the sphere's centre, in the box's own axes.
  const Vec3 d = sphere.centre - box.centre;
  float distanceSq = 0;
  for (int i = 0; i < 3; ++i) {
    const float h = At(box.halfExtents, i);
    const float p = Vec3::Dot(d, box.axes[i]);
    // Negative while the centre lies between the two faces, which then add nothing; a centre
    // inside the box leaves distance 0. With half extents 1 and a centre at (4, 5, 0) the excesses
    // are 3 and 4, so a radius of 5 just touches.
    const float outside = std::fabs(p) - h;
    if (outside > 0) distanceSq += outside * outside;
  }
  return distanceSq <= sphere.radius * sphere.radius;
}

}  // namespace

Aabb BoundsOf(const Shape& shape) {
  if (shape.kind == Shape::Kind::Sphere) {
    const float r = shape.radius;
    return Aabb::Around(shape.centre, {r, r, r});
  }
  return Aabb::Around(shape.centre, ExtentOf(shape.axes[0] * shape.halfExtents.x, shape.axes[1] * shape.halfExtents.y,
                                             shape.axes[2] * shape.halfExtents.z));
}

bool Overlap(const Shape& a, const Shape& b) {
  using K = Shape::Kind;
  if (a.kind == K::Box && b.kind == K::Box) return BoxBox(a, b);
  if (a.kind == K::Sphere && b.kind == K::Box) return SphereBox(a, b);
  if (a.kind == K::Box && b.kind == K::Sphere) return SphereBox(b, a);
  const Vec3 d = a.centre - b.centre;
  const float reach = a.radius + b.radius;
  return Vec3::Dot(d, d) <= reach * reach;
}

std::optional<float> RayEntry(const Shape& shape, Vec3 origin, Vec3 unitDirection, float maxDistance) {
  if (shape.kind == Shape::Kind::Sphere) {
    const Vec3 m = origin - shape.centre;
    // With a unit direction the hit distances solve t*t + 2*b*t + c = 0. From 5 away, aimed at the
    // centre of a radius 1 sphere, c is 24, b is -5 and the discriminant 1, so the entry is at 4.
    const float c = Vec3::Dot(m, m) - shape.radius * shape.radius;
    if (c <= 0) return std::nullopt;  // starts inside
    const float b = Vec3::Dot(m, unitDirection);
    if (b > 0) return std::nullopt;  // outside and pointing away
    const float discriminant = b * b - c;
    if (discriminant < 0) return std::nullopt;
    const float t = std::max(0.0f, -b - std::sqrt(discriminant));
    if (t > maxDistance) return std::nullopt;
    return t;
  }

  // Slabs in the box's own axes.
  const Vec3 d = origin - shape.centre;
  float entry = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    const float h = At(shape.halfExtents, i);
    const float o = Vec3::Dot(d, shape.axes[i]);
    const float v = Vec3::Dot(unitDirection, shape.axes[i]);
    if (std::fabs(o) > h) inside = false;
    // Dividing by a near-zero v could give infinities or NaN; a ray running between the two faces
    // is simply not limited by this slab.
    if (std::fabs(v) < 1e-12f) {
      if (std::fabs(o) > h) return std::nullopt;  // parallel to this slab and outside it
      continue;
    }
    float t1 = (-h - o) / v;
    float t2 = (h - o) / v;
    if (t1 > t2) std::swap(t1, t2);
    // The ray is in the box only while within all slabs at once, hence the latest entry and the
    // earliest exit; once they cross, it misses.
    entry = std::max(entry, t1);
    exit = std::min(exit, t2);
    if (entry > exit) return std::nullopt;
  }
  // A start on the surface still counts as inside, since the flag is cleared only beyond a face. A
  // negative exit means the box lies behind the origin.
  if (inside || exit < 0 || entry < 0 || entry > maxDistance) return std::nullopt;
  return entry;
}

bool Placement::Invertible() const {
  // Negative scales pass, as mirroring can be undone; the threshold keeps the divisions in
  // ToLocalVector from blowing up.
  const auto usable = [](float s) { return std::isfinite(s) && std::fabs(s) > 1e-12f; };
  return usable(scale.x) && usable(scale.y) && usable(scale.z);
}

Vec3 Placement::ToLocalVector(Vec3 world) const {
  // Reverses the placement's order: rotation comes off first, then scale. Position plays no part,
  // so directions and half axes can be mapped too.
  const Vec3 unrotated = rotation.Inverse() * world;
  return {unrotated.x / scale.x, unrotated.y / scale.y, unrotated.z / scale.z};
}

Vec3 Placement::ToLocalPoint(Vec3 world) const { return ToLocalVector(world - position); }

Aabb BoundsInSpace(const Shape& world, const Placement& space) {
  const Vec3 centre = space.ToLocalPoint(world.centre);
  if (world.kind == Shape::Kind::Sphere) {
    const float r = world.radius;
    // A sphere looks the same under rotation, so only scale matters: radius 1 under scale 2 spans
    // 0.5. Without Abs a negative scale would yield empty bounds.
    return Aabb::Around(centre, Abs(Vec3{r / space.scale.x, r / space.scale.y, r / space.scale.z}));
  }
  return Aabb::Around(centre, ExtentOf(space.ToLocalVector(world.axes[0] * world.halfExtents.x),
                                       space.ToLocalVector(world.axes[1] * world.halfExtents.y),
                                       space.ToLocalVector(world.axes[2] * world.halfExtents.z)));
}

}  // namespace engine::geom
