// A component's registration with the world's physics. Copies start unregistered: a copied
// collider registers itself when its own object becomes active.
#pragma once

#include <cstdint>

namespace engine {

class Physics;

struct PhysicsLink {
  PhysicsLink() = default;
  PhysicsLink(const PhysicsLink&) {}
  PhysicsLink& operator=(const PhysicsLink&) { return *this; }

  Physics* physics = nullptr;  // cleared by the physics service when it goes first
  int32_t slot = -1;           // index in the service's table while registered
  uint64_t order = 0;          // first-registration order, kept across re-enables (0: never)
};

}  // namespace engine
