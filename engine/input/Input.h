// The input state of one frame: the primary pointer (first touch, or the left mouse button), the
// touches with their phases, the keys that went down and the mouse wheel's turn. Backends fill it
// before each frame; tests drive it with ScriptedInput.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class Key : uint8_t { A, R, Escape, Space, Enter, Left, Right, Up, Down, F1, P, Backspace, Count };

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{};
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // --- Read by the game ---
  bool PointerDown() const { return pointerDown_; }  // went down this frame
  bool PointerHeld() const { return pointerHeld_; }  // down this frame (the press frame included)
  bool PointerUp() const { return pointerUp_; }      // went up this frame
  Vec3 PointerPosition() const { return {pointer_.x, pointer_.y, 0}; }  // pixels, x to the right, y up
  bool KeyDown(Key key) const { return keysDown_.test(static_cast<size_t>(key)); }
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  const std::vector<Touch>& Touches() const { return touches_; }
  bool MultiTouchEnabled() const { return multiTouch_; }
  void SetMultiTouchEnabled(bool enabled) { multiTouch_ = enabled; }
  Vec2 ScreenSize() const { return screen_; }
  // How long before the moment this frame's heard audio positions describe (the moment its picture
  // is expected on screen) the pointer went down, or the key was pressed, this frame: a tap is
  // timed by its own event, not by the frame that read it. 0 where the backend cannot tell
  // (scripted input, headless runs).
  double PointerDownSecondsEarlier() const { return pointerDownEarlier_; }
  double KeyDownSecondsEarlier(Key key) const { return keyEarlier_[static_cast<size_t>(key)]; }
  // How far the mouse wheel (or a touchpad's two-finger scroll) turned this frame, in notches:
  // y > 0 away from the player, x > 0 to the right; touchpads give fractions of a notch.
  Vec2 WheelDelta() const { return wheel_; }
  // The text typed this frame (UTF-8, as the keyboard's layout and input method made it), for a
  // text field; the keys behind it still show in KeyDown.
  const std::string& TypedText() const { return typed_; }
  // A text field that has the keyboard says so for the frames it holds it, so that letter keys
  // are not also taken as shortcuts. Lasts until released.
  bool TextCaptured() const { return textCaptured_; }
  void SetTextCaptured(bool captured) { textCaptured_ = captured; }
  // The screen that shows says it takes the player's files (songs to add) for as long as it shows;
  // a backend with a way of its own to pick or drop files offers it only then. Lasts until changed.
  bool FilesWelcome() const { return filesWelcome_; }
  void SetFilesWelcome(bool welcome) { filesWelcome_ = welcome; }

  // --- Written by backends and drivers, once per frame before the frame runs ---
  // The pointer is down (or not) at this position for the coming frame; edges are derived.
  void SetPointer(bool down, Vec2 position);
  void PressKey(Key key, double secondsEarlier = 0) {
    keysDown_.set(static_cast<size_t>(key));
    keyEarlier_[static_cast<size_t>(key)] = secondsEarlier;
  }
  // Forgets the keys that went down for the coming frame (a watched replay gives its own).
  void ReleaseKeys() { keysDown_.reset(); }
  void SetPointerDownSecondsEarlier(double seconds) { pointerDownEarlier_ = seconds; }
  void SetTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }
  void SetScreenSize(Vec2 size) { screen_ = size; }
  void AddWheel(Vec2 notches) { wheel_ = wheel_ + notches; }
  void AddText(std::string_view utf8) { typed_.append(utf8); }
  // Called by the world at the end of each frame: keys, edges and the wheel last one frame.
  void EndFrame();

 private:
  bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false;
  bool wasHeld_ = false;
  Vec2 pointer_{};
  std::bitset<static_cast<size_t>(Key::Count)> keysDown_;
  double pointerDownEarlier_ = 0;
  std::array<double, static_cast<size_t>(Key::Count)> keyEarlier_{};
  std::vector<Touch> touches_;
  bool multiTouch_ = true;
  Vec2 screen_{1080, 1920};
  Vec2 wheel_{};
  std::string typed_;
  bool textCaptured_ = false;
  bool filesWelcome_ = false;
};

// A test and autoplay driver: queue what the pointer does on coming frames.
class ScriptedInput {
 public:
  explicit ScriptedInput(Input& input) : input_(&input) {}
  void Press(Vec2 at) { held_ = true; position_ = at; }
  void MoveTo(Vec2 at) { position_ = at; }
  void MoveBy(float dx, float dy = 0) { position_ = position_ + Vec2{dx, dy}; }
  void Release() { held_ = false; }
  void Key(engine::Key key) { input_->PressKey(key); }
  void Wheel(Vec2 notches) { input_->AddWheel(notches); }
  void Type(std::string_view utf8) { input_->AddText(utf8); }
  // Applies the pointer state to the input for the next frame.
  void Apply() { input_->SetPointer(held_, position_); }
  Vec2 Position() const { return position_; }
  bool Held() const { return held_; }

 private:
  Input* input_;
  bool held_ = false;
  Vec2 position_{};
};

}  // namespace engine
