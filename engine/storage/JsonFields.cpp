/*
 * Turns members of a parsed JSON document into C++ values, or throws a JsonError naming the file,
 * the field's path and the problem. ParseJson yields the document, and a JsonFields refers into it
 * without copying. A getter takes its member from Required, then hands it to a converter such as
 * AsInt, which checks the type before extracting. Object and Objects give further views into the
 * same document with a longer path, so the document must stay alive and unchanged while a view is
 * in use.
 */
#include "engine/storage/JsonFields.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Printable.h"
#include "engine/storage/JsonText.h"

namespace engine {

namespace {

using JsonValue = nlohmann::json;

[[noreturn]] void Throw(const std::string& file, const std::string& path, std::string_view problem) {
  // Readers put values from the file into `problem` too: escaped, so the message stays one line.
  throw JsonError(file + ": field '" + path + "' " + Printable(problem));
}

// Being [[noreturn]], this serves as a guard: the code after a call can rely on the type it
// checked.
[[noreturn]] void WrongType(const std::string& file, const std::string& path, std::string_view expected,
                            const JsonValue& found) {
  Throw(file, path, "must be " + std::string(expected) + " (found " + DescribeJsonValue(found) + ")");
}

int AsInt(const JsonValue& value, const std::string& file, const std::string& path) {
  if (!value.is_number_integer()) WrongType(file, path, "an integer", value);
  // A second check, so 2.5 is reported as not "an integer" and 3000000000 as not "a 32-bit
  // integer".
  const auto number = JsonToInt32(value);
  if (!number) WrongType(file, path, "a 32-bit integer", value);
  return *number;
}

// Integers are accepted too, and rounded to the nearest float: 16777217 becomes 16777216.
float AsFloat(const JsonValue& value, const std::string& file, const std::string& path) {
  if (!value.is_number()) WrongType(file, path, "a number", value);
  const auto number = value.get<double>();
  // Written as a negated <= so that NaN fails as well. 1e39 fits a double but not a float, and
  // converting it would be undefined.
  if (!(std::fabs(number) <= std::numeric_limits<float>::max())) WrongType(file, path, "a number within +-3.4e38", value);
  return static_cast<float>(number);
}

bool AsBool(const JsonValue& value, const std::string& file, const std::string& path) {
  if (!value.is_boolean()) WrongType(file, path, "true or false", value);
  return value.get<bool>();
}

std::string AsString(const JsonValue& value, const std::string& file, const std::string& path) {
  if (!value.is_string()) WrongType(file, path, "a string", value);
  return value.get<std::string>();
}

std::string ElementPath(const std::string& arrayPath, std::size_t index) {
  return arrayPath + "[" + std::to_string(index) + "]";
}

template <class T, class Convert>
std::vector<T> Elements(const JsonValue& array, const std::string& file, const std::string& path, std::size_t count,
                        std::string_view expected, Convert convert) {
  // Checked before size() and indexing, which mean something else or throw nlohmann's own
  // exception on other types.
  if (!array.is_array()) WrongType(file, path, "an array of " + std::string(expected), array);
  if (count != 0 && array.size() != count)
    Throw(file, path,
          "must hold exactly " + std::to_string(count) + " " + std::string(expected) + " (found " +
              std::to_string(array.size()) + ")");
  std::vector<T> out;
  out.reserve(array.size());
  for (std::size_t i = 0; i < array.size(); ++i) out.push_back(convert(array[i], file, ElementPath(path, i)));
  return out;
}

}  // namespace

std::string DescribeJsonValue(const JsonValue& value) {
  // Containers give their type name only, so a large one is not serialized for a message.
  if (value.is_array() || value.is_object()) return value.type_name();
  std::string text = value.dump();
  // Cut before escaping, so the limit counts bytes of the JSON text: a 50-letter string shows its
  // opening quote, 39 letters and "...".
  if (text.size() > 40) text = text.substr(0, 40) + "...";
  return std::string(value.type_name()) + " " + Printable(text);
}

std::optional<int> JsonToInt32(const JsonValue& value) {
  // Unsigned goes first because is_number_integer() is true for it too. Read as int64_t,
  // 18446744073709551615 would wrap to -1 and pass the range check below.
  if (value.is_number_unsigned()) {
    const auto v = value.get<uint64_t>();
    if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
    return static_cast<int>(v);
  }
  if (value.is_number_integer()) {
    const auto v = value.get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int>(v);
  }
  return std::nullopt;
}

JsonValue ParseJson(std::string_view text, const std::string& file) {
  JsonTextProblem problem;
  auto document = ReadJsonText(text, problem);
  if (!document) throw JsonError(Printable(file) + ": not valid JSON: " + problem.Text());
  return std::move(*document);
}

JsonFields::JsonFields(const JsonValue& object, std::string file, std::string path)
    : object_(object), file_(std::move(file)), path_(std::move(path)) {
  // Uses the members, since the parameters were moved from. The other methods rely on the object
  // check made here.
  if (object_.is_object()) return;
  // An empty path marks the root of the file, which has no field name to report.
  if (path_.empty())
    throw JsonError(file_ + ": the file must hold a JSON object (found " + DescribeJsonValue(object_) + ")");
  WrongType(file_, path_, "an object", object_);
}

// Only the new name is escaped, as path_ was built here for nested views: "stages[2]" and "road"
// give "stages[2].road".
std::string JsonFields::FieldPath(std::string_view field) const {
  // Field names come from the file: a newline in one must not split the message.
  return path_.empty() ? Printable(field) : path_ + "." + Printable(field);
}

// Takes the bare field name and adds the view's path itself.
void JsonFields::Fail(std::string_view field, std::string_view problem) const {
  Throw(file_, FieldPath(field), problem);
}

// A field holding null counts as present, so the getters with a fallback throw on it instead of
// using the fallback.
bool JsonFields::Has(std::string_view field) const { return object_.contains(field); }

// `expected` words only the missing case; a wrong type is reported by the converter or the
// constructor.
const JsonValue& JsonFields::Required(std::string_view field, std::string_view expected) const {
  const auto it = object_.find(field);
  if (it == object_.end()) Fail(field, "is missing (expected " + std::string(expected) + ")");
  return *it;
}

int JsonFields::Int(std::string_view field) const {
  return AsInt(Required(field, "an integer"), file_, FieldPath(field));
}
float JsonFields::Float(std::string_view field) const {
  return AsFloat(Required(field, "a number"), file_, FieldPath(field));
}
bool JsonFields::Bool(std::string_view field) const {
  return AsBool(Required(field, "true or false"), file_, FieldPath(field));
}
std::string JsonFields::String(std::string_view field) const {
  return AsString(Required(field, "a string"), file_, FieldPath(field));
}

int JsonFields::Int(std::string_view field, int fallback) const { return Has(field) ? Int(field) : fallback; }
float JsonFields::Float(std::string_view field, float fallback) const {
  return Has(field) ? Float(field) : fallback;
}
bool JsonFields::Bool(std::string_view field, bool fallback) const { return Has(field) ? Bool(field) : fallback; }
std::string JsonFields::String(std::string_view field, std::string fallback) const {
  return Has(field) ? String(field) : std::move(fallback);
}

std::vector<float> JsonFields::Floats(std::string_view field, std::size_t count) const {
  return Elements<float>(Required(field, "an array of numbers"), file_, FieldPath(field), count, "numbers", AsFloat);
}
std::vector<int> JsonFields::Ints(std::string_view field, std::size_t count) const {
  return Elements<int>(Required(field, "an array of integers"), file_, FieldPath(field), count, "integers", AsInt);
}
std::vector<std::string> JsonFields::Strings(std::string_view field) const {
  return Elements<std::string>(Required(field, "an array of strings"), file_, FieldPath(field), 0, "strings",
                               AsString);
}

JsonFields JsonFields::Object(std::string_view field) const {
  return JsonFields(Required(field, "an object"), file_, FieldPath(field));
}

std::vector<JsonFields> JsonFields::Objects(std::string_view field) const {
  const JsonValue& array = Required(field, "an array of objects");
  const std::string path = FieldPath(field);
  if (!array.is_array()) WrongType(file_, path, "an array of objects", array);
  std::vector<JsonFields> out;
  out.reserve(array.size());
  // An element that is not an object throws from the constructor under its own path, such as
  // "stages[2]".
  for (std::size_t i = 0; i < array.size(); ++i) out.emplace_back(array[i], file_, ElementPath(path, i));
  return out;
}

// Checks the names at this level only, by exact, case-sensitive match, and throws at the first
// unknown one. Nested objects need their own call.
void JsonFields::AllowOnly(std::initializer_list<std::string_view> fields) const {
  for (const auto& [name, value] : object_.items()) {
    bool known = false;
    for (const auto field : fields) known = known || field == name;
    if (known) continue;
    std::string list;
    for (const auto field : fields) list += (list.empty() ? "" : ", ") + std::string(field);
    Fail(name, "is not a known field (known: " + list + ")");
  }
}

}  // namespace engine
