// The HUD's play-time read-outs: a thin progress bar (the HUD's own progress along the road, 0
// to 1), the running score and the touch pause button. Designer-placed outside the catcher; all
// three step aside while the second-chance panel or the result screen is up, which stay as they were.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class LevelProgressHud : public engine::ComponentOf<LevelProgressHud> {
 public:
  engine::Ref<engine::ui::Image> progressFill;  // designer: a horizontally filled image
  engine::Ref<engine::ui::Text> runningScore;   // designer
  engine::Ref<engine::GameObject> pauseButton;  // designer

  void LateUpdate() override;
  void RemapRefs(const engine::RefRemap& map) override;

 private:
  int shownScore_ = -1;
};
