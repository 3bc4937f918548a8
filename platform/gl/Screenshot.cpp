/*
 * Copies the framebuffer into memory, turns it the right way up in place and makes it opaque; the
 * PNG path saves that same copy.
 */
#include "platform/gl/Screenshot.h"

#include <cstring>
#include <vector>

#include "platform/gl/GlApi.h"

namespace desktop {

void ReadFramebuffer(int width, int height, RgbaImage& out) {
  out.width = width;
  out.height = height;
  const size_t row = static_cast<size_t>(width) * 4;
  out.pixels.resize(row * static_cast<size_t>(height));
  // Rows must be tight to match the buffer's size: at alignment 8, a width of 3 would step 16
  // bytes per row, not 12.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
  // GL's first row is the bottom one.
  std::vector<uint8_t> swap(row);
  // An odd height leaves its middle row alone: 5 rows swap 0 with 4 and 1 with 3.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = out.pixels.data() + static_cast<size_t>(y) * row;
    uint8_t* b = out.pixels.data() + static_cast<size_t>(height - 1 - y) * row;
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  for (size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
}

bool SaveFramebufferPng(const std::string& path, int width, int height, std::string* error) {
  RgbaImage image;
  ReadFramebuffer(width, height, image);
  return WritePng(path, image.width, image.height, image.pixels.data(), error);
}

}  // namespace desktop
