// Measures a label the way a screen would draw it, with a real font (DejaVu Sans, which the
// install script brings): its width on one line and the lines it needs when wrapped. Sizes map the
// font's em to the label's font size, the larger of the usual readings, so a label that fits here
// fits on the desktop too.
#pragma once

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace hud_test {

class FontMetrics {
 public:
  explicit FontMetrics(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    loaded_ = !bytes_.empty() &&
              stbtt_InitFont(&font_, reinterpret_cast<const unsigned char*>(bytes_.data()),
                             stbtt_GetFontOffsetForIndex(reinterpret_cast<const unsigned char*>(bytes_.data()), 0));
  }
  bool Loaded() const { return loaded_; }

  float Width(std::string_view text, float fontPixels) const {
    const float scale = stbtt_ScaleForMappingEmToPixels(&font_, fontPixels);
    int units = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      int advance = 0, bearing = 0;
      stbtt_GetCodepointHMetrics(&font_, static_cast<unsigned char>(text[i]), &advance, &bearing);
      units += advance;
      if (i + 1 < text.size())
        units += stbtt_GetCodepointKernAdvance(&font_, static_cast<unsigned char>(text[i]),
                                               static_cast<unsigned char>(text[i + 1]));
    }
    return static_cast<float>(units) * scale;
  }

  float LineHeight(float fontPixels) const {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font_, &ascent, &descent, &gap);
    return static_cast<float>(ascent - descent + gap) * stbtt_ScaleForMappingEmToPixels(&font_, fontPixels);
  }

  // Lines of greedy word wrapping at `width` pixels (a word longer than the width takes a line).
  int WrappedLines(std::string_view text, float fontPixels, float width) const {
    int lines = 0;
    std::string line;
    size_t start = 0;
    while (start <= text.size()) {
      const size_t end = std::min(text.find(' ', start), text.size());
      const std::string word(text.substr(start, end - start));
      const std::string candidate = line.empty() ? word : line + " " + word;
      if (!line.empty() && Width(candidate, fontPixels) > width) {
        ++lines;
        line = word;
      } else {
        line = candidate;
      }
      start = end + 1;
    }
    return lines + (line.empty() ? 0 : 1);
  }

 private:
  std::vector<char> bytes_;
  stbtt_fontinfo font_{};
  bool loaded_ = false;
};

}  // namespace hud_test
