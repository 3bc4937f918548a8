// The scene-wide look: the sky material and the ambient light. A world service.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"

namespace engine {

class RenderSettings : public WorldService {
 public:
  explicit RenderSettings(World& /*world*/) {}

  MaterialPtr skybox;  // null: cameras clearing to the sky show their background colour
  Color ambientColor{0.4f, 0.4f, 0.45f, 1};
  float ambientIntensity = 1.0f;
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogStart = 20.0f, fogEnd = 200.0f;
};

}  // namespace engine
