// Reading back what was drawn: the current framebuffer as RGBA rows (top row first), and as a PNG.
#pragma once

#include <string>

#include "platform/gl/StbCodecs.h"

namespace desktop {

// Reads the current (back) framebuffer, width x height pixels, into `out` with the top row first
// and alpha forced opaque (so a PNG looks like the window did).
void ReadFramebuffer(int width, int height, RgbaImage& out);
bool SaveFramebufferPng(const std::string& path, int width, int height, std::string* error);

}  // namespace desktop
