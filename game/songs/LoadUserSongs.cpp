#include "game/songs/LoadUserSongs.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <optional>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "engine/core/World.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Resources.h"
#include "game/SceneIndices.h"
#include "game/progress/ProgressStore.h"
#include "game/progress/StoredKeys.h"
#include "game/songs/SongRecords.h"
#include "game/songs/UserSongs.h"

namespace Orvane::Velmora {

namespace {

// Scans quicker than this are waited for and show no progress.
constexpr auto kQuietTime = std::chrono::milliseconds(500);

void DrawProgress(size_t done, size_t total, const std::string& what) {
  // A bar redrawn in place only makes sense on a terminal; a log gets one line at the end.
  if (!isatty(fileno(stderr))) {
    if (done == total) std::fprintf(stderr, "velmora: songs scanned: %zu folders\n", total);
    return;
  }
  constexpr int kWidth = 24;
  const int filled = static_cast<int>(kWidth * done / total);
  std::fprintf(stderr, "\rvelmora: songs [%s%s] %zu/%zu %-40.40s", std::string(static_cast<size_t>(filled), '#').c_str(),
               std::string(static_cast<size_t>(kWidth - filled), '.').c_str(), done, total, engine::PrintableLine(what, 40).c_str());
  if (done == total) std::fputc('\n', stderr);
  std::fflush(stderr);
}

// One scan on a worker thread. It only reads song folders and writes made charts; its result is
// taken on the main thread, which alone touches the song list and the log.
class ScanJob {
 public:
  // `report` hears every step (the terminal's bar only the steps of a scan that takes a while).
  explicit ScanJob(UserSongOptions options, std::function<void(size_t, size_t)> report = {}) {
    const auto start = std::chrono::steady_clock::now();
    options.cancelled = [this] { return stop_.load(); };
    options.progress = [this, start, report](size_t done, size_t total, const std::string& what) {
      if (report) report(done, total);
      if (total == 0 || (!shown_ && std::chrono::steady_clock::now() - start < kQuietTime)) return;
      shown_ = true;
      DrawProgress(done, total, what);
    };
    result_ = std::async(std::launch::async, [options] { return ScanUserSongs(options); });
  }
  ~ScanJob() {
    stop_ = true;
    if (result_.valid()) result_.wait();
  }
  bool Ready(std::chrono::milliseconds wait) const { return result_.wait_for(wait) == std::future_status::ready; }
  UserSongScan Take() { return result_.get(); }

 private:
  std::atomic<bool> stop_{false};
  bool shown_ = false;  // touched by the scan's threads only, one at a time
  std::future<UserSongScan> result_;
};

std::optional<int> TargetNow(const engine::Preferences& preferences) {
  if (!preferences.HasKey(StoredKeys::TargetTrackID)) return std::nullopt;
  return preferences.GetInt(StoredKeys::TargetTrackID);
}

void Report(const std::vector<std::string>& problems) {
  // Problems name folders and files: their bytes (a newline, a terminal escape) are escaped here.
  for (const std::string& problem : problems) engine::Log::Error("songs: " + engine::PrintableLine(problem));
}

// On the main thread, before the songs are listed: their records go to their new keys first. The
// moves are pending in the registry already; the saves take them to disk.
// `targetWas` is the song to play next when the scan began: one chosen since names a song of the
// list as it is, and stays.
void Apply(const UserSongScan& scan, std::optional<int> targetWas) {
  Report(scan.problems);
  engine::Preferences& preferences = ProgressStore::Preferences();
  MoveSongRecords(preferences, scan.moves, TargetNow(preferences) == targetWas ? TargetSong::Follows : TargetSong::Stays);
  if (!scan.moves.empty()) preferences.Flush();
  Settings::SetUserTracks(AsTracks(scan.songs));
}

// The folders and the level's rules, shared by the start's scan and a later one.
UserSongOptions ScanOptions(const std::filesystem::path& dataFolder, const std::vector<std::filesystem::path>& extraFolders,
                            const engine::Resources& resources) {
  UserSongOptions options;
  options.dataFolder = dataFolder;
  options.folders.push_back(dataFolder / "Songs");
  options.folders.insert(options.folders.end(), extraFolders.begin(), extraFolders.end());
  // The level's rules, so every listed song can be played.
  if (const auto tuning = resources.Find("level/tuning.json")) {
    std::string error;
    if (!chartcheck::ReadLevelTuning(tuning->string(), options.rules, error)) engine::Log::Error("songs: " + error);
  }
  options.rules.endAfterLastSpinZone = true;
  return options;
}

}  // namespace

void LoadUserSongs(const std::filesystem::path& dataFolder, const std::vector<std::filesystem::path>& extraFolders,
                   const engine::Resources& resources, bool waitForAll) {
  UserSongOptions options = ScanOptions(dataFolder, extraFolders, resources);
  // The data folder's Songs may well be missing; a folder given by name that is not there is a typo.
  for (const std::filesystem::path& folder : extraFolders) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
      engine::Log::Error("songs: --song-dir " + engine::PrintableLine(folder.string()) + ": " +
                         (std::filesystem::exists(folder, ec) ? "not a folder" : "no such folder") + "; no songs taken from it");
  }
  // Only the catalogue's own titles are taken: songs from an earlier scan are set again below.
  Settings::SetUserTracks({});
  for (const auto& track : Settings::Tracks()) options.takenTitles.push_back(track->Title);
  const std::filesystem::path registryFile = SongRegistry::FileIn(dataFolder);
  SettledRecords settled = SettleSongRecords(ProgressStore::Preferences(), registryFile, options.takenTitles);
  Report(settled.problems);
  options.registry = std::move(settled.registry);
  // A game that writes no preferences (another holds the profile) writes no song order either.
  options.recordsFrozen = settled.frozen || ProgressStore::Preferences().WritesNothing();
  const std::optional<int> targetWas = TargetNow(ProgressStore::Preferences());
  auto job = std::make_shared<ScanJob>(options);
  if (waitForAll || job->Ready(kQuietTime)) {
    Apply(job->Take(), targetWas);
    // Still at start, so the moves can be saved now (waiting) and taken off the registry.
    if (!options.recordsFrozen) Report(SettleSongRecords(ProgressStore::Preferences(), registryFile, options.takenTitles).problems);
    return;
  }
  engine::Log::Info("songs: still importing or charting songs; they join the song list when done");
  Settings::SetUserTracksArrival([job, targetWas]() mutable {
    if (!job || !job->Ready(std::chrono::milliseconds(0))) return false;
    Apply(job->Take(), targetWas);
    job.reset();
    return true;
  });
}

void RescanUserSongs(const std::filesystem::path& dataFolder, const std::vector<std::filesystem::path>& extraFolders,
                     const engine::Resources& resources, SongScanReports reports) {
  UserSongOptions options = ScanOptions(dataFolder, extraFolders, resources);
  for (const auto& track : Settings::Tracks())
    if (track->ChartFile.empty()) options.takenTitles.push_back(track->Title);  // the catalogue's own
  options.recordsFrozen = ProgressStore::Preferences().WritesNothing();
  const std::optional<int> targetWas = TargetNow(ProgressStore::Preferences());
  std::function<bool()> earlier = Settings::TakeUserTracksArrival();
  std::shared_ptr<ScanJob> job;
  if (!earlier) job = std::make_shared<ScanJob>(options, reports.progress);
  Settings::SetUserTracksArrival([earlier, job, options, reports, targetWas]() mutable {
    if (earlier) {
      if (!earlier()) return false;
      earlier = nullptr;
    }
    if (!job) job = std::make_shared<ScanJob>(options, reports.progress);
    if (!job->Ready(std::chrono::milliseconds(0))) return false;
    const UserSongScan scan = job->Take();
    job.reset();
    Apply(scan, targetWas);
    if (reports.listed) reports.listed(scan.songs.size(), scan.problems);
    return true;
  });
}

void UserSongArrival::Update() {
  if (Settings::UserTracksArrived()) GetWorld().LoadScene(kMenuSceneIndex);
}

}  // namespace Orvane::Velmora
