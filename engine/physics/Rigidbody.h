// Marks an object as a moving body: its colliders and those of its descendants (down to the next
// Rigidbody) are tested against everything else each fixed step. Objects without one never test
// each other, so a road full of static triggers costs nothing between themselves.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/PhysicsLink.h"

namespace engine {

class Rigidbody : public ComponentOf<Rigidbody> {
 public:
  ~Rigidbody() override;

  void OnEnable() final;
  void OnDisable() final;
  void OnDestroy() final;

 private:
  friend class Physics;
  PhysicsLink link_;
};

}  // namespace engine
