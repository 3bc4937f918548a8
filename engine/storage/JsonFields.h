// Typed reading of designer JSON files (catalogues, stages, styles, tuning) whose every error names
// the file, the field and what is wrong, e.g.
//   assets/Tracks/neon-tide.json: field 'Cost' must be an integer (found string "cheap")
// Errors are thrown as JsonError; the loader catches it, logs it and skips or stops its step.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The text of `file` as JSON; a syntax error (or any other failure of ReadJsonText) becomes a
// JsonError naming the file, line and column.
nlohmann::json ParseJson(std::string_view text, const std::string& file);

// What a value is, short enough for one log line: "string \"cheap\"", "number 2.5", "array".
std::string DescribeJsonValue(const nlohmann::json& value);
// The value as a 32-bit integer, or nothing (not an integer, or out of range; 2.0 is not an integer).
std::optional<int> JsonToInt32(const nlohmann::json& value);

// A view of one JSON object of a file (the object must outlive the view). Nested objects and arrays
// of objects give views whose messages carry the whole path: "stages[2].colors.road".
class JsonFields {
 public:
  JsonFields(const nlohmann::json& object, std::string file, std::string path = {});

  bool Has(std::string_view field) const;

  // Required fields: a missing field or a value of the wrong type throws.
  int Int(std::string_view field) const;  // any 32-bit integer; 2.5 or "2" is refused
  float Float(std::string_view field) const;  // any number
  bool Bool(std::string_view field) const;
  std::string String(std::string_view field) const;
  // Arrays of numbers; `count` 0 takes any length, otherwise exactly `count` elements.
  std::vector<float> Floats(std::string_view field, std::size_t count = 0) const;
  std::vector<int> Ints(std::string_view field, std::size_t count = 0) const;
  std::vector<std::string> Strings(std::string_view field) const;
  JsonFields Object(std::string_view field) const;
  std::vector<JsonFields> Objects(std::string_view field) const;

  // Optional fields: missing gives the fallback; present but of the wrong type still throws.
  int Int(std::string_view field, int fallback) const;
  float Float(std::string_view field, float fallback) const;
  bool Bool(std::string_view field, bool fallback) const;
  std::string String(std::string_view field, std::string fallback) const;

  // Throws for any field not listed: a misspelt optional field would otherwise be silently ignored.
  void AllowOnly(std::initializer_list<std::string_view> fields) const;

  [[noreturn]] void Fail(std::string_view field, std::string_view problem) const;

  const std::string& File() const { return file_; }
  const nlohmann::json& Json() const { return object_; }

 private:
  const nlohmann::json& Required(std::string_view field, std::string_view expected) const;
  std::string FieldPath(std::string_view field) const;

  const nlohmann::json& object_;
  std::string file_;
  std::string path_;
};

}  // namespace engine
