// The world's UI: lays every canvas out for the current screen size (layout groups included),
// keeps the draw list in draw order (canvas sorting order, then hierarchy order), and routes the
// primary pointer to the topmost widget that catches touches. A press goes to the nearest button,
// toggle or scroll view at or above that widget; a click is a press and a release on the same one.
// The mouse wheel goes to the nearest scroll view under the pointer that moves along it.
//
// Who calls what, each frame:
//   - Route(): once per frame before the game's Update hooks. The EventSystem component does it
//     (every canvas makes sure one exists), so the headless build and tests press buttons through
//     the very same path as a player.
//   - Layout() + DrawList(): the desktop calls Layout() in its render step (the game may have shown
//     or moved widgets since Route) and draws DrawList() in order.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/ui/UiRect.h"

namespace engine::ui {

class Button;
class Canvas;
class EventSystem;
class Graphic;
class RectTransform;
class ScrollView;
class Toggle;

// One graphic to draw. Pointers are valid until the end of the frame in which Layout ran.
struct UiDrawItem {
  const GameObject* object = nullptr;
  const Graphic* graphic = nullptr;
  const Canvas* canvas = nullptr;
  UiRect rect;              // screen pixels, y up, origin bottom-left (before rotation)
  UiRect clip;              // visible part (RectMask ancestors); equals the screen when unmasked
  Vec2 pivot{};             // screen pixels: the point rotation turns about
  float rotationDegrees = 0;  // about the screen's normal, counter-clockwise, summed up the tree
  Vec2 unitsToPixels{1, 1};   // canvas units to pixels here (font sizes scale by unitsToPixels.y)
};

// Where a widget is: its screen rectangle and the scale from its own units to pixels.
struct UiFrame {
  UiRect rect;
  Vec2 size{};    // the widget's own size in its units, before any scale
  Vec2 origin{};  // screen pixels of the widget's own bottom-left corner (a negative scale flips it)
  Vec2 unitsToPixels{1, 1};
  Vec2 pivot{};
  float rotationDegrees = 0;
  const Canvas* canvas = nullptr;  // null when the object is under no canvas
};

class UiSystem : public WorldService {
 public:
  explicit UiSystem(World& world);

  // --- Per frame ---
  void Route();
  // Lays every canvas out now; call it any time a layout must be rebuilt at once (after changing
  // the children of a layout group, for example). Widgets' own rectangles never wait for it.
  void Layout();
  const std::vector<UiDrawItem>& DrawList() const { return drawList_; }
  // Live canvases in draw order (valid until the end of the frame).
  const std::vector<Canvas*>& Canvases() const { return sorted_; }

  // The topmost graphic that catches touches at `point` (screen pixels), from the last Layout;
  // null when none. Inactive objects and disabled graphics catch nothing.
  const Graphic* Raycast(Vec2 point) const;

  // Pixels the pointer must move after a press before it counts as a drag of a scroll view.
  float dragThresholdPixels = 10.0f;

  // --- Registration (canvases and the routing component call these) ---
  void Register(Canvas& canvas);
  void SetDriver(EventSystem& driver);
  bool HasDriver() const;

 private:
  struct NodeParts;
  // `masked`: under a RectMask, where a widget wholly outside `clip` is left out of the draw list
  // with everything below it (a long list lays out and draws only the rows in its viewport).
  void LayoutNode(GameObject& object, const NodeParts& parts, const UiFrame& frame, const Canvas& canvas, UiRect clip,
                  bool masked = false);
  void HandlePress(Vec2 point);
  void HandleHeld(Vec2 point, float dt);
  void HandleRelease(Vec2 point);
  void HandleWheel(Vec2 point, Vec2 notches);
  void Coast(float dt);
  void ClearPressed();

  World* world_;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Canvas*> sorted_;
  std::vector<UiDrawItem> drawList_;
  Ref<EventSystem> driver_;
  uint64_t nextRegistration_ = 1;
  int64_t routedFrame_ = -1;

  // The press under way.
  Ref<Button> pressedButton_;
  Ref<Toggle> pressedToggle_;
  Ref<ScrollView> pressedScroll_;
  Vec2 pressPoint_{};
  Vec2 lastPoint_{};
  bool dragging_ = false;
  std::vector<Ref<ScrollView>> coasting_;
};

// Where a widget is right now, computed from its parents up to its canvas (no Layout needed).
UiFrame ResolveFrame(const GameObject& object);
// A widget's rectangle and centre on screen, in pixels (what a finger has to hit).
UiRect ScreenRectOf(const GameObject& object);
Vec2 ScreenCenterOf(const GameObject& object);

}  // namespace engine::ui
