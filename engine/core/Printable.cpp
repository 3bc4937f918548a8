/*
 * Makes arbitrary bytes fit for a single line of text by writing control characters, line breaks
 * and malformed UTF-8 as hex escapes, and turns such escapes back into bytes. Printable and
 * IsValidUtf8 share one decoder, SequenceLength, so they agree on what is well formed.
 * PrintableLine escapes first and shortens afterwards, so its limit applies to the escaped length.
 */
#include "engine/core/Printable.h"

#include <cstddef>
#include <cstdint>

namespace engine {

namespace {

void Escape(std::string& out, unsigned char byte) {
  static constexpr char digits[] = "0123456789abcdef";
  out += "\\x";
  out += digits[byte >> 4];
  out += digits[byte & 15];
}

// Length of the well-formed UTF-8 sequence starting at `at` (2 to 4), or 0; `codePoint` gets its value.
std::size_t SequenceLength(std::string_view text, std::size_t at, std::uint32_t& codePoint) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  std::uint32_t minimum = 0;
  // Lead bytes 0xc0 and 0xc1 could only start overlong forms, and those above 0xf4 only values
  // past 0x10ffff; a continuation byte cannot start a sequence either.
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2, minimum = 0x80, codePoint = lead & 0x1fu;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3, minimum = 0x800, codePoint = lead & 0x0fu;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4, minimum = 0x10000, codePoint = lead & 0x07u;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xc0) != 0x80) return 0;
    // Each continuation byte adds six bits: e2 82 ac gives 0x2, then 0x82, then 0x20ac.
    codePoint = (codePoint << 6) | (next & 0x3fu);
  }
  const bool surrogate = codePoint >= 0xd800 && codePoint <= 0xdfff;
  // The minimum rejects overlong forms: e0 80 af decodes to 0x2f, which is below 0x800 and belongs
  // in one byte.
  if (codePoint < minimum || codePoint > 0x10ffff || surrogate) return 0;
  return length;
}

}  // namespace

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      if (byte < 0x20 || byte == 0x7f) Escape(out, byte);
      else out += static_cast<char>(byte);
      ++i;
      continue;
    }
    std::uint32_t codePoint = 0;
    const std::size_t length = SequenceLength(text, i, codePoint);
    // C1 controls and the line and paragraph separators break a line as surely as '\n' does.
    const bool breaksLine = (codePoint >= 0x80 && codePoint <= 0x9f) || codePoint == 0x2028 || codePoint == 0x2029;
    // A malformed sequence costs only its first byte, and scanning resumes at the next one, so a
    // valid character right after a stray byte survives. A well-formed line breaker is escaped
    // whole, one escape per byte.
    if (length == 0 || breaksLine) {
      for (std::size_t k = 0; k < (length == 0 ? 1 : length); ++k) Escape(out, static_cast<unsigned char>(text[i + k]));
      i += length == 0 ? 1 : length;
      continue;
    }
    out.append(text.substr(i, length));
    i += length;
  }
  return out;
}

std::string PrintableLine(std::string_view text, std::size_t maxBytes) {
  std::string out = Printable(text);
  if (out.size() <= maxBytes) return out;
  // Leaves room for the three dots: a limit of 10 keeps at most 7 bytes of text, and a limit of 3
  // or less keeps none.
  std::size_t cut = maxBytes > 3 ? maxBytes - 3 : 0;
  // Printable's output is valid UTF-8: step back over continuation bytes to a character's start.
  while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xc0) == 0x80) --cut;
  out.resize(cut);
  return out + "...";
}

std::string BytesFromPrintable(std::string_view text) {
  const auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only the form Escape writes is matched, with two lowercase hex digits; anything else, such
    // as an escape cut short, is copied as it stands.
    if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' && hex(text[i + 2]) >= 0 && hex(text[i + 3]) >= 0) {
      out += static_cast<char>(hex(text[i + 2]) * 16 + hex(text[i + 3]));
      i += 3;
      continue;
    }
    out += text[i];
  }
  return out;
}

// Checks the encoding alone: control characters pass, and so does empty text.
bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    std::uint32_t codePoint = 0;
    const std::size_t length = SequenceLength(text, i, codePoint);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

}  // namespace engine
