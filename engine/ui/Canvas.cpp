#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

float Canvas::ScaleFactor(Vec2 screen) const {
  if (!scaleWithScreenSize || referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 ||
      screen.y <= 0)
    return constantScale > 0 ? constantScale : 1.0f;
  // Blending in log space keeps a wide and a tall screen symmetric about the reference: doubling the
  // width and halving the height at match 0.5 leaves the scale at 1.
  const float byWidth = std::log2(screen.x / referenceResolution.x);
  const float byHeight = std::log2(screen.y / referenceResolution.y);
  return std::exp2(Lerp(byWidth, byHeight, Clamp01(matchWidthOrHeight)));
}

Vec2 Canvas::CanvasSize(Vec2 screen) const {
  const float s = ScaleFactor(screen);
  return {screen.x / s, screen.y / s};
}

void Canvas::Awake() {
  UiSystem& ui = GetWorld().Service<UiSystem>();
  ui.Register(*this);
  if (!ui.HasDriver()) {
    // The router outlives scene loads: a canvas kept across loads must still receive touches.
    GameObject& router = GetWorld().CreateObject("EventSystem");
    GetWorld().DontDestroyOnLoad(router);
    ui.SetDriver(router.AddComponent<EventSystem>());
  }
}

void EventSystem::Awake() { GetWorld().Service<UiSystem>().SetDriver(*this); }

void EventSystem::Update() { GetWorld().Service<UiSystem>().Route(); }

}  // namespace engine::ui
