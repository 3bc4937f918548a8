/*
 * Tells from the GL renderer string whether drawing runs on the CPU, by searching a lower-case
 * copy for known names.
 */
#include "platform/desktop/MultisampleChoice.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace desktop {

bool IsSoftwareRenderer(std::string_view glRenderer) {
  std::string lower(glRenderer);
  // std::tolower needs a non-negative value, hence unsigned char.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (std::string_view name : {"llvmpipe", "softpipe", "swiftshader", "software rasterizer"})
    if (lower.find(name) != std::string::npos) return true;
  return false;
}

}  // namespace desktop
