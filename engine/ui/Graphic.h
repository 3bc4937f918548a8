// Base of the widgets that draw (images and texts): a colour and whether they catch touches.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiPart.h"

namespace engine::ui {

enum class GraphicKind : uint8_t { Image, Text };

class Graphic : public UiPart {
 public:
  UiRole Role() const override { return UiRole::Graphic; }
  Color color = Color::White();
  // Catches touches: the topmost catching graphic under the pointer gets the press, and what is
  // beneath it does not. A graphic that does not catch lets touches through.
  bool raycastTarget = true;

  virtual GraphicKind Kind() const = 0;
};

}  // namespace engine::ui
