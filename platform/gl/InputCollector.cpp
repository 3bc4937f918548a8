#include "platform/gl/InputCollector.h"

#include <algorithm>

namespace desktop {

void InputCollector::SetViewport(engine::Vec2 windowSize, engine::Vec2 drawableSize) {
  window_ = {std::max(windowSize.x, 1.0f), std::max(windowSize.y, 1.0f)};
  drawable_ = {std::max(drawableSize.x, 1.0f), std::max(drawableSize.y, 1.0f)};
}

engine::Vec2 InputCollector::WindowToPixels(float x, float y) const {
  const float sx = drawable_.x / window_.x, sy = drawable_.y / window_.y;
  // Row 0 of the window is the top pixel row, which is row height-1 counted from the bottom.
  return {x * sx, (window_.y - 1.0f - y) * sy};
}

engine::Vec2 InputCollector::NormalizedToPixels(float nx, float ny) const {
  return {nx * drawable_.x, (1.0f - ny) * drawable_.y};
}

InputCollector::Finger* InputCollector::FindFinger(int64_t sdlId) {
  for (Finger& f : fingers_)
    if (f.sdlId == sdlId && !f.ended && !f.canceled) return &f;
  return nullptr;
}

int InputCollector::FreeFingerId() const {
  // The lowest id not in use, as phones number their pointers.
  for (int id = 0;; ++id) {
    bool used = false;
    for (const Finger& f : fingers_) used = used || f.id == id;
    if (!used) return id;
  }
}

void InputCollector::Press(Owner owner, int64_t finger, engine::Vec2 at, double secondsAgo) {
  if (owner_ != Owner::None) return;  // another pointer is the primary one until it lifts
  owner_ = owner;
  ownerFinger_ = finger;
  held_ = true;
  if (!pressLatched_) pressSecondsAgo_ = std::max(secondsAgo, 0.0);  // the frame's press is its first
  pressLatched_ = true;
  position_ = at;
}

void InputCollector::Release(Owner owner, int64_t finger, engine::Vec2 at) {
  if (owner_ != owner || (owner == Owner::Finger && ownerFinger_ != finger)) return;
  owner_ = Owner::None;
  held_ = false;
  position_ = at;
}

void InputCollector::MouseMoved(float x, float y) {
  // The mouse moves the pointer while it is the primary pointer or while nothing is pressed
  // (hovering), never while a finger holds it.
  if (owner_ == Owner::Finger) return;
  position_ = WindowToPixels(x, y);
}

void InputCollector::MouseButton(bool down, float x, float y, double secondsAgo) {
  const engine::Vec2 at = WindowToPixels(x, y);
  if (down)
    Press(Owner::Mouse, 0, at, secondsAgo);
  else
    Release(Owner::Mouse, 0, at);
}

void InputCollector::FingerDown(int64_t finger, float nx, float ny, double secondsAgo) {
  const engine::Vec2 at = NormalizedToPixels(nx, ny);
  if (Finger* existing = FindFinger(finger)) {  // a repeated down: treat as a move
    existing->position = at;
    existing->moved = true;
    return;
  }
  Finger f;
  f.sdlId = finger;
  f.id = FreeFingerId();
  f.position = at;
  f.began = true;
  f.primary = owner_ == Owner::None;
  fingers_.push_back(f);
  Press(Owner::Finger, finger, at, secondsAgo);
}

void InputCollector::FingerMoved(int64_t finger, float nx, float ny) {
  Finger* f = FindFinger(finger);
  if (!f) return;
  f->position = NormalizedToPixels(nx, ny);
  f->moved = true;
  if (owner_ == Owner::Finger && ownerFinger_ == finger) position_ = f->position;
}

void InputCollector::FingerUp(int64_t finger, float nx, float ny) {
  const engine::Vec2 at = NormalizedToPixels(nx, ny);
  if (Finger* f = FindFinger(finger)) {
    f->position = at;
    f->ended = true;
  }
  Release(Owner::Finger, finger, at);
}

void InputCollector::KeyPressed(engine::Key key, double secondsAgo) {
  const auto bit = static_cast<size_t>(key);
  if (keysHeld_.test(bit)) return;
  keysHeld_.set(bit);
  keys_.emplace_back(key, std::max(secondsAgo, 0.0));
}

void InputCollector::KeyReleased(engine::Key key) { keysHeld_.reset(static_cast<size_t>(key)); }

void InputCollector::MouseWheel(engine::Vec2 notches) { wheel_ = wheel_ + notches; }

void InputCollector::CancelAll() {
  for (Finger& f : fingers_)
    if (!f.ended) f.canceled = true;
  owner_ = Owner::None;
  held_ = false;
  keysHeld_.reset();  // their releases happen where this window cannot see them
}

void InputCollector::ApplyTo(engine::Input& input, double secondsToHeard) {
  input.SetScreenSize(drawable_);
  input.SetPointer(held_ || pressLatched_, position_);
  if (pressLatched_ && input.PointerDown()) input.SetPointerDownSecondsEarlier(pressSecondsAgo_ + secondsToHeard);
  pressLatched_ = false;
  // A key pressed twice between two frames is one press of the frame: its first.
  for (auto it = keys_.rbegin(); it != keys_.rend(); ++it) input.PressKey(it->first, it->second + secondsToHeard);
  keys_.clear();
  if (wheel_.x != 0 || wheel_.y != 0) input.AddWheel(wheel_);
  wheel_ = {};
  input.AddText(text_);
  text_.clear();

  touchesOut_.clear();
  const bool onlyPrimary = !input.MultiTouchEnabled();
  for (const Finger& f : fingers_) {
    if (onlyPrimary && !f.primary) continue;
    engine::TouchPhase phase = engine::TouchPhase::Stationary;
    // A finger that went down and up between two frames shows Began now and its end next frame.
    if (f.began)
      phase = engine::TouchPhase::Began;
    else if (f.canceled)
      phase = engine::TouchPhase::Canceled;
    else if (f.ended)
      phase = engine::TouchPhase::Ended;
    else if (f.moved)
      phase = engine::TouchPhase::Moved;
    touchesOut_.push_back(engine::Touch{f.id, f.position, phase});
  }
  if (!touchesOut_.empty() || input.TouchCount() != 0) input.SetTouches(touchesOut_);

  // Ends and cancels have been reported once (unless they arrived with the begin); forget them.
  std::erase_if(fingers_, [](const Finger& f) { return !f.began && (f.ended || f.canceled); });
  for (Finger& f : fingers_) f.began = f.moved = false;
}

}  // namespace desktop
