// Clips the widgets below this object to its rectangle, for drawing and for touches (a list row
// scrolled out of the viewport can be neither seen nor pressed).
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UiPart.h"

namespace engine::ui {

class RectMask : public ComponentOf<RectMask, UiPart> {
 public:
  UiRole Role() const override { return UiRole::Mask; }
};

}  // namespace engine::ui
