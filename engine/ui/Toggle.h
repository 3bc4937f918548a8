// An on/off widget: a click flips it; every change of state made through SetIsOn calls the
// onValueChanged listeners with the new state. Its check mark graphic is shown only while on.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Toggle : public ComponentOf<Toggle> {
 public:
  Event<bool> onValueChanged;
  bool interactable = true;

  bool IsOn() const { return isOn_; }
  // Changes the state; listeners are called only when it actually changes.
  void SetIsOn(bool on);
  // Changes the state without calling listeners (restoring a stored state).
  void SetIsOnWithoutNotify(bool on);

  // The check mark: enabled while on, disabled while off.
  void SetGraphic(Graphic* graphic);
  Graphic* GetGraphic() const { return graphic_.Get(); }

  bool IsPressed() const { return pressed_; }
  // Flips the state as a click would (when interactable); routing calls this on a click.
  void Click();

  void Awake() override { ShowState(); }
  void RemapRefs(const RefRemap& map) override {
    onValueChanged.RemapRefs(map);
    graphic_.Remap(map);
  }

 private:
  friend class UiSystem;
  void ShowState();
  bool isOn_ = false;
  bool pressed_ = false;
  Ref<Graphic> graphic_;
};

}  // namespace engine::ui
