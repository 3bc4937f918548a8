#include "engine/ui/UiSystem.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiPart.h"

namespace engine::ui {

namespace {

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

template <class T>
T* EnabledComponent(const GameObject& object) {
  for (const auto& c : object.Components())
    if (auto* t = ComponentAs<T>(c.get()); t && t->Enabled()) return t;
  return nullptr;
}

UiFrame ScreenFrame(Vec2 screen) {
  UiFrame f;
  f.rect = {{0, 0}, screen};
  f.size = screen;
  f.origin = {0, 0};
  f.pivot = screen * 0.5f;
  return f;
}

// The rectangle stays in pixels while size is in canvas units. The canvas object's own
// RectTransform and scale play no part, so a root canvas fills the screen.
UiFrame CanvasFrame(const Canvas& canvas, Vec2 screen) {
  UiFrame f = ScreenFrame(screen);
  const float s = canvas.ScaleFactor(screen);
  f.unitsToPixels = {s, s};
  f.size = canvas.CanvasSize(screen);
  f.canvas = &canvas;
  return f;
}

// Maps 350 to -10, while 180 stays 180.
float SignedAngle(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

// A widget's frame inside its parent's: anchors in the parent's units, then the object's own scale
// about its pivot. An object without a RectTransform fills its parent.
UiFrame ChildFrame(const UiFrame& parent, const GameObject& object, const RectTransform* rt) {
  Vec2 aMin{0, 0}, aMax{1, 1}, pivot{0.5f, 0.5f}, position{}, sizeDelta{};
  if (rt) {
    aMin = rt->anchorMin;
    aMax = rt->anchorMax;
    pivot = rt->pivot;
    position = rt->anchoredPosition;
    sizeDelta = rt->sizeDelta;
  }
  const Transform& t = object.transform();
  const Vec3 scale = t.LocalScale();
  const Vec2 ps = parent.size;
  UiFrame f;
  f.canvas = parent.canvas;
  // sizeDelta is added to the anchored span: anchors 0 to 1 in a 400-unit parent with sizeDelta
  // -20 give 380. With equal anchors the span is 0 and sizeDelta is the whole size.
  f.size = {(aMax.x - aMin.x) * ps.x + sizeDelta.x, (aMax.y - aMin.y) * ps.y + sizeDelta.y};
  const Vec2 pivotUnits = Vec2{Lerp(aMin.x, aMax.x, pivot.x) * ps.x, Lerp(aMin.y, aMax.y, pivot.y) * ps.y} + position;
  // The offset uses the parent's scale and the size below uses the combined one, so an object's
  // own scale resizes it without moving its pivot.
  f.pivot = parent.origin + Mul(pivotUnits, parent.unitsToPixels);
  f.unitsToPixels = Mul(parent.unitsToPixels, {scale.x, scale.y});
  const Vec2 sizePx = Mul(f.size, f.unitsToPixels);
  f.origin = f.pivot - Mul(pivot, sizePx);
  const Vec2 far = f.origin + sizePx;
  // A negative scale puts the origin beyond the far corner. Width 100 at scale -1 with its pivot
  // centred on x 200 gives origin 250 and far 150, sorted here to 150..250.
  f.rect = {{std::fmin(f.origin.x, far.x), std::fmin(f.origin.y, far.y)},
            {std::fmax(f.origin.x, far.x), std::fmax(f.origin.y, far.y)}};
  const Quat r = t.LocalRotation();
  // An unrotated object skips the Euler conversion. The angle is only summed for drawing;
  // rectangles and child positions are computed as if nothing were rotated.
  const float z = (r.x == 0 && r.y == 0 && r.z == 0) ? 0.0f : SignedAngle(r.EulerAngles().z);
  f.rotationDegrees = parent.rotationDegrees + z;
  return f;
}

UiFrame ChildFrame(const UiFrame& parent, const GameObject& object) {
  return ChildFrame(parent, object, object.GetComponent<RectTransform>());
}

// The press goes to the nearest button or toggle at or above the touched widget.
void FindPressHandler(const GameObject& from, Button*& button, Toggle*& toggle) {
  // At most one of the two comes back set, and a button wins over a toggle on the same object.
  // interactable is not looked at, so an inert button still takes the press from widgets above it.
  button = nullptr;
  toggle = nullptr;
  for (const Transform* t = &from.transform(); t; t = t->Parent()) {
    if ((button = EnabledComponent<Button>(t->Object()))) return;
    if ((toggle = EnabledComponent<Toggle>(t->Object()))) return;
  }
}

ScrollView* FindScrollView(const GameObject& from) {
  for (const Transform* t = &from.transform(); t; t = t->Parent())
    if (auto* s = EnabledComponent<ScrollView>(t->Object())) return s;
  return nullptr;
}

// A vertical wheel turns the nearest list that scrolls vertically, or else the nearest row that
// only scrolls sideways; a sideways wheel (or tilt) turns the nearest that scrolls sideways.
ScrollView* FindWheelTarget(const GameObject& from, Vec2 notches) {
  ScrollView* sideways = nullptr;
  for (const Transform* t = &from.transform(); t; t = t->Parent()) {
    auto* s = EnabledComponent<ScrollView>(t->Object());
    if (!s) continue;
    if (notches.y != 0 && s->vertical) return s;
    if (s->horizontal && !sideways) sideways = s;
    if (notches.y == 0 && sideways) return sideways;
  }
  return sideways;
}

// Screen pixels per unit of the content's parent, the space the content's position is measured in.
Vec2 ContentUnitsToPixels(const ScrollView& scroll) {
  if (RectTransform* content = scroll.content.Get())
    if (const Transform* parent = content->GetTransform().Parent()) return ResolveFrame(parent->Object()).unitsToPixels;
  return {1, 1};
}

bool HasCanvasAbove(const GameObject& object) {
  for (const Transform* t = object.transform().Parent(); t; t = t->Parent())
    if (t->Object().GetComponent<Canvas>()) return true;
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Resolving one widget on demand

UiFrame ResolveFrame(const GameObject& object) {
  // Walk up once, then compute down from the outermost canvas (or the screen when there is none).
  constexpr int kMaxDepth = 64;
  const GameObject* chain[kMaxDepth];
  int count = 0, canvasAt = -1;
  for (const Transform* t = &object.transform(); t && count < kMaxDepth; t = t->Parent()) {
    chain[count] = &t->Object();
    // Each higher canvas overwrites this, so it ends on the outermost. Nested canvases are then
    // placed as ordinary children, just as in Layout.
    if (chain[count]->GetComponent<Canvas>()) canvasAt = count;
    ++count;
  }
  const Vec2 screen = object.GetWorld().input().ScreenSize();
  UiFrame frame;
  int next;
  if (canvasAt >= 0) {
    frame = CanvasFrame(*chain[canvasAt]->GetComponent<Canvas>(), screen);
    // The canvas already has its frame, so the descent starts one below it; for the canvas object
    // itself the loop does not run. Without a canvas the topmost object is placed inside the
    // screen.
    next = canvasAt - 1;
  } else {
    frame = ScreenFrame(screen);
    next = count - 1;
  }
  for (int i = next; i >= 0; --i) frame = ChildFrame(frame, *chain[i]);
  return frame;
}

UiRect ScreenRectOf(const GameObject& object) { return ResolveFrame(object).rect; }
Vec2 ScreenCenterOf(const GameObject& object) { return ResolveFrame(object).rect.Center(); }

UiRect RectTransform::Rect() const {
  const Vec2 size = ResolveFrame(Object()).size;
  // The pivot is the local zero point: size 200x100 with pivot (0.5, 0) gives x -100..100 and y
  // 0..100.
  const Vec2 lo{-pivot.x * size.x, -pivot.y * size.y};
  return {lo, lo + size};
}

UiRect RectTransform::ScreenRect() const { return ResolveFrame(Object()).rect; }

// ---------------------------------------------------------------------------------------------
// Layout and draw list

// What layout needs of one object, found in a single pass over its components.
struct UiSystem::NodeParts {
  static constexpr int kMaxGraphics = 8;  // more graphics on one object than this are not drawn
  RectTransform* rect = nullptr;
  LayoutGroup* group = nullptr;
  bool mask = false;
  const Graphic* graphics[kMaxGraphics] = {};
  int graphicCount = 0;

  explicit NodeParts(const GameObject& object) {
    for (const auto& c : object.Components()) {
      auto* part = ComponentAs<UiPart>(c.get());
      if (!part) continue;
      switch (part->Role()) {
        case UiRole::Rect:
          if (!rect) rect = static_cast<RectTransform*>(part);
          break;
        case UiRole::Graphic:
          if (part->Enabled() && graphicCount < kMaxGraphics) graphics[graphicCount++] = static_cast<Graphic*>(part);
          break;
        case UiRole::LayoutGroup:
          if (part->Enabled() && !group) group = static_cast<LayoutGroup*>(part);
          break;
        case UiRole::Mask: mask = mask || part->Enabled(); break;
      }
    }
  }
};

UiSystem::UiSystem(World& world) : world_(&world) {}

void UiSystem::Register(Canvas& canvas) {
  // Call once per canvas: the list is not searched for duplicates, and a second entry would draw
  // the canvas twice.
  canvas.registration_ = nextRegistration_++;
  canvases_.emplace_back(&canvas);
}

void UiSystem::SetDriver(EventSystem& driver) {
  // The first driver keeps the place; another is accepted only once the reference is empty.
  if (!driver_) driver_.Reset(&driver);
}

bool UiSystem::HasDriver() const { return static_cast<bool>(driver_); }

void UiSystem::Layout() {
  // Dropping dead references first is what lets the loop below use Get() without a null check.
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  sorted_.clear();
  for (const Ref<Canvas>& ref : canvases_) {
    Canvas* canvas = ref.Get();
    // A nested canvas is reached through its root's tree; listing it here as well would draw it
    // twice.
    if (!canvas->IsLive() || HasCanvasAbove(canvas->Object())) continue;
    // Insertion keeps registration order among equal sorting orders and never allocates a buffer.
    auto at = sorted_.end();
    while (at != sorted_.begin() && (*(at - 1))->sortingOrder > canvas->sortingOrder) --at;
    sorted_.insert(at, canvas);
  }
  drawList_.clear();
  const Vec2 screen = world_->input().ScreenSize();
  const UiRect whole{{0, 0}, screen};
  for (Canvas* canvas : sorted_)
    LayoutNode(canvas->Object(), NodeParts(canvas->Object()), CanvasFrame(*canvas, screen), *canvas, whole);
}

void UiSystem::LayoutNode(GameObject& object, const NodeParts& parts, const UiFrame& frame, const Canvas& canvas,
                          UiRect clip, bool masked) {
  if (parts.mask) clip = clip.Intersect(frame.rect);
  masked = masked || parts.mask;
  // Under a mask, a widget that lies wholly outside it can be neither seen nor pressed: it is not
  // drawn. (A turned one is kept: its rectangle is the one before the turn.)
  const UiRect& r = frame.rect;
  const bool hidden = masked && frame.rotationDegrees == 0 &&
                      (r.max.x < clip.min.x || r.min.x > clip.max.x || r.max.y < clip.min.y || r.min.y > clip.max.y);
  // What lies below it lies within it (a list row's parts are in the row): a row scrolled out of
  // view is passed over whole, so a list of thousands costs the rows in view.
  if (hidden) return;
  for (int i = 0; i < parts.graphicCount; ++i)
    drawList_.push_back(UiDrawItem{&object, parts.graphics[i], &canvas, frame.rect, clip, frame.pivot,
                                   frame.rotationDegrees, frame.unitsToPixels});
  if (parts.group && parts.rect) parts.group->Arrange(*parts.rect, frame.size);
  for (Transform* child : object.transform().Children()) {
    GameObject& o = child->Object();
    if (!o.ActiveInHierarchy()) continue;
    const NodeParts childParts(o);
    // A group that sizes its own container sets the container's size before it is placed.
    if (childParts.group && childParts.rect && (childParts.group->fitWidth || childParts.group->fitHeight)) {
      RectTransform& rt = *childParts.rect;
      const Vec2 wanted = childParts.group->PreferredSize(rt, ChildFrame(frame, o, &rt).size);
      if (childParts.group->fitWidth) rt.sizeDelta.x = wanted.x - (rt.anchorMax.x - rt.anchorMin.x) * frame.size.x;
      if (childParts.group->fitHeight) rt.sizeDelta.y = wanted.y - (rt.anchorMax.y - rt.anchorMin.y) * frame.size.y;
    }
    LayoutNode(o, childParts, ChildFrame(frame, o, childParts.rect), canvas, clip, masked);
  }
}

const Graphic* UiSystem::Raycast(Vec2 point) const {
  // Later items are drawn on top, so the search runs backwards. The clip test keeps the masked-off
  // part of a widget from catching touches.
  for (auto it = drawList_.rbegin(); it != drawList_.rend(); ++it)
    if (it->graphic->raycastTarget && it->clip.Contains(point) && it->rect.Contains(point)) return it->graphic;
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Pointer routing

void UiSystem::Route() {
  // Several routing components may exist for a moment (one per scene, one made by a canvas):
  // the pointer is routed once per frame all the same.
  const int64_t frame = world_->time().frameCount;
  if (frame == routedFrame_) return;
  routedFrame_ = frame;

  Layout();
  const Input& input = world_->input();
  const Vec3 p3 = input.PointerPosition();
  const Vec2 point{p3.x, p3.y};
  const float dt = world_->time().unscaledDeltaTime;
  if (input.PointerDown())
    HandlePress(point);
  else if (input.PointerHeld())
    HandleHeld(point, dt);
  if (input.PointerUp()) HandleRelease(point);
  if (const Vec2 wheel = input.WheelDelta(); wheel.x != 0 || wheel.y != 0) HandleWheel(point, wheel);
  Coast(dt);
}

void UiSystem::ClearPressed() {
  if (Button* b = pressedButton_.Get()) b->pressed_ = false;
  if (Toggle* t = pressedToggle_.Get()) t->pressed_ = false;
  pressedButton_.Reset();
  pressedToggle_.Reset();
}

void UiSystem::HandlePress(Vec2 point) {
  ClearPressed();
  // Clears what an earlier press left behind if its release was not handled.
  if (ScrollView* s = pressedScroll_.Get()) s->dragging_ = false;
  pressedScroll_.Reset();
  dragging_ = false;
  pressPoint_ = lastPoint_ = point;
  const Graphic* hit = Raycast(point);
  if (!hit) return;
  Button* button;
  Toggle* toggle;
  FindPressHandler(hit->Object(), button, toggle);
  if (button) {
    pressedButton_.Reset(button);
    button->pressed_ = true;
  }
  if (toggle) {
    pressedToggle_.Reset(toggle);
    toggle->pressed_ = true;
  }
  // Searched independently of the button, so both can be held at once; the drag threshold decides
  // which one gets the gesture.
  if (ScrollView* scroll = FindScrollView(hit->Object())) {
    pressedScroll_.Reset(scroll);
    scroll->StopMovement();  // a finger on a coasting list stops it
  }
}

void UiSystem::HandleHeld(Vec2 point, float dt) {
  ScrollView* scroll = pressedScroll_.Get();
  if (!scroll || !scroll->IsLive()) return;
  Vec2 from = lastPoint_;
  if (!dragging_) {
    const Vec2 d = point - pressPoint_;
    if (std::sqrt(d.x * d.x + d.y * d.y) < dragThresholdPixels) return;
    // Dragging a list is not a click on the row it started on.
    dragging_ = true;
    scroll->dragging_ = true;
    ClearPressed();
    from = pressPoint_;  // the content follows the finger from where it went down
  }
  lastPoint_ = point;
  const Vec2 units = ContentUnitsToPixels(*scroll);
  const Vec2 deltaPx = point - from;
  const Vec2 delta{units.x != 0 ? deltaPx.x / units.x * scroll->scrollSensitivity : 0,
                   units.y != 0 ? deltaPx.y / units.y * scroll->scrollSensitivity : 0};
  const Vec2 before = scroll->content ? scroll->content->anchoredPosition : Vec2{};
  scroll->ScrollBy(delta);
  const Vec2 moved = scroll->content ? scroll->content->anchoredPosition - before : Vec2{};
  if (dt > 0) {
    const float blend = Clamp01(dt * 10.0f);
    scroll->velocity_ = scroll->velocity_ + (moved * (1.0f / dt) - scroll->velocity_) * blend;
  }
}

void UiSystem::HandleRelease(Vec2 point) {
  Button* button = pressedButton_.Get();
  Toggle* toggle = pressedToggle_.Get();
  const bool wasDragging = dragging_;
  ScrollView* scroll = pressedScroll_.Get();
  // Look up what is under the finger before any listener can change the UI.
  Button* releasedButton = nullptr;
  Toggle* releasedToggle = nullptr;
  if (const Graphic* hit = Raycast(point)) FindPressHandler(hit->Object(), releasedButton, releasedToggle);
  // The press state is cleared before Click, so listeners run with no press under way; the local
  // pointers above keep what the click test needs.
  ClearPressed();
  pressedScroll_.Reset();
  dragging_ = false;
  if (scroll) {
    scroll->dragging_ = false;
    if (wasDragging && scroll->inertia && (scroll->velocity_.x != 0 || scroll->velocity_.y != 0)) {
      bool listed = false;
      // A second entry would make Coast move the view twice per frame.
      for (const Ref<ScrollView>& c : coasting_) listed = listed || c.Get() == scroll;
      if (!listed) coasting_.emplace_back(scroll);
    } else if (!wasDragging) {
      scroll->StopMovement();
    }
  }
  if (wasDragging) return;
  // A click: pressed and released on the same live widget.
  if (button && button == releasedButton && button->IsLive()) button->Click();
  else if (toggle && toggle == releasedToggle && toggle->IsLive()) toggle->Click();
}

void UiSystem::HandleWheel(Vec2 point, Vec2 notches) {
  const Graphic* hit = Raycast(point);
  if (!hit) return;
  ScrollView* scroll = FindWheelTarget(hit->Object(), notches);
  // A list under a finger follows the finger alone.
  if (!scroll || !scroll->IsLive() || scroll->dragging_) return;
  // Turning the wheel away from the player goes back toward the list's start (its top, its left).
  Vec2 delta{-notches.x * scroll->wheelStep, -notches.y * scroll->wheelStep};
  if (!scroll->vertical) delta.x += notches.y * scroll->wheelStep;
  scroll->StopMovement();
  scroll->ScrollBy(delta);
}

void UiSystem::Coast(float dt) {
  // i advances only when an entry is kept, since erase shifts the next one into its place.
  for (size_t i = 0; i < coasting_.size();) {
    ScrollView* scroll = coasting_[i].Get();
    if (!scroll || !scroll->IsLive() || scroll->dragging_ || !scroll->content) {
      coasting_.erase(coasting_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    Vec2& v = scroll->velocity_;
    // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, two
    // half-second steps leave the same 13.5% as one full second.
    v = v * std::pow(scroll->decelerationRate, dt);
    // Exponential decay would not settle on zero by itself, so speeds below one unit per second
    // are cut off.
    if (std::fabs(v.x) < 1.0f) v.x = 0;
    if (std::fabs(v.y) < 1.0f) v.y = 0;
    if (v.x == 0 && v.y == 0) {
      coasting_.erase(coasting_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    const Vec2 before = scroll->content->anchoredPosition;
    const Vec2 wanted = v * dt;
    scroll->ScrollBy(wanted);
    const Vec2 moved = scroll->content->anchoredPosition - before;
    // Hitting an end stops the coast along that axis.
    if (std::fabs(moved.x - wanted.x) > 1e-3f) v.x = 0;
    // A view stopped on both axes stays listed until the next pass finds zero speed and removes
    // it.
    if (std::fabs(moved.y - wanted.y) > 1e-3f) v.y = 0;
    ++i;
  }
}

// ---------------------------------------------------------------------------------------------
// Scroll view

RectTransform* ScrollView::ViewportRect() const {
  if (RectTransform* v = viewport.Get()) return v;
  return Object().GetComponent<RectTransform>();
}

void ScrollView::ScrollBy(Vec2 delta) {
  RectTransform* c = content.Get();
  if (!c) return;
  if (!vertical) delta.y = 0;
  if (!horizontal) delta.x = 0;
  c->anchoredPosition = c->anchoredPosition + delta;
  Clamp();
}

Vec2 ScrollView::Clamp() {
  RectTransform* c = content.Get();
  RectTransform* v = ViewportRect();
  if (!c || !v) return {};
  const UiRect cr = ScreenRectOf(c->Object());
  const UiRect vr = ScreenRectOf(v->Object());
  const Vec2 units = ContentUnitsToPixels(*this);
  // A list shorter than its viewport sits at its start (top, left); a longer one leaves no gap.
  float dy = 0, dx = 0;
  if (cr.Height() <= vr.Height() || cr.max.y < vr.max.y)
    dy = vr.max.y - cr.max.y;
  else if (cr.min.y > vr.min.y)
    dy = vr.min.y - cr.min.y;
  if (cr.Width() <= vr.Width() || cr.min.x > vr.min.x)
    dx = vr.min.x - cr.min.x;
  else if (cr.max.x < vr.max.x)
    dx = vr.max.x - cr.max.x;
  if (!vertical) dy = 0;
  if (!horizontal) dx = 0;
  const Vec2 correction{units.x != 0 ? dx / units.x : 0, units.y != 0 ? dy / units.y : 0};
  c->anchoredPosition = c->anchoredPosition + correction;
  return correction;
}

float ScrollView::VerticalPosition() const {
  RectTransform* c = content.Get();
  RectTransform* v = ViewportRect();
  if (!c || !v) return 1;
  const UiRect cr = ScreenRectOf(c->Object());
  const UiRect vr = ScreenRectOf(v->Object());
  const float range = cr.Height() - vr.Height();
  if (range <= 0) return 1;
  // With content 300 tall in a viewport of 100 the range is 200; a content top 50 pixels above the
  // viewport's gives 0.75.
  return Clamp01(1.0f - (cr.max.y - vr.max.y) / range);
}

void ScrollView::SetVerticalPosition(float position) {
  RectTransform* c = content.Get();
  RectTransform* v = ViewportRect();
  if (!c || !v) return;
  const UiRect cr = ScreenRectOf(c->Object());
  const UiRect vr = ScreenRectOf(v->Object());
  const float range = cr.Height() - vr.Height();
  if (range <= 0) return;
  const Vec2 units = ContentUnitsToPixels(*this);
  const float wantedOffset = (1.0f - Clamp01(position)) * range;
  const float dy = wantedOffset - (cr.max.y - vr.max.y);
  if (units.y != 0) c->anchoredPosition.y += dy / units.y;
}

}  // namespace engine::ui
