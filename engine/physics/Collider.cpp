/*
 * Ties a collider's presence in the physics to its enabled state; shape changes and removals are
 * passed on only while link_.physics is set.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace engine {

Collider::~Collider() {
  if (link_.physics) link_.physics->Unregister(*this);
}

void Collider::SetCenter(Vec3 centre) {
  centre_ = centre;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  if (link_.physics) link_.physics->MarkDirty(*this);
}

void Collider::OnEnable() {
  // Returning before Service<Physics>() means a template neither registers nor brings the service
  // into being.
  if (Object().IsTemplate()) return;
  GetWorld().Service<Physics>().Register(*this);
}

void Collider::OnDisable() {
  if (link_.physics) link_.physics->Unregister(*this);
}

void Collider::OnDestroy() {
  if (link_.physics) link_.physics->Unregister(*this);
}

}  // namespace engine
