// Reading JSON text from outside without letting the parser's exceptions escape: a syntax error,
// a number too large for a double (1e400), nesting deeper than any of our files needs, each come
// back as one problem with its line and column. Every reader of player or designer JSON goes
// through here, so none of them can be stopped by an exception it did not expect.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Deeper nesting than this is refused before parsing: no file of ours needs a tenth of it, and an
// unbounded depth costs memory far beyond the file's size.
inline constexpr std::size_t kMaxJsonDepth = 128;

struct JsonTextProblem {
  std::size_t line = 0;    // 1-based
  std::size_t column = 0;  // 1-based, in bytes
  std::size_t byte = 0;    // offset of the byte the reading stopped at (the last one when the text ends early)
  // What is wrong, one line, safe to log (outside bytes escaped). It may quote a few bytes of the
  // text; readers of files holding secrets show Position() only.
  std::string explanation;

  std::string Position() const;  // "line 3, column 5"
  std::string Text() const;      // "parse error at line 3, column 5: <explanation>"
};

// The parsed value, or nothing with `problem` set.
std::optional<nlohmann::json> ReadJsonText(std::string_view text, JsonTextProblem& problem);

}  // namespace engine
