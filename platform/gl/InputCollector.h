// Gathers the window's mouse, touch and key events between two frames and hands them to the
// engine's Input once per frame, in its pixel convention (origin bottom-left, y up).
//
// The primary pointer is the left mouse button or the first finger, whichever went down first; it
// stays with that pointer until it lifts. A press that starts and ends between two frames (a quick
// click or tap) still shows as held for one frame, so no tap is lost at low frame rates. A key goes
// down once per press: a held key's repeats are not presses, and a press and release between two
// frames still shows in the coming frame. Knows nothing of SDL: the backend translates SDL events
// into these calls.
//
// Presses carry how long ago (before the backend read them) their event happened, so the game can
// time a tap by its event rather than by the frame that saw it (Input::PointerDownSecondsEarlier).
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace desktop {

class InputCollector {
 public:
  // The window's size in event units and the drawable's size in pixels (they differ on HiDPI).
  void SetViewport(engine::Vec2 windowSize, engine::Vec2 drawableSize);
  engine::Vec2 DrawableSize() const { return drawable_; }
  // Window positions (y down) and normalised touch positions as pixels from the bottom-left.
  engine::Vec2 WindowToPixels(float x, float y) const;
  engine::Vec2 NormalizedToPixels(float nx, float ny) const;

  // Mouse positions are in window units, origin top-left, y down (as the window system gives them).
  void MouseMoved(float x, float y);
  void MouseButton(bool down, float x, float y, double secondsAgo = 0);
  // Finger positions are normalised to the window (0..1, origin top-left).
  void FingerDown(int64_t finger, float nx, float ny, double secondsAgo = 0);
  void FingerMoved(int64_t finger, float nx, float ny);
  void FingerUp(int64_t finger, float nx, float ny);
  // A key went down. While it is held (no KeyReleased yet), further downs are the system's
  // repeats and are ignored.
  void KeyPressed(engine::Key key, double secondsAgo = 0);
  void KeyReleased(engine::Key key);
  // The wheel turned by this many notches (y > 0 away from the player, x > 0 to the right).
  void MouseWheel(engine::Vec2 notches);
  // Text the window system composed from key presses (UTF-8); handed on with the coming frame.
  void TextTyped(std::string_view utf8) { text_.append(utf8); }
  // Focus lost: every finger is cancelled, the pointer is released and no key is held.
  void CancelAll();

  // Writes this frame's pointer, touches, keys and screen size into `input`, then starts
  // collecting for the next frame. `secondsToHeard`: from now to the moment the frame's heard
  // positions describe, added to each press's age.
  void ApplyTo(engine::Input& input, double secondsToHeard = 0);

 private:
  enum class Owner : uint8_t { None, Mouse, Finger };
  struct Finger {
    int64_t sdlId = 0;
    int id = 0;
    engine::Vec2 position{};
    bool began = false, moved = false, ended = false, canceled = false;
    bool primary = false;  // this finger is (or was, until it lifted) the primary pointer
  };

  Finger* FindFinger(int64_t sdlId);
  int FreeFingerId() const;
  void Press(Owner owner, int64_t finger, engine::Vec2 at, double secondsAgo);
  void Release(Owner owner, int64_t finger, engine::Vec2 at);

  engine::Vec2 window_{1, 1};
  engine::Vec2 drawable_{1, 1};

  Owner owner_ = Owner::None;
  int64_t ownerFinger_ = 0;
  bool held_ = false;          // the owning pointer is down right now
  bool pressLatched_ = false;  // it went down since the last frame
  double pressSecondsAgo_ = 0;  // the first such press, how long before it was read
  engine::Vec2 position_{};

  std::vector<Finger> fingers_;
  std::vector<std::pair<engine::Key, double>> keys_;  // with how long ago each was pressed
  std::bitset<static_cast<size_t>(engine::Key::Count)> keysHeld_;
  engine::Vec2 wheel_{};
  std::string text_;
  std::vector<engine::Touch> touchesOut_;
};

}  // namespace desktop
