// A pressable widget: a click (press and release on the button, without dragging a scroll view in
// between) calls the onClick listeners while the button is interactable. The touches reach it
// through a graphic that catches them, on the button's object or on one of its children.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Button : public ComponentOf<Button> {
 public:
  Event<> onClick;
  bool interactable = true;

  // Tints the desktop applies to `targetGraphic` (or the graphic on the button's own object).
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // The pointer went down on this button and is still held.
  bool IsPressed() const { return pressed_; }
  // The tint for the current state.
  Color StateColor() const { return !interactable ? disabledColor : (pressed_ ? pressedColor : normalColor); }

  // Fires onClick as a click would (when interactable); routing calls this on a click.
  void Click();

  void RemapRefs(const RefRemap& map) override {
    onClick.RemapRefs(map);
    targetGraphic.Remap(map);
  }

 private:
  friend class UiSystem;
  bool pressed_ = false;
};

}  // namespace engine::ui
