// Where the game's assets are: found from the game's own binary, so a build tree, an installed
// tree and a copy of either moved elsewhere all work. From the binary's folder and up to three
// folders above it, the first that holds share/velmora/assets (the hand-made assets) or
// share/velmora/generated-assets (the songs made at build time) gives the roots; both lie side by
// side in an installed tree (bin/velmora, share/velmora/...) and in the build tree. Folders named
// in VELMORA_ASSETS (separated by ':') come first, so a developer's copy overrides a file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct AssetSearch {
  std::vector<std::filesystem::path> roots;   // in the order they are searched
  std::vector<std::filesystem::path> looked;  // where share/velmora/... was looked for
  std::vector<std::string> warnings;          // VELMORA_ASSETS entries that are not folders

  // "no asset folder found: looked for share/velmora/assets in A, B, ...; ..."
  std::string Failure() const;
};

inline constexpr const char* kAssetsFolder = "share/velmora/assets";
inline constexpr const char* kGeneratedAssetsFolder = "share/velmora/generated-assets";
inline constexpr int kAssetSearchLevels = 3;

// `executable`: the game's binary; `environment`: the value of VELMORA_ASSETS ("" when unset).
AssetSearch FindAssetRoots(const std::filesystem::path& executable, std::string_view environment);

// The running binary (/proc/self/exe); empty when the system does not say.
std::filesystem::path RunningExecutable();
