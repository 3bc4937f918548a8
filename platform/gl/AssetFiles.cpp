/*
 * Finds the file for a relative asset path: the first regular file wins, and an empty string means
 * none, with the reason in `why` if given.
 */
#include "platform/gl/AssetFiles.h"

#include <filesystem>

namespace desktop {

std::string FindAssetFile(const std::vector<std::string>& roots, std::string_view path,
                          std::initializer_list<const char*> extensions, std::string* why) {
  const std::filesystem::path relative{std::string(path)};
  bool climbs = false;
  // Whole parts are compared: "a/../b" is refused, "a..b" is not.
  for (const auto& part : relative) climbs = climbs || part == "..";
  if (path.empty() || relative.is_absolute() || relative.has_root_name() || climbs) {
    if (why) *why = "the path must be relative to the assets folder and must not contain \"..\"";
    return {};
  }
  for (const std::string& root : roots)
    for (const char* extension : extensions) {
      std::filesystem::path candidate = std::filesystem::path(root) / relative;
      // Joins the extension to the name itself, where / would start a new path part.
      candidate += extension;
      std::error_code ec;
      if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
    }
  if (why) {
    std::string list;
    for (const std::string& root : roots) list += (list.empty() ? "" : ", ") + root;
    *why = roots.empty() ? "no asset folder is set" : "no such file under " + list;
  }
  return {};
}

}  // namespace desktop
