// A picture in a rectangle: a sprite (an image path or a built-in "shape:..." name), a colour, and
// for filled images the fraction shown (countdowns, loading bars).
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class ImageType : uint8_t { Simple, Sliced, Filled };
enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };

class Image : public ComponentOf<Image, Graphic> {
 public:
  std::string sprite = "shape:square";
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  // Horizontal: 0 fills from the left, 1 from the right; Vertical: 0 bottom, 1 top;
  // Radial360: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  GraphicKind Kind() const override { return GraphicKind::Image; }

  float FillAmount() const { return fillAmount_; }
  // Kept within 0..1 (a value that is not a number reads 0).
  void SetFillAmount(float amount);

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine::ui
