/*
 * Resolves relative resource paths against an ordered list of root folders and reads the files
 * found into Asset values. Each lookup first checks the path, then tries the roots in order. A
 * single load is a find followed by a read, while a folder load merges the listings of all roots
 * before it reads anything. Nothing is cached, so each call goes to the disk. Failures come back
 * as an empty optional or a shorter list.
 */
#include "engine/storage/Resources.h"

#include <algorithm>
#include <map>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/FileIo.h"

namespace engine {

namespace {

// A resource path may only name something inside a root: asset files name other assets, and
// a path taken from data must not reach the rest of the disk.
bool IsInsideRoot(const std::filesystem::path& relative) {
  // All three tests are needed: on Windows "C:x" has a root name and "\x" a root directory, yet
  // neither is absolute, and joining either to a root would discard part of that root.
  if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) return false;
  // Compared part by part, so "a..b.json" passes while "a/../b.json" is refused.
  for (const auto& part : relative)
    if (part == "..") return false;
  return true;
}

std::optional<std::filesystem::path> CheckedRelative(std::string_view resourcePath) {
  const std::filesystem::path relative(resourcePath);
  if (!IsInsideRoot(relative)) {
    Log::Error("Resources: refused the resource path \"" + std::string(resourcePath) +
               "\": it must be relative to the assets folder and must not contain \"..\".");
    return std::nullopt;
  }
  return relative;
}

// An error while checking counts as "not a file" instead of throwing, so Find goes on to the next
// root.
bool IsFile(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

std::optional<Asset> Read(std::string resourcePath, std::filesystem::path file) {
  // Both parameters are moved from here, so the code below uses the asset's members.
  Asset asset{std::move(resourcePath), std::move(file), {}};
  std::string error;
  if (!ReadWholeFile(asset.file, asset.text, error)) {
    Log::Error("Resources: cannot read " + asset.file.string() + ": " + error + ".");
    return std::nullopt;
  }
  return asset;
}

}  // namespace

Resources::Resources(std::vector<std::filesystem::path> roots) : roots_(std::move(roots)) {}

std::optional<std::filesystem::path> Resources::Find(std::string_view resourcePath) const {
  const auto relative = CheckedRelative(resourcePath);
  if (!relative) return std::nullopt;
  for (const auto& root : roots_)
    if (IsFile(root / *relative)) return root / *relative;
  return std::nullopt;
}

std::optional<Asset> Resources::Load(std::string_view resourcePath) const {
  auto file = Find(resourcePath);
  if (!file) return std::nullopt;
  // generic_string() gives '/' separators on every platform, matching the paths LoadAll produces.
  return Read(std::filesystem::path(resourcePath).generic_string(), std::move(*file));
}

std::vector<Asset> Resources::LoadAll(std::string_view folder, std::string_view extension) const {
  const auto relativeFolder = CheckedRelative(folder);
  if (!relativeFolder) return {};
  std::string suffix(extension);
  // "json" becomes ".json", so a file named "xjson" does not match. An empty extension matches
  // every name.
  if (!suffix.empty() && suffix.front() != '.') suffix.insert(suffix.begin(), '.');

  // Resource path -> file; the first root to offer a path keeps it.
  std::map<std::string, std::filesystem::path> found;
  for (const auto& root : roots_) {
    std::error_code ec;
    // A root without this folder sets ec and is skipped. An error during the walk ends it for that
    // root but keeps what was found.
    for (std::filesystem::recursive_directory_iterator it(root / *relativeFolder, ec), end; !ec && it != end;
         it.increment(ec)) {
      const std::string name = it->path().filename().string();
      // The length test comes first because the subtraction would wrap around for a name shorter
      // than the suffix.
      if (name.size() < suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        continue;
      if (!IsFile(it->path())) continue;
      // emplace leaves an existing entry alone, which is what gives earlier roots priority.
      found.emplace(it->path().lexically_relative(root).generic_string(), it->path());
    }
  }

  std::vector<Asset> assets;
  assets.reserve(found.size());
  // Reading after the merge means a file hidden by an earlier root is never opened. If the chosen
  // file fails to read, no later root is tried for it.
  for (auto& [resourcePath, file] : found)
    if (auto asset = Read(resourcePath, file)) assets.push_back(std::move(*asset));
  return assets;
}

}  // namespace engine
