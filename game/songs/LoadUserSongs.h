// At start: scans the player's song folders (<data folder>/Songs and each --song-dir) and puts the
// songs in the song list after the catalogue's. A quick scan is waited for. A long one (charts to
// import or make) goes on in the background with its progress on the terminal: its songs join
// the list in the menu when it is done (UserSongArrival), or, when `waitForAll`, the start waits
// for it. Each skipped song is reported once, naming its folder and file.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Resources;
}

namespace Orvane::Velmora {

// Needs ProgressStore::Bind first; the background scan ends (stopped, if need be) with the binding.
void LoadUserSongs(const std::filesystem::path& dataFolder, const std::vector<std::filesystem::path>& extraFolders,
                   const engine::Resources& resources, bool waitForAll);

// What a scan started later tells the one who asked for it (a page that shows its own progress).
struct SongScanReports {
  // At every song, from the scan's threads, one call at a time: songs done of the total.
  std::function<void(size_t done, size_t total)> progress;
  // On the main thread once the songs are in the list: how many of the player's songs are listed,
  // and one line per song skipped (naming its folder and file).
  std::function<void(size_t songs, const std::vector<std::string>& problems)> listed;
};

// The player's song folders scanned again in the background (songs added since the start, such
// as the browser page's imports); the new list joins the menu as a background scan at start does.
// A scan still under way is finished first, so two scans never write the song order at once.
void RescanUserSongs(const std::filesystem::path& dataFolder, const std::vector<std::filesystem::path>& extraFolders,
                     const engine::Resources& resources, SongScanReports reports = {});

// In the menu scene: when a background scan has finished, its songs join the list and the menu
// is built again to show them.
class UserSongArrival : public engine::ComponentOf<UserSongArrival> {
 public:
  void Update() override;
};

}  // namespace Orvane::Velmora
