/*
 * Collects asset roots in search order: environment entries first, then the nearest folder at or
 * above the binary's that holds either asset tree. The upward walk also records every folder it
 * tried, and Failure builds its message from that record. Folder tests go through an error code,
 * so a path that cannot be examined counts as absent instead of throwing.
 */
#include "app/AssetRoots.h"

#include <system_error>

namespace fs = std::filesystem;

namespace {

bool IsFolder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

void AddFromEnvironment(std::string_view environment, AssetSearch& search) {
  size_t start = 0;
  // The bound includes size() so that an empty value or a trailing ':' gives one last empty entry,
  // which is dropped. "a:b" yields "a" and "b", then start becomes 4 and the loop ends.
  while (start <= environment.size()) {
    size_t end = environment.find(':', start);
    if (end == std::string_view::npos) end = environment.size();
    const std::string entry(environment.substr(start, end - start));
    if (!entry.empty()) {
      if (IsFolder(entry))
        search.roots.emplace_back(entry);
      else
        search.warnings.push_back("VELMORA_ASSETS names " + entry + ", which is not a folder; it is left out");
    }
    start = end + 1;
  }
}

}  // namespace

AssetSearch FindAssetRoots(const fs::path& executable, std::string_view environment) {
  AssetSearch search;
  AddFromEnvironment(environment, search);
  if (executable.empty()) return search;
  fs::path base = executable.parent_path();
  for (int level = 0; level <= kAssetSearchLevels; ++level) {
    search.looked.push_back(base);
    const fs::path assets = base / kAssetsFolder;
    const fs::path generated = base / kGeneratedAssetsFolder;
    const bool haveAssets = IsFolder(assets), haveGenerated = IsFolder(generated);
    if (haveAssets) search.roots.push_back(assets);
    if (haveGenerated) search.roots.push_back(generated);
    // The parent of "/" is "/" again, so without the relative-path test the root would be listed
    // once per remaining level.
    if (haveAssets || haveGenerated || !base.has_relative_path()) break;  // found, or at the root
    base = base.parent_path();
  }
  return search;
}

std::string AssetSearch::Failure() const {
  std::string where;
  for (const fs::path& folder : looked) where += (where.empty() ? "" : ", ") + folder.string();
  if (where.empty()) where = "(the game's own folder is unknown)";
  return std::string("no asset folder found: looked for ") + kAssetsFolder + " and " + kGeneratedAssetsFolder +
         " in " + where + "; reinstall the game, or name the asset folders in VELMORA_ASSETS";
}

fs::path RunningExecutable() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self;
}
