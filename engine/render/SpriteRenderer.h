// Draws a flat picture in the object's x-y plane: a sprite image by path, or a built-in shape.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

// Built-in sprite shapes the desktop draws without an image file. A sprite name that starts with
// "shape:" names one of these; anything else is an image path under assets/.
namespace sprites {
inline constexpr const char* kSquare = "shape:square";
inline constexpr const char* kCircle = "shape:circle";
inline constexpr const char* kRing = "shape:ring";
inline constexpr const char* kRoundedRect = "shape:rounded";
inline constexpr const char* kStar = "shape:star";
inline constexpr const char* kTriangle = "shape:triangle";
inline constexpr const char* kFrame = "shape:frame";  // a square outline
inline bool IsShape(const std::string& sprite) { return sprite.rfind("shape:", 0) == 0; }
}  // namespace sprites

class SpriteRenderer : public ComponentOf<SpriteRenderer> {
 public:
  std::string sprite = sprites::kSquare;
  Color color = Color::White();
  Vec2 size{1, 1};      // world units before the object's scale
  int sortingOrder = 0; // higher draws later among transparent objects
  bool flipX = false, flipY = false;

  // Local bounds (a flat box of `size` centred on the origin) and its world box.
  Bounds LocalBounds() const { return {{0, 0, 0}, {size.x * 0.5f, size.y * 0.5f, 0}}; }
  Bounds WorldBounds() const;
};

}  // namespace engine
