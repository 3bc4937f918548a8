#include "engine/storage/JsonText.h"

#include "engine/core/Printable.h"

namespace engine {

namespace {

using Json = nlohmann::json;

void SetPosition(std::string_view text, std::size_t byte, JsonTextProblem& problem) {
  problem.byte = byte;
  problem.line = 1;
  problem.column = 1;
  for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++problem.line;
      problem.column = 1;
    } else {
      ++problem.column;
    }
  }
}

// The byte at which nesting first goes deeper than kMaxJsonDepth, or npos. Brackets inside strings
// do not count.
std::size_t TooDeepAt(std::string_view text) {
  std::size_t depth = 0;
  bool inString = false;
  bool escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return std::string_view::npos;
}

// Only what the parser reports about a failure: where it was, and its message.
class FailureFinder : public nlohmann::json_sax<Json> {
 public:
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& failure) override {
    byte = position;
    message = failure.what();
    return false;
  }

  std::size_t byte = 0;
  std::string message;
};

// nlohmann's text reads "[json.exception.parse_error.101] parse error at line 1, column 5: syntax
// error ..." or "[json.exception.out_of_range.406] number overflow parsing '1e400'"; keep the
// explanation only (the position is given separately).
std::string Explanation(std::string message) {
  if (const auto end = message.find("] "); end != std::string::npos) message = message.substr(end + 2);
  if (message.rfind("parse error", 0) == 0)
    if (const auto colon = message.find(": "); colon != std::string::npos) message = message.substr(colon + 2);
  return Printable(message);
}

}  // namespace

std::string JsonTextProblem::Position() const {
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string JsonTextProblem::Text() const { return "parse error at " + Position() + ": " + explanation; }

std::optional<Json> ReadJsonText(std::string_view text, JsonTextProblem& problem) {
  if (const std::size_t deep = TooDeepAt(text); deep != std::string_view::npos) {
    SetPosition(text, deep, problem);
    problem.explanation = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return std::nullopt;
  }
  try {
    return Json::parse(text);
  } catch (const Json::exception&) {
    // Parsed again only to learn where: the exceptions other than parse_error carry no position.
    FailureFinder finder;
    Json::sax_parse(text, &finder);
    // The parser counts the byte it stopped at from 1.
    SetPosition(text, finder.byte > 0 ? finder.byte - 1 : 0, problem);
    problem.explanation = Explanation(finder.message.empty() ? "not valid JSON" : finder.message);
    return std::nullopt;
  }
}

}  // namespace engine
