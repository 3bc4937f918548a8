// Keeps a text label equal to the player's gold.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Text;
}

namespace Orvane::Velmora {

class DisplayGold : public engine::ComponentOf<DisplayGold> {
 public:
  engine::Ref<engine::ui::Text> Gold;  // designer-set

  void Start() override;
  void OnDisable() override;
  void OnGoldValueChanged();
  void RemapRefs(const engine::RefRemap& map) override { Gold.Remap(map); }

 private:
  int m_listener = 0;
};

}  // namespace Orvane::Velmora
