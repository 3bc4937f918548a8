// A font baked into a glyph atlas once (stb_truetype), and the line breaking of UI texts with it.
// CPU only: the renderer uploads the atlas and draws the glyph quads this lays out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/gl/StbCodecs.h"

namespace desktop {

class Font {
 public:
  // The size glyphs are baked at; texts of other sizes scale the quads (the atlas has mipmaps).
  static constexpr float kBakePixels = 48.0f;

  // Reads a TrueType file and bakes Latin, Latin-1, Latin Extended-A, common punctuation, arrows
  // and a few symbols (stars, notes, check marks).
  bool Load(const std::string& ttfPath, std::string* error);
  bool LoadFromMemory(const std::vector<uint8_t>& ttf, std::string* error);
  bool Loaded() const { return !baked_.glyphs.empty(); }

  // The glyph for a codepoint, or the replacement glyph ('?') when the font lacks it.
  const BakedGlyph& Glyph(uint32_t codepoint) const;
  const BakedFont& Baked() const { return baked_; }
  // Distances at a text size of `pixels` per em.
  float Ascent(float pixels) const { return baked_.ascent * pixels / kBakePixels; }
  float Descent(float pixels) const { return baked_.descent * pixels / kBakePixels; }
  float LineHeight(float pixels) const {
    return (baked_.ascent - baked_.descent + baked_.lineGap) * pixels / kBakePixels;
  }
  float Advance(uint32_t codepoint, float pixels) const { return Glyph(codepoint).advance * pixels / kBakePixels; }

 private:
  BakedFont baked_;
  BakedGlyph fallback_;
  std::vector<int32_t> latin_;  // glyph index for codepoints below 256, -1 when missing
  std::unordered_map<uint32_t, int32_t> others_;
};

// Next codepoint of UTF-8 text at `at` (advanced past it); malformed bytes read as U+FFFD.
uint32_t NextCodepoint(std::string_view text, size_t& at);

struct TextLine {
  size_t begin = 0, end = 0;  // byte range in the text, without the break
  float width = 0;            // pixels
};

// Breaks `text` into lines at newlines and, when wrapping, before words that would pass
// `maxWidth` pixels (a word longer than a whole line is broken between letters). Reuses `out`.
void BreakLines(const Font& font, std::string_view text, float pixels, float maxWidth, bool wrap,
                std::vector<TextLine>& out);

}  // namespace desktop
