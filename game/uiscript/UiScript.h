// Scripted UI runs: a text file of steps that drive the game through the player's own input
// (keys, clicks, drags and wheel turns on widgets named by their path in the scene, held fingers, a level
// played by the autoplay driver) and check what the screen shows. The format is described in
// docs/ui-scripts.md. Parsing reports the first bad line; running stops at the first step that
// cannot be done (an unknown path, a covered widget, a failed expectation), naming step and line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Orvane::Velmora {

struct UiScriptStep {
  enum class Kind { WaitSeconds, WaitFrames, Key, Type, Click, Tap, Drag, Scroll, Fingers, Play, ExpectText, ExpectSprite, ExpectShown, ExpectHidden };
  Kind kind = Kind::WaitFrames;
  int line = 0;         // 1-based line in the file
  std::string source;   // the line as written, for messages
  std::string path;     // widget path (click, drag, scroll, expect-*)
  std::string text;     // expect-text / expect-sprite: what is expected (a final '*': any ending); key: its name; type: the text typed
  double seconds = 0;   // wait
  int frames = 0;       // wait, drag, fingers
  int fingers = 0;      // fingers held
  // play: a miss at this chip (counted from 1; 0 none), continue after it, a plain catch every N chips.
  int missAt = 0;
  bool pressContinue = false;
  int plainEvery = 0;
  engine::Vec2 delta{};  // drag: screen pixels (x right, y up); scroll: wheel notches (x right, y away);
                         // tap: the point as fractions of the screen (x right, y up)
};

struct UiScript {
  std::string file;
  std::vector<UiScriptStep> steps;
};

// Reads a script; on a bad line returns nothing and puts "FILE:LINE: what is wrong" in `error`.
std::optional<UiScript> ParseUiScript(std::string_view text, const std::string& file, std::string& error);
std::optional<UiScript> LoadUiScript(const std::string& path, std::string& error);

}  // namespace Orvane::Velmora
