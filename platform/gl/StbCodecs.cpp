// The stb implementations live here, with internal linkage (the *_STATIC switches).
#include "platform/gl/StbCodecs.h"

#include <cerrno>
#include <cstring>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#endif
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO_WARNINGS
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace desktop {

bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba, std::string* error) {
  // Checked before stb is called, so a null pointer or an empty size never reaches the encoder.
  if (width <= 0 || height <= 0 || !rgba) {
    if (error) *error = "nothing to write to " + path + " (empty image)";
    return false;
  }
  // The last argument is the stride in bytes, so the rows must be tightly packed.
  if (stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4) == 0) {
    if (error) *error = "could not write PNG " + path + ": " + std::strerror(errno) + " (check the folder exists and is writable)";
    return false;
  }
  return true;
}

bool LoadImageFile(const std::string& path, RgbaImage& out, std::string* error) {
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb convert to four channels whatever the file holds; `channels` only
  // receives the file's own count, so the copy below must not use it as the pixel size.
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    if (error) *error = "could not load image " + path + ": " + stbi_failure_reason();
    return false;
  }
  out.width = w;
  out.height = h;
  // The vector takes its own copy because stb's buffer is freed right after.
  out.pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return true;
}

// Collects the codepoints to bake, then tries atlases of 512, 1024, 2048 and 4096 pixels, starting
// afresh each time. `out` is written only after a pack succeeds, so a failure leaves it unchanged.
bool BakeFont(const std::vector<uint8_t>& ttf, float emPixels, const std::vector<CodepointRange>& ranges,
              BakedFont& out, std::string* error) {
  stbtt_fontinfo info;
  // The empty test comes first because stb reads the font's header straight from the pointer.
  if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
    if (error) *error = "the font data is not a TrueType font";
    return false;
  }
  // Keep only codepoints the font has, so the atlas holds no empty boxes.
  std::vector<int> codepoints;
  for (const CodepointRange& r : ranges)
    for (uint32_t c = r.first; c < r.first + r.count; ++c)
      if (stbtt_FindGlyphIndex(&info, static_cast<int>(c)) != 0 || c == ' ') codepoints.push_back(static_cast<int>(c));

  for (int size = 512; size <= 4096; size *= 2) {
    std::vector<uint8_t> coverage(static_cast<size_t>(size) * size);
    std::vector<stbtt_packedchar> packed(codepoints.size());
    stbtt_pack_context pack;
    // Padding keeps neighbours apart in the smaller mipmap levels.
    if (!stbtt_PackBegin(&pack, coverage.data(), size, size, 0, 4, nullptr)) continue;
    stbtt_pack_range range{};
    // This macro marks the size as pixels per em; a plain positive size would mean the height from
    // ascent to descent. It has to agree with the em scale used for the metrics below.
    range.font_size = STBTT_POINT_SIZE(emPixels);
    range.array_of_unicode_codepoints = codepoints.data();
    range.num_chars = static_cast<int>(codepoints.size());
    range.chardata_for_range = packed.data();
    const int ok = stbtt_PackFontRanges(&pack, ttf.data(), 0, &range, 1);
    // Ends the pack before looking at the result, so stb's working memory is released on failure
    // too.
    stbtt_PackEnd(&pack);
    if (!ok) continue;

    const float scale = stbtt_ScaleForMappingEmToPixels(&info, emPixels);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    out.emPixels = emPixels;
    // The metrics come in font units: with 1000 units per em baked at 50 px, the scale is 0.05 and
    // an ascent of 800 becomes 40 px.
    out.ascent = ascent * scale;
    out.descent = descent * scale;
    out.lineGap = gap * scale;
    out.atlasWidth = out.atlasHeight = size;
    out.coverage = std::move(coverage);
    out.glyphs.clear();
    out.glyphs.reserve(codepoints.size());
    for (size_t i = 0; i < codepoints.size(); ++i) {
      // stb fills the packed entries in the order of the codepoint array, so index i pairs the
      // two.
      const stbtt_packedchar& p = packed[i];
      BakedGlyph g;
      g.codepoint = static_cast<uint32_t>(codepoints[i]);
      g.u0 = p.x0;
      g.v0 = p.y0;
      g.u1 = p.x1;
      g.v1 = p.y1;
      g.x0 = p.xoff;
      g.y0 = p.yoff;
      g.x1 = p.xoff2;
      g.y1 = p.yoff2;
      g.advance = p.xadvance;
      out.glyphs.push_back(g);
    }
    return true;
  }
  if (error) *error = "the font's glyphs do not fit a 4096 x 4096 atlas at " + std::to_string(emPixels) + " px";
  return false;
}

}  // namespace desktop
