/*
 * Text helpers that cut input into trimmed pieces, parse numbers strictly and bring text to UTF-8.
 * The splitting functions return views into the caller's text, which must outlive them, while the
 * lower-case and UTF-8 functions return strings of their own.
 */
#include "music/import/TextLines.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/core/Printable.h"

namespace music::import {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// Empty parts are kept: "a,,b" gives three parts, "a," gives two and empty text gives one. Callers
// can therefore rely on field positions.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == separator) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

std::optional<long long> ParseInteger(std::string_view text) {
  text = Trim(text);
  // from_chars accepts a minus sign but no plus, so a leading plus is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  long long v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}

std::optional<double> ParseNumber(std::string_view text) {
  // strtod needs a terminating zero, which a view does not promise, hence the copy. The whole text
  // must be used up, so "12x" fails, as do "nan", "inf" and values too large for a double.
  const std::string copy(Trim(text));
  if (copy.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::vector<std::string_view> Lines(std::string_view text) {
  // A byte order mark would otherwise stick to the first line and spoil comparisons with it. Blank
  // lines are kept, so an index plus one is the line number.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<std::string_view> lines = Split(text, '\n');
  for (auto& line : lines)
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return lines;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string TextAsUtf8(std::string_view text) {
  if (engine::IsValidUtf8(text)) return std::string(text);
  // Windows-1252's 0x80-0x9f; its five unassigned bytes stay C1 controls (Printable escapes them).
  static constexpr uint16_t k80[32] = {0x20ac, 0x81,   0x201a, 0x192,  0x201e, 0x2026, 0x2020, 0x2021, 0x2c6,  0x2030, 0x160,
                                       0x2039, 0x152,  0x8d,   0x17d,  0x8f,   0x90,   0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
                                       0x2013, 0x2014, 0x2dc,  0x2122, 0x161,  0x203a, 0x153,  0x9d,   0x17e,  0x178};
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes outside the table's range equal their code points. 0xe9, for example, is below 0x800
    // and becomes the two bytes 0xc3 0xa9. No value here exceeds 0xffff, so three bytes are
    // enough.
    const uint32_t cp = byte >= 0x80 && byte < 0xa0 ? k80[byte - 0x80] : byte;
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xc0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
      out += static_cast<char>(0xe0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
      out += static_cast<char>(0x80 | (cp & 0x3f));
    }
  }
  return out;
}

}  // namespace music::import
