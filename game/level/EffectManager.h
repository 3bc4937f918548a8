// The level's stage and colour-style configuration, set by the scene builder from assets.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/level/StagesSettings.h"
#include "game/level/StyleSettings.h"

namespace engine {
class MeshRenderer;
class Material;
}  // namespace engine

class EffectManager : public engine::ComponentOf<EffectManager> {
 public:
  static inline engine::Ref<EffectManager> instance;

  engine::Ref<engine::MeshRenderer> road;
  std::vector<StyleSettings> styles;
  std::vector<StagesSettings> stages;
  std::shared_ptr<engine::Material> redChipsMat;
  std::shared_ptr<engine::Material> blueChipsMat;

  void Awake() override { instance = *this; }
};
