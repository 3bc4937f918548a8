// At start: scans the player's song folders (<data folder>/Songs and each --song-dir) and puts the
// songs in the song list after the catalogue's. A quick scan is waited for. A long one (charts to
// import or make) goes on in the background with its progress on the terminal: its songs join
// the list in the menu when it is done (UserSongArrival), or, when `waitForAll`, the start waits
// for it. Each skipped song is reported once, naming its folder and file.
#pragma once

#include <filesystem>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Resources;
}

namespace Orvane::Velmora {

// Needs ProgressStore::Bind first; the background scan ends (stopped, if need be) with the binding.
void LoadUserSongs(const std::filesystem::path& dataFolder, const std::vector<std::filesystem::path>& extraFolders,
                   const engine::Resources& resources, bool waitForAll);

// In the menu scene: when a background scan has finished, its songs join the list and the menu
// is built again to show them.
class UserSongArrival : public engine::ComponentOf<UserSongArrival> {
 public:
  void Update() override;
};

}  // namespace Orvane::Velmora
