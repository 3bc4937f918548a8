// A text label in a rectangle. The desktop lays the glyphs out; the headless build keeps the string.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class TextAlignment : uint8_t {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

class Text : public ComponentOf<Text, Graphic> {
 public:
  // Labels usually sit on buttons or over other widgets, so they let touches through by default.
  Text() { raycastTarget = false; }

  std::string text;
  float fontSize = 36.0f;  // canvas units
  TextAlignment alignment = TextAlignment::MiddleCenter;
  bool bold = false;
  bool wrap = true;
  std::string font;  // path under assets/, empty for the default font

  GraphicKind Kind() const override { return GraphicKind::Text; }
};

}  // namespace engine::ui
