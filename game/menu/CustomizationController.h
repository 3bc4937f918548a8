// The ball-style grid: one button per catalogue style, built before the first frame, with one
// button selected at a time. The choice lives only here; the level's colours come from the
// colour sets.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class GridLayout;
class RectTransform;
}  // namespace engine::ui

namespace Orvane::Velmora {

class BallStyleButton;

class CustomizationController : public engine::ComponentOf<CustomizationController> {
 public:
  // Designer-set.
  engine::Ref<engine::ui::GridLayout> Grid;
  engine::Ref<engine::GameObject> BallButtonPrefab;
  engine::Ref<engine::ui::RectTransform> BallButtonParent;
  float ScreenWidth = 0;
  engine::Ref<engine::ui::RectTransform> Viewport;
  // Set by code.
  engine::Ref<BallStyleButton> SelectedBall;
  std::vector<engine::Ref<BallStyleButton>> m_ballStyles;

  void Start() override;
  void OnBallStyleClick(BallStyleButton* ballStyle);
  void RemapRefs(const engine::RefRemap& map) override;
};

}  // namespace Orvane::Velmora
