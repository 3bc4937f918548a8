/*
 * Gives the local box of each kind of shape and turns a kind's text name into its enum value.
 * LocalBounds answers most kinds from fixed half-sizes, returns the stored box for assets, and
 * hands ring segments to RingBounds, which works the box out from the arc. No result is cached, so
 * a changed ring gives a new box at the next call.
 */
#include "engine/render/MeshShape.h"

#include <cmath>

namespace engine {

namespace {
// The arc's box: its end points on both radii plus every axis crossing (0, 90, 180, 270 degrees)
// that lies inside the arc, where the outer edge reaches furthest.
Bounds RingBounds(const RingSegmentShape& ring) {
  const float start = ring.startDegrees;
  const float arc = std::fabs(ring.arcDegrees) >= 360.0f ? 360.0f : ring.arcDegrees;
  // A negative arc sweeps backwards, so its low end becomes the start: start 30 with arc -90 gives
  // from -60 and span 90.
  const float from = arc >= 0 ? start : start + arc;
  const float span = std::fabs(arc);
  auto point = [](float radius, float degrees) {
    const float r = degrees * kDegToRad;
    return Vec3{radius * std::cos(r), radius * std::sin(r), 0};
  };
  Bounds b{point(ring.innerRadius, from), {}};
  b.Encapsulate(point(ring.outerRadius, from));
  b.Encapsulate(point(ring.innerRadius, from + span));
  b.Encapsulate(point(ring.outerRadius, from + span));
  // First multiple of 90 at or after `from`.
  float axis = std::ceil(from / 90.0f) * 90.0f;
  // From 30 over 90 degrees the first axis is 90, which is added, and 180 lies past the end at
  // 120. The small margin keeps an axis that rounding puts just beyond the end.
  for (; axis <= from + span + 1e-4f; axis += 90.0f) b.Encapsulate(point(ring.outerRadius, axis));
  b.center.z = 0;
  // The points all lie at z 0, so the thickness is set afterwards; fabs keeps a negative depth
  // from giving a negative extent.
  b.extents.z = std::fabs(ring.depth) * 0.5f;
  return b;
}
}  // namespace

Bounds MeshShape::LocalBounds() const {
  switch (kind) {
    case PrimitiveKind::None: return {};
    case PrimitiveKind::Cube: return {{}, {0.5f, 0.5f, 0.5f}};
    case PrimitiveKind::Quad: return {{}, {0.5f, 0.5f, 0}};
    case PrimitiveKind::Plane: return {{}, {5, 0, 5}};
    case PrimitiveKind::Sphere: return {{}, {0.5f, 0.5f, 0.5f}};
    case PrimitiveKind::Cylinder: return {{}, {0.5f, 1, 0.5f}};
    case PrimitiveKind::RingSegment: return RingBounds(ring);
    case PrimitiveKind::Asset: return assetBounds;
  }
  return {};
}

// The match is exact and case-sensitive, and `out` keeps its old value on false. The Asset kind
// has no entry, so "asset" is refused.
bool ParsePrimitiveKind(std::string_view text, PrimitiveKind& out) {
  struct Entry {
    std::string_view name;
    PrimitiveKind kind;
  };
  static constexpr Entry kNames[] = {
      {"none", PrimitiveKind::None},         {"cube", PrimitiveKind::Cube},     {"quad", PrimitiveKind::Quad},
      {"plane", PrimitiveKind::Plane},       {"sphere", PrimitiveKind::Sphere}, {"cylinder", PrimitiveKind::Cylinder},
      {"ring", PrimitiveKind::RingSegment},
  };
  for (const Entry& e : kNames)
    if (e.name == text) {
      out = e.kind;
      return true;
    }
  return false;
}

}  // namespace engine
