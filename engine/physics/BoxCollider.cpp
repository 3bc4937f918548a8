/*
 * Builds the world-space box from local size, centre and the object's transform; a resize goes
 * through ShapeChanged.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

void BoxCollider::SetSize(Vec3 size) {
  size_ = size;
  ShapeChanged();
}

geom::Shape BoxCollider::WorldShape() const {
  const Transform& t = GetTransform();
  const Quat rotation = t.Rotation();
  const Vec3 scaled = Vec3::Scale(size_, t.LossyScale());
  geom::Shape shape;
  shape.kind = geom::Shape::Kind::Box;
  shape.centre = t.TransformPoint(Center());
  shape.axes[0] = rotation * Vec3::Right();
  shape.axes[1] = rotation * Vec3::Up();
  shape.axes[2] = rotation * Vec3::Forward();
  // Half extents must not be negative, so a mirrored scale is folded back: size 2 at scale -3
  // gives 3.
  shape.halfExtents = {std::fabs(scaled.x) * 0.5f, std::fabs(scaled.y) * 0.5f, std::fabs(scaled.z) * 0.5f};
  return shape;
}

}  // namespace engine
