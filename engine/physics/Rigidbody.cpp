/*
 * Registers the body with the world's physics on enable, except on templates, and unregisters it
 * on disable, destroy and destruction; repeated calls end at the slot check in Unregister.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace engine {

Rigidbody::~Rigidbody() {
  if (link_.physics) link_.physics->Unregister(*this);
}

void Rigidbody::OnEnable() {
  if (Object().IsTemplate()) return;
  GetWorld().Service<Physics>().Register(*this);
}

void Rigidbody::OnDisable() {
  if (link_.physics) link_.physics->Unregister(*this);
}

void Rigidbody::OnDestroy() {
  if (link_.physics) link_.physics->Unregister(*this);
}

}  // namespace engine
