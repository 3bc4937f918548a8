// Pictures for the built-in "shape:..." sprite names, drawn on the CPU as white shapes with smooth
// (anti-aliased) edges in the alpha channel, so a sprite's colour tints them.
#pragma once

#include <string_view>

#include "platform/gl/StbCodecs.h"

namespace desktop {

// The image for a "shape:..." name, `size` pixels square. False for a name that is not a known
// shape (the caller then falls back to the square and says so).
bool MakeShapeImage(std::string_view shapeName, int size, RgbaImage& out);

// Fraction of the image's width that the rounded shape's corners take, for nine-slice drawing.
inline constexpr float kRoundedCornerFraction = 0.25f;

}  // namespace desktop
