/*
 * Measures and places a container's active children, as a grid of equal cells or as one row or
 * column. PreferredSize reports the size that holds them, and Arrange writes their rectangles for
 * a size it is given. Both repeat the same sums, so a change to padding, spacing or scale in one
 * must be matched in the other. Arrange measures the whole block first, because alignment needs
 * the space left over, and then positions each child through Place.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

// Horizontal and vertical share of the free space that goes before the block (0 left/top, 1 right/bottom).
Vec2 AlignmentFractions(ChildAlignment a) {
  // Relies on the enum listing three rows of three, left to right from the top: MiddleRight is 5,
  // giving column 2 and row 1, so {1, 0.5}.
  const int i = static_cast<int>(a);
  return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

template <class F>
void ForEachLaidOutChild(const RectTransform& container, F&& f) {
  for (Transform* child : container.Object().transform().Children()) {
    GameObject& o = child->Object();
    // An inactive child takes no cell or gap, and neither does one without a RectTransform.
    if (!o.ActiveSelf()) continue;
    if (auto* rt = o.GetComponent<RectTransform>()) f(*rt);
  }
}

int CountLaidOutChildren(const RectTransform& container) {
  int n = 0;
  ForEachLaidOutChild(container, [&](RectTransform&) { ++n; });
  return n;
}

// Puts a child's top-left corner at (x, yDown) from the container's top-left, size w x h.
void Place(RectTransform& rt, float x, float yDown, float w, float h) {
  rt.anchorMin = rt.anchorMax = {0, 1};
  // Here y grows upward, so distances down become negative. A 100 x 40 child with a centred pivot,
  // placed at (10, 20), gets the position (60, -40).
  rt.anchoredPosition = {x + rt.pivot.x * w, -(yDown + (1.0f - rt.pivot.y) * h)};
  rt.sizeDelta = {w, h};
}

// A child's current size inside a container of `containerSize` units (its own anchors may stretch).
Vec2 OwnSize(const RectTransform& rt, Vec2 containerSize) {
  return {(rt.anchorMax.x - rt.anchorMin.x) * containerSize.x + rt.sizeDelta.x,
          (rt.anchorMax.y - rt.anchorMin.y) * containerSize.y + rt.sizeDelta.y};
}

Vec2 ScaleOf(const RectTransform& rt, bool use) {
  if (!use) return {1, 1};
  const Vec3 s = rt.Object().transform().LocalScale();
  return {s.x, s.y};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Grid

int GridLayout::Columns(float width, int children) const {
  switch (constraint) {
    case Constraint::FixedColumnCount: return std::max(1, constraintCount);
    case Constraint::FixedRowCount: {
      const int rows = std::max(1, constraintCount);
      // Rounds up so no child lacks a cell: 7 children in 3 rows need 3 columns.
      return std::max(1, (children + rows - 1) / rows);
    }
    case Constraint::Flexible: break;
  }
  const float step = cellSize.x + spacing.x;
  if (step <= 0) return std::max(1, children);
  // Adding one spacing makes each column cost a full step: a width of 320 with cells of 100 and
  // gaps of 10 gives 330 / 110 = 3. The small addition before floor keeps rounding error from
  // dropping a column that fits exactly.
  const float inner = width - padding.left - padding.right + spacing.x;
  return std::max(1, static_cast<int>(std::floor(inner / step + 1e-4f)));
}

Vec2 GridLayout::PreferredSize(const RectTransform& container, Vec2 currentSize) const {
  const int n = CountLaidOutChildren(container);
  const int cols = Columns(currentSize.x, n);
  const int used = std::min(cols, n);
  const int rows = n > 0 ? (n + cols - 1) / cols : 0;
  const float w = padding.left + padding.right + used * cellSize.x + std::max(used - 1, 0) * spacing.x;
  const float h = padding.top + padding.bottom + rows * cellSize.y + std::max(rows - 1, 0) * spacing.y;
  return {w, h};
}

void GridLayout::Arrange(RectTransform& container, Vec2 size) const {
  const int n = CountLaidOutChildren(container);
  if (n == 0) return;
  const int cols = Columns(size.x, n);
  const int used = std::min(cols, n);
  const int rows = (n + cols - 1) / cols;
  const float blockW = used * cellSize.x + (used - 1) * spacing.x;
  const float blockH = rows * cellSize.y + (rows - 1) * spacing.y;
  const Vec2 align = AlignmentFractions(childAlignment);
  // A block wider than the container leaves negative free space, so centred or right alignment
  // starts it before the padding edge.
  const float x0 = padding.left + (size.x - padding.left - padding.right - blockW) * align.x;
  const float y0 = padding.top + (size.y - padding.top - padding.bottom - blockH) * align.y;
  int i = 0;
  ForEachLaidOutChild(container, [&](RectTransform& rt) {
    const int col = i % cols, row = i / cols;
    Place(rt, x0 + col * (cellSize.x + spacing.x), y0 + row * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    ++i;
  });
}

// ---------------------------------------------------------------------------------------------
// Rows and columns

Vec2 LinearLayout::PreferredSize(const RectTransform& container, Vec2 currentSize) const {
  const bool v = IsVertical();
  float along = 0, across = 0;
  int n = 0;
  ForEachLaidOutChild(container, [&](RectTransform& rt) {
    const Vec2 own = OwnSize(rt, currentSize), scale = ScaleOf(rt, useChildScale);
    const Vec2 s{own.x * scale.x, own.y * scale.y};
    along += v ? s.y : s.x;
    across = std::max(across, v ? s.x : s.y);
    ++n;
  });
  along += std::max(n - 1, 0) * spacing;
  if (v) {
    // Children that fill the container across take their size from it, so its present width is
    // kept instead of being measured from them.
    const float w = controlChildSize ? currentSize.x : padding.left + padding.right + across;
    return {w, padding.top + padding.bottom + along};
  }
  const float h = controlChildSize ? currentSize.y : padding.top + padding.bottom + across;
  return {padding.left + padding.right + along, h};
}

void LinearLayout::Arrange(RectTransform& container, Vec2 size) const {
  const bool v = IsVertical();
  int n = 0;
  float total = 0;
  ForEachLaidOutChild(container, [&](RectTransform& rt) {
    const Vec2 own = OwnSize(rt, size), scale = ScaleOf(rt, useChildScale);
    total += v ? own.y * scale.y : own.x * scale.x;
    ++n;
  });
  if (n == 0) return;
  total += (n - 1) * spacing;
  const Vec2 align = AlignmentFractions(childAlignment);
  const float availAlong = v ? size.y - padding.top - padding.bottom : size.x - padding.left - padding.right;
  const float availAcross = v ? size.x - padding.left - padding.right : size.y - padding.top - padding.bottom;
  const float free = availAlong - total;
  const float extra = (forceExpand && free > 0) ? free / static_cast<float>(n) : 0.0f;
  // Free space is used once. With 60 units free and 3 children, forceExpand adds 20 to each and
  // starts at the padding; otherwise alignment decides how much of the 60 goes before the first
  // child. Overflowing children start at the padding.
  float cursor = (v ? padding.top : padding.left) + ((extra == 0 && free > 0) ? free * (v ? align.y : align.x) : 0.0f);
  ForEachLaidOutChild(container, [&](RectTransform& rt) {
    const Vec2 scale = ScaleOf(rt, useChildScale);
    const Vec2 own = OwnSize(rt, size);
    // Sizes on the container's scale; the child's own size is that divided by its scale.
    const float along = (v ? own.y * scale.y : own.x * scale.x) + extra;
    const float across = controlChildSize ? availAcross : (v ? own.x * scale.x : own.y * scale.y);
    const float acrossAt = (v ? padding.left : padding.top) + (availAcross - across) * (v ? align.x : align.y);
    if (v)
      Place(rt, acrossAt, cursor, across, along);
    else
      Place(rt, cursor, acrossAt, along, across);
    // Done after Place so that the pivot offset uses the scaled size. A child scaled by 0.5 that
    // should cover 100 units gets a sizeDelta of 200; a zero scale is left undivided.
    if (scale.x != 0) rt.sizeDelta.x /= scale.x;
    if (scale.y != 0) rt.sizeDelta.y /= scale.y;
    cursor += along + spacing;
  });
}

}  // namespace engine::ui
