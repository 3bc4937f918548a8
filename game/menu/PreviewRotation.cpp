/*
 * Spins a transform about its own z axis while m_rotate is set, and records a viewport's resolved
 * width each frame.
 */
#include "game/menu/PreviewRotation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace Orvane::Velmora {

// The rotation at start is what RestoreDefaultRotation() returns to; restoring does not stop the
// turning, which Rotate(false) does.
void PreviewRotation::Start() {
  if (engine::Transform* t = Preview.Get()) m_defaultRotation = t->LocalRotation();
}

void PreviewRotation::RestoreDefaultRotation() {
  if (engine::Transform* t = Preview.Get()) t->SetLocalRotation(m_defaultRotation);
}

void PreviewRotation::Update() {
  if (!m_rotate) return;
  if (engine::Transform* t = Preview.Get())
    t->Rotate(engine::Vec3{0, 0, 1}, -(RotationSpeed * GetWorld().time().deltaTime), engine::Space::Self);
}

void LayoutContentScaler::Update() {
  if (engine::Transform* t = Viewport.Get()) ViewportWidth = engine::ui::ResolveFrame(t->Object()).size.x;
}

}  // namespace Orvane::Velmora
