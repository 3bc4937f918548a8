// Where a widget sits inside its parent rectangle: anchors (fractions of the parent), a pivot
// (fraction of itself), a position of the pivot relative to the anchors and a size delta, all in
// canvas units. A widget whose anchors are apart stretches with its parent. The object's transform
// adds its local scale (about the pivot) and its rotation about z; its local position is not used.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UiPart.h"
#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace engine::ui {

class RectTransform : public ComponentOf<RectTransform, UiPart> {
 public:
  UiRole Role() const override { return UiRole::Rect; }

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100, 100};

  // Fills the parent (anchors 0..1, no margins).
  void Stretch() { anchorMin = {0, 0}; anchorMax = {1, 1}; anchoredPosition = {}; sizeDelta = {}; }
  // Fixed size at an anchor point of the parent (anchor and pivot both at `anchor`).
  void PlaceAt(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
  }

  // The rectangle in its own canvas units, relative to the pivot (unscaled), for the current
  // screen size; computed on demand from the parents up to the canvas.
  UiRect Rect() const;
  Vec2 Size() const { return Rect().Size(); }
  // The rectangle on screen in pixels (y up, origin bottom-left), with every scale on the way.
  UiRect ScreenRect() const;
};

}  // namespace engine::ui
