/*
 * Builds a world-space sphere from the local centre and radius; signs are dropped, so radius 0.5
 * under scale (1, -3, 2) gives 1.5.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

geom::Shape SphereCollider::WorldShape() const {
  const Transform& t = GetTransform();
  const Vec3 s = t.LossyScale();
  geom::Shape shape;
  shape.kind = geom::Shape::Kind::Sphere;
  shape.centre = t.TransformPoint(Center());
  shape.radius = std::fabs(radius_) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  return shape;
}

}  // namespace engine
