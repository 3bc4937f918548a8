// Shapes of trigger volumes and the exact tests between them: oriented boxes and spheres, their
// overlap, a ray's entry distance, and bounds of a shape seen from another object's local space.
#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace engine::geom {

// Axis-aligned box; an empty one has min > max.
struct Aabb {
  Vec3 min{1, 1, 1};
  Vec3 max{-1, -1, -1};

  static Aabb Around(Vec3 centre, Vec3 halfExtents) { return {centre - halfExtents, centre + halfExtents}; }
  Vec3 Centre() const { return (min + max) * 0.5f; }
  bool IsEmpty() const { return !(min.x <= max.x && min.y <= max.y && min.z <= max.z); }
  // Touching boxes overlap, as touching volumes are in contact.
  bool Overlaps(const Aabb& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
           o.min.z <= max.z;
  }
  bool Contains(const Aabb& o) const {
    return min.x <= o.min.x && min.y <= o.min.y && min.z <= o.min.z && o.max.x <= max.x && o.max.y <= max.y &&
           o.max.z <= max.z;
  }
  Aabb Grown(float margin) const { return {min - Vec3{margin, margin, margin}, max + Vec3{margin, margin, margin}}; }
};

// A volume in world space: an oriented box (centre, three unit axes, half extents) or a sphere.
struct Shape {
  enum class Kind { Box, Sphere };
  Kind kind = Kind::Box;
  Vec3 centre{};
  Vec3 axes[3] = {Vec3::Right(), Vec3::Up(), Vec3::Forward()};
  Vec3 halfExtents{};  // box only
  float radius = 0;    // sphere only
};

Aabb BoundsOf(const Shape& shape);

// Exact for every orientation (separating axes for two boxes); touching counts as overlap.
bool Overlap(const Shape& a, const Shape& b);

// Distance along the unit direction at which the ray enters the shape, within maxDistance.
// A ray that starts inside a shape does not hit it: a query from within a volume sees what lies
// beyond, as the game's ray from a chip expects.
std::optional<float> RayEntry(const Shape& shape, Vec3 origin, Vec3 unitDirection, float maxDistance);

// Placement of an object in world space: world = position + rotation * (scale * local).
struct Placement {
  Vec3 position{};
  Quat rotation{};
  Vec3 scale{1, 1, 1};

  // False when a scale is zero (or not finite): then nothing maps back into its space.
  bool Invertible() const;
  Vec3 ToLocalPoint(Vec3 world) const;
  Vec3 ToLocalVector(Vec3 world) const;
};

// Tight bounds, in the local space of `space`, of a world-space shape. `space` must be invertible.
Aabb BoundsInSpace(const Shape& world, const Placement& space);

}  // namespace engine::geom
