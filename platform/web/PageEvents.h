// The page's input and lifecycle events (emscripten's html5 callbacks on the canvas and the
// document), queued as they come between frames and handed to the game's input collector at the
// start of the frame that reads them, each with how long before that frame it happened: the same
// order of work as the desktop's event poll.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace desktop {
class InputCollector;
class AdOverlay;
}  // namespace desktop

namespace web {

struct PageEvent {
  enum class Kind : uint8_t { MouseMove, MouseDown, MouseUp, FingerDown, FingerMove, FingerUp, Wheel, KeyDown, KeyUp, Text, Cancel };
  Kind kind = Kind::MouseMove;
  double at = 0;     // performance.now(), ms
  engine::Vec2 position{};  // mouse: CSS pixels from the canvas's top-left; finger: 0..1 of the canvas
  engine::Vec2 wheel{};     // notches
  int64_t finger = 0;
  engine::Key key = engine::Key::A;
  std::string text;  // Text: UTF-8
};

// Lifecycle the backend acts on.
struct PageState {
  bool hidden = false;       // the tab is in the background
  bool contextLost = false;  // the WebGL context went (the picture waits for it to come back)
  bool contextRestored = false;
  bool statsToggled = false;  // F3
  bool songsAdded = false;    // the page put the player's files into the song folder
};

// Maps a KeyboardEvent.key to the game's keys; false for keys the game does not use.
bool MapKey(const std::string& key, engine::Key& out);
// A KeyboardEvent.key that types one character (not "Enter", "ArrowLeft", ...).
bool TypesCharacter(const std::string& key);
// A WheelEvent's deltas (in `deltaMode` units: 0 pixels, 1 lines, 2 pages) as notches, y > 0 away
// from the player as the desktop's wheel.
engine::Vec2 WheelNotches(double deltaX, double deltaY, unsigned long deltaMode);

class PageEvents {
 public:
  // Starts listening on the element `canvas` (a CSS selector) and the document.
  void Listen(const char* canvas);
  void StopListening();

  // Hands the queued events to `input` (or to the rewarded video while one is showing) with their
  // age at `frameStart` (performance.now(), ms), then empties the queue.
  void Deliver(desktop::InputCollector& input, desktop::AdOverlay* ad, engine::Vec2 drawable, double frameStart);

  PageState& State() { return state_; }
  void Push(const PageEvent& event) { queue_.push_back(event); }
  // Text typed in the page's text box: `erase` characters taken back (Backspace presses), then `text`.
  void Typed(int erase, const std::string& text);
  // A text field of the game has the keyboard: keys that type go on to the page's text box, which
  // makes the text (the keyboard's layout, an input method, a phone's on-screen keyboard).
  void SetTyping(bool typing) { typing_ = typing; }
  bool Typing() const { return typing_; }

 private:
  std::vector<PageEvent> queue_;
  PageState state_;
  const char* canvas_ = nullptr;
  bool typing_ = false;
};

}  // namespace web
