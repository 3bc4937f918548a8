// Finding the file behind an asset path (a sprite image, a font) in the asset folders. Paths come
// from designer data and must stay inside those folders: absolute paths and ".." are refused.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

// The first existing file root/path+extension, trying each root with each extension in turn
// ("" for the path as written). Empty when none exists; `why` then says what was wrong.
std::string FindAssetFile(const std::vector<std::string>& roots, std::string_view path,
                          std::initializer_list<const char*> extensions, std::string* why);

}  // namespace desktop
