// Base of the trigger volumes. Size and centre are in the object's local space and follow the
// object's world placement (position, rotation and scale). Every collider is a trigger: it reports
// enter / stay / leave to the components of both objects, never pushes anything.
//
// A collider on an object with a Rigidbody (on itself or an ancestor) moves with that body and is
// tested every fixed step. Any other collider is static: it is indexed in the local space of its
// topmost ancestor, which may move, turn and scale uniformly at no cost; moving a static collider
// any other way (its own or an intermediate parent's placement, a new parent, a non-uniform scale
// of the topmost ancestor) needs Physics::Reindex on it.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/PhysicsLink.h"

namespace engine {

class Collider : public Component {
 public:
  Collider() = default;
  Collider(const Collider& other) : Component(other), centre_(other.centre_) {}
  ~Collider() override;

  Vec3 Center() const { return centre_; }
  void SetCenter(Vec3 centre);

  // The volume in world space now.
  virtual geom::Shape WorldShape() const = 0;
  geom::Aabb WorldBounds() const { return geom::BoundsOf(WorldShape()); }
  // Registered with the physics: enabled on an active object of a running scene.
  bool IsRegistered() const { return link_.slot >= 0; }

  // Registration follows the component's liveness; an inactive object costs the physics nothing.
  void OnEnable() final;
  void OnDisable() final;
  void OnDestroy() final;

 protected:
  // Size or shape changed: the static index must see the new bounds.
  void ShapeChanged();

 private:
  friend class Physics;
  Vec3 centre_{};
  PhysicsLink link_;
};

}  // namespace engine
