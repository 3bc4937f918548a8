#include "game/songs/LoadUserSongs.h"

#include <chrono>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/storage/Resources.h"
#include "game/songs/UserSongs.h"

namespace Orvane::Velmora {

namespace {
// Scans quicker than this show no progress.
constexpr double kQuietSeconds = 0.5;
}  // namespace

int LoadUserSongs(const std::filesystem::path& dataFolder, const std::vector<std::filesystem::path>& extraFolders,
                  const engine::Resources& resources) {
  UserSongOptions options;
  options.dataFolder = dataFolder;
  options.folders.push_back(dataFolder / "Songs");
  options.folders.insert(options.folders.end(), extraFolders.begin(), extraFolders.end());
  // Only the catalogue's own titles are taken: songs from an earlier scan are set again below.
  Settings::SetUserTracks({});
  for (const auto& track : Settings::Tracks()) options.takenTitles.push_back(track->Title);
  // The level's rules, so every listed song can be played.
  if (const auto tuning = resources.Find("level/tuning.json")) {
    std::string error;
    if (!chartcheck::ReadLevelTuning(tuning->string(), options.rules, error)) engine::Log::Error("songs: " + error);
  }
  options.rules.endAfterLastSpinZone = true;

  const auto start = std::chrono::steady_clock::now();
  bool shown = false;
  options.progress = [&](size_t done, size_t total, const std::string& what) {
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (total == 0 || (!shown && elapsed < kQuietSeconds)) return;
    shown = true;
    constexpr int kWidth = 24;
    const int filled = static_cast<int>(kWidth * done / total);
    std::fprintf(stderr, "\rvelmora: songs [%s%s] %zu/%zu %-40.40s", std::string(static_cast<size_t>(filled), '#').c_str(),
                 std::string(static_cast<size_t>(kWidth - filled), '.').c_str(), done, total, what.c_str());
    if (done == total) std::fputc('\n', stderr);
    std::fflush(stderr);
  };
  const UserSongScan scan = ScanUserSongs(options);
  for (const std::string& problem : scan.problems) engine::Log::Error("songs: " + problem);
  Settings::SetUserTracks(AsTracks(scan.songs));
  return static_cast<int>(scan.songs.size());
}

}  // namespace Orvane::Velmora
