// Event types for bindings made in the menu's scene data: listeners receive one integer, or one
// float (a screen fade's duration, a volume).
#pragma once

#include "engine/ui/UiEvent.h"

namespace Orvane::Velmora {

class EventInt : public engine::ui::Event<int> {};
class EventFloat : public engine::ui::Event<float> {};

}  // namespace Orvane::Velmora
