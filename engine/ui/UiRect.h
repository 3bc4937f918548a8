// An axis-aligned rectangle on screen or in a canvas: min and max corners, y up.
#pragma once

#include "engine/core/Math.h"

namespace engine::ui {

struct UiRect {
  Vec2 min{};
  Vec2 max{};

  static UiRect FromPositionSize(Vec2 position, Vec2 size) { return {position, position + size}; }
  float Width() const { return max.x - min.x; }
  float Height() const { return max.y - min.y; }
  Vec2 Size() const { return {Width(), Height()}; }
  Vec2 Center() const { return (min + max) * 0.5f; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  // The overlap of two rectangles (empty: max below min on an axis).
  UiRect Intersect(const UiRect& o) const;
  bool Empty() const { return max.x <= min.x || max.y <= min.y; }
  friend bool operator==(const UiRect&, const UiRect&) = default;
};

}  // namespace engine::ui
