// The desktop's use of the stb single-file libraries, behind plain functions: PNG writing, image
// loading and baking a font into a glyph atlas. The implementations are compiled privately in one
// file, so they cannot clash with another part of the program that also compiles stb.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4, first row on top
};

// Writes `rgba` (first row on top) as a PNG file.
bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba, std::string* error);
// Loads a PNG/JPEG/... file as 8-bit RGBA.
bool LoadImageFile(const std::string& path, RgbaImage& out, std::string* error);

struct BakedGlyph {
  uint32_t codepoint = 0;
  // Corners in the atlas (pixels) and the quad relative to the pen on the baseline (pixels at the
  // baked size, y down as the font stores it), and how far the pen moves.
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float advance = 0;
};

struct BakedFont {
  float emPixels = 0;  // the size the glyphs were baked at (one em)
  float ascent = 0, descent = 0, lineGap = 0;  // at that size; descent is negative
  int atlasWidth = 0, atlasHeight = 0;
  std::vector<uint8_t> coverage;  // atlasWidth * atlasHeight, one byte per pixel
  std::vector<BakedGlyph> glyphs;
};

struct CodepointRange {
  uint32_t first;
  uint32_t count;
};

// Bakes every codepoint in `ranges` that the font has, at `emPixels` per em. Grows the atlas
// (up to 4096 square) until the glyphs fit.
bool BakeFont(const std::vector<uint8_t>& ttf, float emPixels, const std::vector<CodepointRange>& ranges,
              BakedFont& out, std::string* error);

}  // namespace desktop
