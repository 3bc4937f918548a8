/*
 * Fills the label at Start and refills it on each gold-change event until OnDisable unsubscribes.
 */
#include "game/menu/DisplayGold.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/progress/Settings.h"

namespace Orvane::Velmora {

void DisplayGold::Start() {
  OnGoldValueChanged();
  // The callback holds a Ref to this component and tests it, so it makes no call through an empty
  // one.
  m_listener = Settings::OnGoldValueChanged().Add([self = engine::Ref<DisplayGold>(*this)] {
    if (self) self->OnGoldValueChanged();
  });
}

void DisplayGold::OnDisable() {
  if (m_listener) Settings::OnGoldValueChanged().Remove(m_listener);
  m_listener = 0;
}

void DisplayGold::OnGoldValueChanged() {
  if (auto* text = Gold.Get()) text->text = std::to_string(Settings::GetGold());
}

}  // namespace Orvane::Velmora
