// Turns the preview panel's artwork clockwise while the music plays, and puts it back upright.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace Orvane::Velmora {

class PreviewRotation : public engine::ComponentOf<PreviewRotation> {
 public:
  engine::Ref<engine::Transform> Preview;  // designer-set
  float RotationSpeed = 1;                 // degrees per second, designer-set
  bool m_rotate = false;
  engine::Quat m_defaultRotation{};

  void Rotate(bool rotate) { m_rotate = rotate; }
  void RestoreDefaultRotation();
  void Start() override;
  void Update() override;
  void RemapRefs(const engine::RefRemap& map) override { Preview.Remap(map); }
};

// Keeps the width of a viewport (nothing reads it yet).
class LayoutContentScaler : public engine::ComponentOf<LayoutContentScaler> {
 public:
  engine::Ref<engine::Transform> Viewport;  // designer-set: an object with a RectTransform
  float ViewportWidth = 0;

  void Update() override;
  void RemapRefs(const engine::RefRemap& map) override { Viewport.Remap(map); }
};

}  // namespace Orvane::Velmora
