// The first and the second listing of a folder of player's songs, as the game scans them at start:
// the first imports or charts every song into a fresh data folder's cache, the second finds them
// there. Prints both times and the songs listed, for comparison with another game's scan of the
// same folder in the same run (bench/run/song-scan-vs-performous.sh).
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "BenchArgs.h"
#include "game/songs/UserSongs.h"

namespace {

double SecondsOf(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("Times the scan of a folder of player's songs: a first start (empty cache) and a second.");
  std::string songs, data, tuning = std::string(VELMORA_SOURCE_ASSETS_DIR) + "/level/tuning.json";
  app.add_option("--songs", songs, "the folder of song folders")->required()->check(CLI::ExistingDirectory);
  app.add_option("--data", data, "a data folder to use (emptied first)")->required();
  app.add_option("--tuning", tuning, "the level's tuning.json")->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  namespace fs = std::filesystem;
  std::error_code ec;
  fs::remove_all(data, ec);
  fs::create_directories(data);
  Orvane::Velmora::UserSongOptions options;
  options.folders = {songs};
  options.dataFolder = data;
  std::string error;
  if (!chartcheck::ReadLevelTuning(tuning, options.rules, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  options.rules.endAfterLastSpinZone = true;
  Orvane::Velmora::UserSongScan first, second;
  const double firstSeconds = SecondsOf([&] { first = Orvane::Velmora::ScanUserSongs(options); });
  const double secondSeconds = SecondsOf([&] { second = Orvane::Velmora::ScanUserSongs(options); });
  std::printf("song scan: %zu songs listed (%zu skipped), first start %.3f s (%d charts made), second start %.3f s\n",
              first.songs.size(), first.problems.size(), firstSeconds, first.made, secondSeconds);
  for (size_t i = 0; i < first.problems.size() && i < 3; ++i) std::printf("  skipped: %s\n", first.problems[i].c_str());
  return first.songs.size() == second.songs.size() ? 0 : 1;
}
