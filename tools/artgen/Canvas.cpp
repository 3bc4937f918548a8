/*
 * Keeps pictures as straight-alpha floats and turns them into PNG bytes only on writing. Shape
 * measures how much of a pixel is covered and hands colour and coverage to Blend, which lays them
 * over what is already there, whereas Fill replaces pixels outright. The PNG writer is compiled
 * into this translation unit with zlib plugged in as its compressor.
 */
#include "tools/artgen/Canvas.h"

#include <algorithm>
#include <cmath>

#include <zlib.h>

#include <cstdlib>

namespace {
// stb's own deflate leaves the pictures about a third bigger than zlib's best level does, and
// the pictures are much of what the browser build downloads. Same pixels, fewer bytes.
unsigned char* ZlibCompress(unsigned char* data, int length, int* outLength, int /*quality*/) {
  // Worst-case size for this input. compress2 reads it as the room available and overwrites it
  // with the bytes actually used.
  uLongf size = compressBound(static_cast<uLong>(length));
  auto* out = static_cast<unsigned char*>(std::malloc(size));  // stb frees it with free()
  if (out && compress2(out, &size, data, static_cast<uLong>(length), Z_BEST_COMPRESSION) == Z_OK) {
    *outLength = static_cast<int>(size);
    return out;
  }
  std::free(out);
  // A null result makes stb abandon the picture, which WritePng then reports as a failed write.
  return nullptr;
}
}  // namespace

// Both macros must stand before the include, and ZlibCompress must already be declared, because
// the header's implementation is expanded right there.
#define STBIW_ZLIB_COMPRESS ZlibCompress
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace artgen {

Rgba Mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba Hsv(float hue, float saturation, float value, float alpha) {
  // Any hue wraps onto one turn, so callers may add or subtract freely: -0.1 becomes 0.9.
  const float h = (hue - std::floor(hue)) * 6.0f;
  // A tiny negative hue can round up to a full turn, giving h = 6; the remainder brings that back
  // to sector 0.
  const int i = static_cast<int>(h) % 6;
  const float f = h - std::floor(h);
  const float p = value * (1 - saturation), q = value * (1 - saturation * f), t = value * (1 - saturation * (1 - f));
  switch (i) {
    case 0: return {value, t, p, alpha};
    case 1: return {q, value, p, alpha};
    case 2: return {p, value, t, alpha};
    case 3: return {p, q, value, alpha};
    case 4: return {t, p, value, alpha};
    default: return {value, p, q, alpha};
  }
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height * 4, 0.0f) {}

void Canvas::Fill(const std::function<Rgba(float, float)>& colour) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const Rgba c = colour((x + 0.5f) / width_, (y + 0.5f) / height_);
      float* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
}

void Canvas::Blend(int x, int y, Rgba c, float coverage) {
  float* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
  const float out = a + p[3] * (1 - a);
  // Nothing visible in either layer; going on would divide by zero.
  if (out <= 0) return;
  for (int k = 0; k < 3; ++k) {
    const float src = k == 0 ? c.r : (k == 1 ? c.g : c.b);
    // Source-over for straight alpha, hence the division by the new alpha. On an empty pixel the
    // old colour weighs nothing, so a soft edge keeps its full colour and only its alpha drops.
    p[k] = (src * a + p[k] * p[3] * (1 - a)) / out;
  }
  // Stored last because the loop still needs the old alpha.
  p[3] = out;
}

void Canvas::Shape(const std::function<bool(float, float)>& inside, const std::function<Rgba(float, float)>& colour) {
  constexpr int kSub = 4;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      int hits = 0;
      for (int sy = 0; sy < kSub; ++sy)
        for (int sx = 0; sx < kSub; ++sx)
          hits += inside((x + (sx + 0.5f) / kSub) / width_, (y + (sy + 0.5f) / kSub) / height_);
      // The colour is sampled once, at the pixel's centre, which may lie just outside the shape at
      // an edge. 8 hits of 16 blend it at half strength.
      if (hits) Blend(x, y, colour((x + 0.5f) / width_, (y + 0.5f) / height_), hits / float(kSub * kSub));
    }
}

void Canvas::Shape(const std::function<bool(float, float)>& inside, Rgba colour) {
  Shape(inside, [colour](float, float) { return colour; });
}

bool Canvas::WritePng(const std::string& path, std::string& error) const {
  std::vector<uint8_t> bytes(pixels_.size());
  for (size_t i = 0; i < pixels_.size(); ++i)
    bytes[i] = static_cast<uint8_t>(std::lround(std::clamp(pixels_[i], 0.0f, 1.0f) * 255));
  if (!stbi_write_png(path.c_str(), width_, height_, 4, bytes.data(), width_ * 4)) {
    error = "could not write " + path;
    return false;
  }
  return true;
}

}  // namespace artgen
