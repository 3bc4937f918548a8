// A full-screen cover that fades in (hiding the menu, while the level loads) and out (showing the
// menu as it starts). Each fade announces its start with its duration, which the menu music's
// fades follow (MainMenuTransitionActions). While covering, it catches every touch.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/menu/MenuEvents.h"

namespace engine::ui {
class Image;
}

namespace Orvane::Velmora {

class ScreenFade : public engine::ComponentOf<ScreenFade> {
 public:
  engine::Ref<engine::ui::Image> Cover;  // designer-set: a full-screen image
  float startFadeSeconds = 0.4f;         // designer-set: the fade out as the menu starts; 0: none
  EventFloat onFadeInStarted;
  EventFloat onFadeOutStarted;

  void Start() override;
  void FadeIn(float seconds);
  void FadeOut(float seconds);
  void RemapRefs(const engine::RefRemap& map) override;

 private:
  engine::Routine Fade(float from, float to, float seconds);
};

}  // namespace Orvane::Velmora
