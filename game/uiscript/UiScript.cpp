#include "game/uiscript/UiScript.h"

#include <cctype>
#include <charconv>
#include <locale>
#include <sstream>

#include "engine/core/Printable.h"
#include "engine/storage/FileIo.h"

namespace Orvane::Velmora {

namespace {

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// A stream rather than from_chars: the latter's floating-point form is missing from older standard
// libraries (the browser build's). A leading '+' is refused as from_chars refuses it.
bool ToDouble(const std::string& text, double& out) {
  if (text.empty() || text.front() == '+' || std::isspace(static_cast<unsigned char>(text.front()))) return false;
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  double value = 0;
  in >> value;
  if (!in || in.peek() != std::char_traits<char>::eof()) return false;
  out = value;
  return true;
}

bool ToInt(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// What follows the command word, spaces inside kept (paths may hold spaces).
std::string Rest(std::string_view line, std::string_view command) {
  std::string_view rest = line.substr(line.find(command) + command.size());
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.remove_suffix(1);
  return std::string(rest);
}

// "COMMAND DX DY ... PATH": the two numbers after the command, when a path can still follow them.
bool ToDelta(const std::vector<std::string>& words, engine::Vec2& delta) {
  double dx = 0, dy = 0;
  if (words.size() < 4 || !ToDouble(words[1], dx) || !ToDouble(words[2], dy)) return false;
  delta = {static_cast<float>(dx), static_cast<float>(dy)};
  return true;
}

// The line after its first `count` words, spaces inside the rest kept.
std::string AfterWords(std::string_view line, const std::vector<std::string>& words, size_t count) {
  std::string rest = Rest(line, "");
  for (size_t i = 0; i < count; ++i) rest = Rest(rest, words[i]);
  return rest;
}

}  // namespace

std::optional<UiScript> ParseUiScript(std::string_view text, const std::string& file, std::string& error) {
  UiScript script{file, {}};
  std::istringstream in{std::string(text)};
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    const auto words = Words(line);
    if (words.empty() || words[0][0] == '#') continue;
    auto fail = [&](const std::string& why) {
      // The line is the script's own text: escaped, so the message stays one line whatever it holds.
      error = engine::Printable(file + ":" + std::to_string(number) + ": " + why + " (in '" + Rest(line, "") + "')");
      return std::nullopt;
    };
    UiScriptStep step;
    step.line = number;
    step.source = engine::Printable(Rest(line, ""));
    const std::string& command = words[0];
    using Kind = UiScriptStep::Kind;
    if (command == "wait") {
      // "wait 2s", "wait 2 s", "wait 1.5 seconds", "wait 30 frames"
      std::string amount = words.size() > 1 ? words[1] : "";
      std::string unit = words.size() > 2 ? words[2] : "";
      if (unit.empty() && !amount.empty() && amount.back() == 's') {
        amount.pop_back();
        unit = "s";
      }
      if (words.size() > 3 || amount.empty()) return fail("wait needs an amount: 'wait 2s' or 'wait 30 frames'");
      if (unit.empty()) return fail("'" + amount + "' is not a number of seconds ('2s') or frames ('30 frames')");
      if (unit == "s" || unit == "seconds" || unit == "second") {
        step.kind = Kind::WaitSeconds;
        if (!ToDouble(amount, step.seconds) || step.seconds < 0) return fail("'" + amount + "' is not a number of seconds");
      } else if (unit == "frames" || unit == "frame") {
        step.kind = Kind::WaitFrames;
        if (!ToInt(amount, step.frames) || step.frames < 0) return fail("'" + amount + "' is not a number of frames");
      } else {
        return fail("wait counts 's' (seconds) or 'frames', not '" + unit + "'");
      }
    } else if (command == "key") {
      if (words.size() != 2) return fail("key needs one key name, e.g. 'key A'");
      step.kind = Kind::Key;
      step.text = words[1];
    } else if (command == "type") {
      // type TEXT: everything after the word, spaces inside it kept
      step.kind = Kind::Type;
      step.text = Rest(line, command);
      if (step.text.empty()) return fail("type needs the text to type, e.g. 'type night drive'");
    } else if (command == "click" || command == "expect-shown" || command == "expect-hidden") {
      step.kind = command == "click" ? Kind::Click : (command == "expect-shown" ? Kind::ExpectShown : Kind::ExpectHidden);
      step.path = Rest(line, command);
      if (step.path.empty()) return fail(command + " needs a widget path");
    } else if (command == "expect-text" || command == "expect-sprite") {
      // expect-text PATH = TEXT
      step.kind = command == "expect-text" ? Kind::ExpectText : Kind::ExpectSprite;
      const std::string rest = Rest(line, command);
      const size_t eq = rest.find(" = ");
      if (eq == std::string::npos) return fail(command + " needs 'PATH = " + (command == "expect-text" ? "TEXT'" : "SPRITE'"));
      step.path = rest.substr(0, eq);
      step.text = rest.substr(eq + 3);
    } else if (command == "tap") {
      // tap FX FY: a finger on the screen itself (the road), wherever no widget is needed
      step.kind = Kind::Tap;
      double fx = 0, fy = 0;
      if (words.size() != 3 || !ToDouble(words[1], fx) || !ToDouble(words[2], fy) || fx < 0 || fx > 1 || fy < 0 || fy > 1)
        return fail("tap needs 'tap FX FY' (fractions of the screen, 0 to 1, y up)");
      step.delta = {static_cast<float>(fx), static_cast<float>(fy)};
    } else if (command == "drag") {
      // drag DX DY [FRAMES] PATH
      step.kind = Kind::Drag;
      if (!ToDelta(words, step.delta)) return fail("drag needs 'drag DX DY [FRAMES] PATH' (pixels, y up)");
      size_t pathWord = 3;
      step.frames = 10;
      if (ToInt(words[3], step.frames)) {
        if (step.frames < 1) return fail("a drag lasts at least 1 frame");
        pathWord = 4;
      }
      if (words.size() <= pathWord) return fail("drag needs a widget path");
      step.path = AfterWords(line, words, pathWord);
    } else if (command == "scroll") {
      // scroll DX DY PATH
      step.kind = Kind::Scroll;
      if (!ToDelta(words, step.delta))
        return fail("scroll needs 'scroll DX DY PATH' (wheel notches, y away from the player)");
      step.path = AfterWords(line, words, 3);
    } else if (command == "fingers") {
      // fingers N FRAMES
      step.kind = Kind::Fingers;
      if (words.size() != 3 || !ToInt(words[1], step.fingers) || step.fingers < 1 || step.fingers > 10 ||
          !ToInt(words[2], step.frames) || step.frames < 1)
        return fail("fingers needs 'fingers N FRAMES' (1 to 10 fingers, at least 1 frame)");
    } else if (command == "play") {
      // play [miss-at N] [continue] [plain-every N]
      step.kind = Kind::Play;
      for (size_t i = 1; i < words.size(); ++i) {
        const bool counted = (words[i] == "miss-at" || words[i] == "plain-every") && i + 1 < words.size();
        int n = 0;
        if (words[i] == "continue") {
          step.pressContinue = true;
        } else if (counted && ToInt(words[i + 1], n) && n >= 1) {
          (words[i] == "miss-at" ? step.missAt : step.plainEvery) = n;
          ++i;
        } else {
          return fail("play takes 'miss-at N', 'continue' and 'plain-every N' (N from 1)");
        }
      }
    } else {
      return fail("unknown step '" + command +
                  "' (known: wait, key, type, click, drag, scroll, fingers, play, expect-text, expect-sprite, expect-shown, expect-hidden)");
    }
    script.steps.push_back(std::move(step));
  }
  return script;
}

std::optional<UiScript> LoadUiScript(const std::string& path, std::string& error) {
  // Read whole so a folder or an unreadable file is an error, not an empty script that passes.
  std::string text, reason;
  if (!engine::ReadWholeFile(path, text, reason)) {
    error = path + ": cannot be read (" + reason + ")";
    return std::nullopt;
  }
  return ParseUiScript(text, path, error);
}

}  // namespace Orvane::Velmora
