/*
 * Bakes a TrueType font, maps codepoints to its glyphs, decodes UTF-8 and breaks text into
 * measured lines. Load reads the file and passes the bytes to LoadFromMemory, which replaces the
 * stored font only once baking has succeeded. BreakLines walks the text with NextCodepoint and
 * adds up the font's advances; its lines are byte offsets, meaningful only with the same text.
 */
#include "platform/gl/Font.h"

#include <fstream>
#include <iterator>

namespace desktop {

bool Font::Load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open font file " + path + " (install fonts-dejavu-core or pass another font)";
    return false;
  }
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!LoadFromMemory(bytes, error)) {
    if (error) *error = "font " + path + ": " + *error;
    return false;
  }
  return true;
}

bool Font::LoadFromMemory(const std::vector<uint8_t>& ttf, std::string* error) {
  // Each pair is a first codepoint and a count: {0x20, 0x5f} covers 0x20 to 0x7e.
  static const std::vector<CodepointRange> kRanges = {
      {0x20, 0x5f},    // ASCII
      {0xa0, 0x60},    // Latin-1
      {0x100, 0x80},   // Latin Extended-A
      {0x2010, 0x18},  // dashes, quotes, bullet, ellipsis
      {0x20ac, 1},     // euro
      {0x2190, 4},     // arrows
      {0x2605, 2},     // stars
      {0x266a, 2},     // notes
      {0x2713, 2},     // check marks
      {0x2715, 1},     // multiplication x (close buttons)
      {0xfffd, 1},     // replacement character
  };
  BakedFont baked;
  if (!BakeFont(ttf, kBakePixels, kRanges, baked, error)) return false;
  baked_ = std::move(baked);
  latin_.assign(256, -1);
  others_.clear();
  for (size_t i = 0; i < baked_.glyphs.size(); ++i) {
    const uint32_t c = baked_.glyphs[i].codepoint;
    if (c < 256)
      latin_[c] = static_cast<int32_t>(i);
    else
      others_[c] = static_cast<int32_t>(i);
  }
  // A font without '?' gets an empty default glyph here. References returned by Glyph do not
  // outlast another successful load, which replaces the glyphs and this copy.
  fallback_ = latin_['?'] >= 0 ? baked_.glyphs[static_cast<size_t>(latin_['?'])] : BakedGlyph{};
  return true;
}

const BakedGlyph& Font::Glyph(uint32_t c) const {
  if (c < 256) {
    if (!latin_.empty() && latin_[c] >= 0) return baked_.glyphs[static_cast<size_t>(latin_[c])];
    return fallback_;
  }
  const auto it = others_.find(c);
  return it == others_.end() ? fallback_ : baked_.glyphs[static_cast<size_t>(it->second)];
}

// Needs i < s.size(), and moves i by at least one byte, so decoding loops end. The bytes E2 82 AC
// give 0x2, then 0x82, then 0x20ac, and i advances by 3.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t b0 = byte(i);
  int extra = 0;
  uint32_t c = 0;
  if (b0 < 0x80) {
    ++i;
    return b0;
  } else if ((b0 & 0xe0) == 0xc0) {
    extra = 1, c = b0 & 0x1f;
  } else if ((b0 & 0xf0) == 0xe0) {
    extra = 2, c = b0 & 0x0f;
  } else if ((b0 & 0xf8) == 0xf0) {
    extra = 3, c = b0 & 0x07;
  } else {
    ++i;
    return 0xfffd;
  }
  if (i + static_cast<size_t>(extra) >= s.size()) {  // cut off at the end
    i = s.size();
    return 0xfffd;
  }
  for (int k = 1; k <= extra; ++k) {
    const uint8_t b = byte(i + static_cast<size_t>(k));
    if ((b & 0xc0) != 0x80) {
      // The byte that broke the sequence is not consumed: C3 41 reads as U+FFFD and then 'A'.
      i += static_cast<size_t>(k);
      return 0xfffd;
    }
    c = (c << 6) | (b & 0x3f);
  }
  i += static_cast<size_t>(extra) + 1;
  return c;
}

// At least one line comes out, even for empty text, and a trailing newline adds an empty last
// line.
void BreakLines(const Font& font, std::string_view text, float pixels, float maxWidth, bool wrap,
                std::vector<TextLine>& out) {
  out.clear();
  TextLine line;
  size_t lastSpace = std::string_view::npos;  // byte offset of the last space on this line
  float widthAtSpace = 0;                     // line width before that space
  size_t i = 0;
  while (i < text.size()) {
    const size_t at = i;
    const uint32_t c = NextCodepoint(text, i);
    if (c == '\n') {
      line.end = at;
      out.push_back(line);
      line = TextLine{i, i, 0};
      lastSpace = std::string_view::npos;
      continue;
    }
    const float advance = font.Advance(c, pixels);
    // A space never causes a break, so it may hang past maxWidth. Requiring a non-empty line puts
    // at least one codepoint on each line, however narrow maxWidth is.
    if (wrap && c != ' ' && line.width + advance > maxWidth && line.end > line.begin) {
      // With advances of 10 and maxWidth 40, the second 'b' of "aa bb" overflows: line [0, 2) of
      // width 20 is finished, and the new line starts at byte 3 with the first 'b' measured again
      // as 10.
      if (lastSpace != std::string_view::npos) {
        // Break at the last space: the word that overflows starts the next line.
        TextLine done{line.begin, lastSpace, widthAtSpace};
        out.push_back(done);
        size_t next = lastSpace + 1;
        line = TextLine{next, next, 0};
        for (size_t k = next; k < at;) line.width += font.Advance(NextCodepoint(text, k), pixels);
        line.end = at;
      } else {
        // One word wider than the line: break it between letters.
        out.push_back(line);
        line = TextLine{at, at, 0};
      }
      // The remembered space lies before the new line's start, so keeping it would break the next
      // overflow at the wrong place.
      lastSpace = std::string_view::npos;
    }
    if (c == ' ') {
      lastSpace = at;
      widthAtSpace = line.width;
    }
    line.width += advance;
    line.end = i;
  }
  out.push_back(line);
}

}  // namespace desktop
