// Small behaviours of the plain widgets: fill clamping, clicks, toggle state.
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

namespace engine::ui {

// NaN becomes 0 first, since comparisons with NaN are false and could slip past clamping.
void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : Clamp01(amount); }

void Button::Click() {
  if (!interactable) return;
  onClick.Invoke("button '" + Object().Name() + "'");
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  // State and check mark change before the listeners run, so one that sets the same value again
  // returns at once.
  isOn_ = on;
  ShowState();
  onValueChanged.Invoke("toggle '" + Object().Name() + "'", on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowState();
}

void Toggle::SetGraphic(Graphic* graphic) {
  graphic_.Reset(graphic);
  ShowState();
}

void Toggle::ShowState() {
  if (Graphic* g = graphic_.Get()) g->SetEnabled(isOn_);
}

void Toggle::Click() {
  // Goes through SetIsOn, so an accepted click notifies the listeners.
  if (interactable) SetIsOn(!isOn_);
}

}  // namespace engine::ui
