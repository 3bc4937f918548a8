// Read-only assets addressed by resource path ("Tracks/first-light.json"), looked up in one or more
// root folders in order (the source assets/ folder, then the build's generated assets): the first
// root that has a path wins. Resource paths are relative and never climb out of a root.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Asset {
  std::string resourcePath;    // relative, '/'-separated, with extension: "Tracks/first-light.json"
  std::filesystem::path file;  // where it was found; name this in error messages
  std::string text;            // the file's bytes, unchanged
};

class Resources {
 public:
  explicit Resources(std::vector<std::filesystem::path> roots);

  // The asset at this resource path (extension included), or nothing when no root has it. A
  // file that exists but cannot be read, or a path that is absolute or holds "..", is logged.
  std::optional<Asset> Load(std::string_view resourcePath) const;

  // Where the asset would be loaded from, without reading it (for decoders that open files).
  std::optional<std::filesystem::path> Find(std::string_view resourcePath) const;

  // Every asset whose name ends in `extension` (".json"; the dot may be left out) anywhere under
  // `folder`, sorted by resource path so every run sees the same order. A path present in several
  // roots is taken from the first. Unreadable files are logged and left out.
  std::vector<Asset> LoadAll(std::string_view folder, std::string_view extension) const;

  const std::vector<std::filesystem::path>& Roots() const { return roots_; }

 private:
  std::vector<std::filesystem::path> roots_;
};

}  // namespace engine
