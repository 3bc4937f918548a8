// A scrolling area: dragging inside it moves its content (vertically, horizontally or both) within
// the viewport, clamped so the content never leaves a gap at its start or end; after a release the
// content coasts and slows down. A drag that starts on a button inside cancels that button's click.
// The mouse wheel over it moves the content too, within the same bounds, and stops a coast as a
// finger does; each notch is a step of its own and leaves no coast behind.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class ScrollView : public ComponentOf<ScrollView> {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // empty: the scroll view's own rectangle
  bool vertical = true;
  bool horizontal = false;
  bool inertia = true;
  float decelerationRate = 0.135f;  // fraction of the speed left after one second of coasting
  float scrollSensitivity = 1.0f;
  float wheelStep = 120.0f;  // content units one notch of the mouse wheel moves

  // Current coasting speed, canvas units per second.
  Vec2 Velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {}; }
  bool IsDragging() const { return dragging_; }

  // Moves the content by `delta` canvas units (as a drag does), then clamps it.
  void ScrollBy(Vec2 delta);
  // 1 at the top (the start of a vertical list), 0 at the bottom; 1 when everything fits.
  float VerticalPosition() const;
  void SetVerticalPosition(float position);

  void RemapRefs(const RefRemap& map) override {
    content.Remap(map);
    viewport.Remap(map);
  }

 private:
  friend class UiSystem;
  RectTransform* ViewportRect() const;
  // Moves the content back inside the viewport; returns the correction applied (canvas units).
  Vec2 Clamp();
  Vec2 velocity_{};
  bool dragging_ = false;
};

}  // namespace engine::ui
