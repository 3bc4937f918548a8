// Common base of the components the UI lays out (rectangles, graphics, layout groups, masks): one
// cast to this base and a role tag tell layout what a component is, which keeps the per-frame pass
// over every widget cheap.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine::ui {

enum class UiRole : uint8_t { Rect, Graphic, LayoutGroup, Mask };

class UiPart : public Component {
 public:
  virtual UiRole Role() const = 0;
};

}  // namespace engine::ui
