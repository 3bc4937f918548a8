// Carries a click from a ball-style button to the customization controller.
#pragma once

#include "engine/ui/UiEvent.h"

namespace Orvane::Velmora {

class BallStyleButton;

class OnBallStyleClickEvent : public engine::ui::Event<BallStyleButton*> {};

}  // namespace Orvane::Velmora
