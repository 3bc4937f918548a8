// Layout groups place their active children automatically: a grid of equal cells, a row or a
// column. They overwrite each child's RectTransform (anchored at the container's top-left) when the
// UI lays out, and can grow the container to fit its children (a scroll view's list content).
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiPart.h"

namespace engine::ui {

class RectTransform;

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// Where a block of children sits inside the container when it is smaller than the container.
enum class ChildAlignment : uint8_t {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

class LayoutGroup : public UiPart {
 public:
  UiRole Role() const override { return UiRole::LayoutGroup; }
  Padding padding;
  ChildAlignment childAlignment = ChildAlignment::UpperLeft;
  // Grow (or shrink) the container to hold its children, along each axis.
  bool fitWidth = false;
  bool fitHeight = false;

  // The container's size (canvas units) that holds the active children, given the width it has now.
  virtual Vec2 PreferredSize(const RectTransform& container, Vec2 currentSize) const = 0;
  // Writes the RectTransform of every active child for a container of `size` canvas units.
  virtual void Arrange(RectTransform& container, Vec2 size) const = 0;
};

class GridLayout : public ComponentOf<GridLayout, LayoutGroup> {
 public:
  enum class Constraint : uint8_t { Flexible, FixedColumnCount, FixedRowCount };
  Vec2 cellSize{100, 100};
  Vec2 spacing{};
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  // Columns for a container `width` units wide with `children` cells.
  int Columns(float width, int children) const;
  Vec2 PreferredSize(const RectTransform& container, Vec2 currentSize) const override;
  void Arrange(RectTransform& container, Vec2 size) const override;
};

// Children side by side (HorizontalLayout) or one under another (VerticalLayout). Each child keeps
// its own size along the layout axis; across it, it fills the container when controlChildSize is
// set, or keeps its size and follows childAlignment.
class LinearLayout : public LayoutGroup {
 public:
  float spacing = 0;
  bool controlChildSize = true;  // across the layout axis
  bool forceExpand = false;      // along the layout axis: share the free space equally
  // Lay children out by their scaled size (size times local scale), so scaled rows sit edge to
  // edge; otherwise a child's scale does not change the room it takes.
  bool useChildScale = false;
  virtual bool IsVertical() const = 0;
  Vec2 PreferredSize(const RectTransform& container, Vec2 currentSize) const override;
  void Arrange(RectTransform& container, Vec2 size) const override;
};

class HorizontalLayout : public ComponentOf<HorizontalLayout, LinearLayout> {
 public:
  bool IsVertical() const override { return false; }
};

class VerticalLayout : public ComponentOf<VerticalLayout, LinearLayout> {
 public:
  bool IsVertical() const override { return true; }
};

}  // namespace engine::ui
