// One button of the ball-style grid: the style's picture, its cost and buy button, and the
// selection marker. A click on a style that is free or owned selects it and tells the controller.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/menu/OnBallStyleClickEvent.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui
namespace Orvane {
class BallScriptableObject;
}

namespace Orvane::Velmora {

class BallStyleButton : public engine::ComponentOf<BallStyleButton> {
 public:
  std::optional<OnBallStyleClickEvent> OnClickEvent;
  // Designer-set in the button template.
  engine::Ref<engine::ui::Image> Preview;
  engine::Ref<engine::GameObject> Selection;
  engine::Ref<engine::ui::Button> ButtonBuy;
  engine::Ref<engine::ui::Text> TextCost;
  std::shared_ptr<BallScriptableObject> m_ball;

  void Init(std::shared_ptr<BallScriptableObject> ball);
  void Select(bool value);
  void OnClick();
  // Buys the style with gold when the balance covers its cost; nothing happens otherwise.
  void OnBuyButtonClick();
  bool Usable() const;

  void RemapRefs(const engine::RefRemap& map) override;
};

}  // namespace Orvane::Velmora
