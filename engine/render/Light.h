// A light the desktop shades with: the sun (directional, along the object's forward axis) or a point.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class LightKind : uint8_t { Directional, Point };

class Light : public ComponentOf<Light> {
 public:
  LightKind kind = LightKind::Directional;
  Color color = Color::White();
  float intensity = 1.0f;
  float range = 10.0f;  // Point only
};

}  // namespace engine
