// At start: scans the player's song folders (<data folder>/Songs and each --song-dir), reports each
// skipped song once, shows progress when the scan takes long, and puts the songs in the song list.
#pragma once

#include <filesystem>
#include <vector>

namespace engine {
class Resources;
}

namespace Orvane::Velmora {

// Needs ProgressStore::Bind first. Returns the number of songs added.
int LoadUserSongs(const std::filesystem::path& dataFolder, const std::vector<std::filesystem::path>& extraFolders,
                  const engine::Resources& resources);

}  // namespace Orvane::Velmora
