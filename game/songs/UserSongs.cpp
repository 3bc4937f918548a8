#include "game/songs/UserSongs.h"


#include <algorithm>
#include <atomic>
#include <cctype>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/core/Printable.h"
#include "game/songs/RefusedAudio.h"
#include "game/songs/SongCache.h"
#include "game/songs/SongFacts.h"
#include "game/songs/SongRegistry.h"
#include "music/ChartWriter.h"
#include "music/SongLoader.h"
#include "music/autochart/AutoCharter.h"
#include "music/import/Importer.h"

namespace Orvane::Velmora {

namespace fs = std::filesystem;

namespace {

// Scanning is mostly waiting for the disk and parsing charts: more threads than this gain nothing.
constexpr size_t kMostScanThreads = 8;

// What a song folder holds: its own chart, the chart of another game, its audio.
struct Contents {
  fs::path chart, foreign, audio;
  std::vector<fs::path> foreigns;  // every chart of another game, in name order (foreign: the first)
  std::string audioProblem;
  std::vector<std::string> subfolders;  // a folder of songs put one level too deep has only these
};

Contents Look(const fs::path& folder) {
  Contents c;
  std::vector<fs::path> foreign;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const fs::path& p = entry.path();
    // Hidden files are none of the song's: a copy from a Mac brings "._song.osu" beside "song.osu".
    if (p.filename().string().front() == '.') continue;
    if (entry.is_directory(ec)) c.subfolders.push_back(p.filename().string());
    if (!entry.is_regular_file(ec)) continue;
    if (p.filename() == music::kChartFileName) c.chart = p;
    else if (music::import::IsImportable(p)) foreign.push_back(p);
  }
  std::sort(foreign.begin(), foreign.end());
  std::sort(c.subfolders.begin(), c.subfolders.end());
  if (!foreign.empty()) c.foreign = foreign.front();
  c.foreigns = foreign;
  c.audio = music::import::SoleAudioIn(folder, c.audioProblem);
  return c;
}

// The chart as the level will load it: the audio's headers and both ends are checked too (a cost
// that does not grow with the song), so a chart made for other audio is skipped by the scan, not
// found out when its level builds.
music::SongLoadResult Load(const fs::path& chart, const fs::path& audioFolder = {}) {
  music::SongLoadOptions load;
  load.streamAudio = true;
  load.audioFolder = audioFolder;
  return music::LoadSong(chart, load);
}

// Makes or finds the chart of one song folder and loads it (`loaded`, which may have failed);
// false with `problem` when the folder gives no chart. Nothing in the folder is written: a
// chart.json there is the song's chart, whatever it records it was made from, and the charts the
// game makes go to its cache.
bool ChartOf(const fs::path& folder, const UserSongOptions& options, RefusedAudio& refused, UserSong& song, music::SongLoadResult& loaded,
             bool& made, std::string& problem, std::mutex& charting) {
  made = false;
  // A folder that cannot be listed (mode 000, or 111: enter but not read) is not one without audio.
  {
    std::error_code ec;
    fs::directory_iterator listing(folder, ec);
    if (ec) {
      problem = "cannot be read (" + ec.message() + "); check the folder's permissions";
      return false;
    }
  }
  const Contents c = Look(folder);
  if (!c.chart.empty()) {
    loaded = Load(c.chart);
    const music::ChartSource& source = loaded.source;
    song.chart = c.chart;
    song.how = source.Known() ? source.how + " from " + source.file : "own chart";
    return true;
  }
  if (c.foreign.empty() && c.audio.empty()) {
    problem = c.audioProblem + "; a song folder holds its audio and, if you have one, its chart (see docs/songs.md)";
    if (!c.subfolders.empty()) {
      problem += "; it holds folders (\"" + c.subfolders.front() + "\"" + (c.subfolders.size() > 1 ? ", ..." : "") +
                 "): each song is a folder right inside the song folder, so move them up or add --song-dir \"" + folder.string() + "\"";
    }
    return false;
  }
  // The imported chart's audio is the one beside it unless it names another; either way a change
  // to the audio makes the chart again, as its rate and length are in it.
  std::vector<fs::path> sources;
  if (!c.foreign.empty()) sources.push_back(c.foreign);
  if (!c.audio.empty()) sources.push_back(c.audio);
  const std::string how = c.foreign.empty() ? "autochart normal" : "import normal";
  const fs::path target = MadeChartFolder(options.dataFolder, how, sources, problem);
  if (target.empty()) return false;
  const fs::path cached = target / music::kChartFileName;
  const std::string from = (c.foreign.empty() ? c.audio : c.foreign).filename().string();
  std::error_code ec;
  if (fs::exists(cached, ec)) {
    // A cached chart that no longer loads is the game's own, and is made again.
    loaded = Load(cached, folder);
    if (loaded) {
      song.chart = cached;
      song.how = std::string(c.foreign.empty() ? "charted" : "imported") + " from " + from + " (cached)";
      return true;
    }
  }
  music::import::RoadSettings road;
  road.rules = options.rules;
  music::import::ChartPlacement placement;
  placement.audioFolder = folder;
  music::import::ImportResult result;
  if (!c.foreign.empty()) {
    music::import::ImportOptions importOptions;
    importOptions.road = road;
    importOptions.placement = placement;
    result = music::import::ImportChart(c.foreign, target, importOptions);
    song.how = "imported from " + from;
  } else {
    // Audio found damaged at an earlier start is not decoded again while it stays the same file.
    if (const auto verdict = refused.Verdict(c.audio)) {
      problem = *verdict;
      return false;
    }
    music::autochart::AutoChartOptions chartOptions;
    chartOptions.road = road;
    chartOptions.placement = placement;
    chartOptions.cancelled = options.cancelled;
    chartOptions.title = engine::Printable(folder.filename().string());
    // The beat tracker's FFT plans are made through a library that allows one thread at a time.
    const std::lock_guard lock(charting);
    result = music::autochart::AutoChart(c.audio, target, chartOptions);
    song.how = "charted from " + from;
  }
  if (!result.ok) {
    problem = result.error;
    if (result.audioRefused && c.foreign.empty()) refused.Remember(c.audio, result.error);
    return false;
  }
  made = true;
  song.chart = result.chart;
  loaded = Load(song.chart, folder);
  return true;
}

// The other difficulties a song's source offers, beside the one imported as the song's own: the
// other .osu files of an osu! set, the easy and hard picks of a simfile or a .chart. Each is
// imported into the cache as the song's own chart is; one that fails, does not play under the
// road's rules or is the same difficulty again is left out quietly (the song plays all the same).
std::vector<UserSongChart> OtherCharts(const fs::path& folder, const UserSong& song, const UserSongOptions& options,
                                       bool& made) {
  std::vector<UserSongChart> charts;
  const Contents c = Look(folder);
  if (!c.chart.empty() || c.foreign.empty()) return charts;
  struct Candidate {
    fs::path file;
    music::import::Difficulty difficulty;
    const char* how;
  };
  std::vector<Candidate> candidates;
  auto extension = [](const fs::path& p) {
    std::string e = p.extension().string();
    for (char& ch : e) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return e;
  };
  const std::string kind = extension(c.foreign);
  if (kind == ".osu") {
    for (size_t i = 1; i < c.foreigns.size(); ++i)
      if (extension(c.foreigns[i]) == ".osu") candidates.push_back({c.foreigns[i], music::import::Difficulty::normal, "import normal"});
  } else if (kind == ".sm" || kind == ".ssc" || kind == ".chart") {
    candidates.push_back({c.foreign, music::import::Difficulty::easy, "import easy"});
    candidates.push_back({c.foreign, music::import::Difficulty::hard, "import hard"});
  }
  std::vector<std::string> names{song.difficultyName};
  // The song's own chart has had its audio checked; another chart made from the same audio needs
  // only its own timeline read.
  const auto loadTimeline = [&folder](const fs::path& chart) {
    music::SongLoadOptions load;
    load.decodeAudio = false;
    load.audioFolder = folder;
    return music::LoadSong(chart, load);
  };
  const auto known = [&names](const std::string& name) { return std::find(names.begin(), names.end(), name) != names.end(); };
  for (const Candidate& candidate : candidates) {
    std::vector<fs::path> sources{candidate.file};
    if (!c.audio.empty()) sources.push_back(c.audio);
    std::string problem;
    const fs::path target = MadeChartFolder(options.dataFolder, candidate.how, sources, problem);
    if (target.empty()) continue;
    fs::path chart = target / music::kChartFileName;
    std::error_code ec;
    music::SongLoadResult loaded;
    if (fs::exists(chart, ec)) loaded = loadTimeline(chart);
    std::string name;
    if (loaded) {
      name = loaded.difficulty;
    } else {
      // Which difficulty the pick gives is read first (a parse, nothing written): a source of one
      // or two charts gives the same one to several picks, and that one is not imported again.
      music::import::ImportOptions importOptions;
      importOptions.difficulty = candidate.difficulty;
      const music::import::ReadResult read = music::import::ReadChartFile(candidate.file, importOptions);
      if (!read.ok) continue;
      name = read.chart.difficultyName;
      if (known(name.empty() ? candidate.file.stem().string() : name)) continue;
      importOptions.road.rules = options.rules;
      importOptions.placement.audioFolder = folder;
      const music::import::ImportResult result = music::import::ImportChart(candidate.file, target, importOptions);
      if (!result.ok) continue;
      made = true;
      chart = result.chart;
      loaded = loadTimeline(chart);
      if (!loaded) continue;
    }
    if (name.empty()) name = candidate.file.stem().string();
    if (known(name) || loaded.audioFile != song.audio) continue;
    if (!chartcheck::CheckRoad(*loaded.song, options.rules).empty()) continue;
    names.push_back(name);
    charts.push_back({chart, engine::Printable(name), FactsOf(*loaded.song, options.rules)});
  }
  std::sort(charts.begin(), charts.end(),
            [](const UserSongChart& a, const UserSongChart& b) { return a.facts.difficulty < b.facts.difficulty; });
  if (!charts.empty()) {
    const std::string ownName = song.difficultyName.empty() ? "Normal" : engine::Printable(song.difficultyName);
    charts.insert(charts.begin(), UserSongChart{song.chart, ownName, song.facts});
  }
  return charts;
}

// What one song folder gave: a song, or the one line saying why it is skipped.
struct FolderScan {
  UserSong song;
  std::string chartTitle;
  std::string problem;
  bool made = false;
};

FolderScan ScanFolder(const fs::path& folder, const UserSongOptions& options, RefusedAudio& refused, std::mutex& charting) {
  FolderScan out;
  UserSong& song = out.song;
  song.folder = folder;
  std::string problem;
  music::SongLoadResult loaded;
  if (!ChartOf(folder, options, refused, song, loaded, out.made, problem, charting)) {
    // Most problems already start with the folder or a file in it; name the folder only once.
    const bool namesFolder = problem.rfind(folder.string(), 0) == 0;
    out.problem = (namesFolder ? problem : folder.string() + ": " + problem) + "; song skipped";
    return out;
  }
  if (!loaded) {
    out.problem = loaded.error + "; song skipped";
    return out;
  }
  const auto roadProblems = chartcheck::CheckRoad(*loaded.song, options.rules);
  if (!roadProblems.empty()) {
    out.problem = song.chart.string() + ": " + roadProblems.front().where + ": " + roadProblems.front().message +
                  (roadProblems.size() > 1 ? " (and " + std::to_string(roadProblems.size() - 1) + " more; run songtool check)" : "") +
                  "; song skipped";
    return out;
  }
  song.audio = loaded.audioFile;
  song.facts = FactsOf(*loaded.song, options.rules);
  song.artist = loaded.artist;
  song.difficultyName = loaded.difficulty;
  song.previewSeconds = loaded.previewSeconds;
  out.chartTitle = loaded.song->Title();
  bool madeOthers = false;
  song.charts = OtherCharts(folder, song, options, madeOthers);
  out.made = out.made || madeOthers;
  return out;
}

}  // namespace

UserSongScan ScanUserSongs(const UserSongOptions& options) {
  UserSongScan scan;
  std::vector<fs::path> folders;
  for (const fs::path& root : options.folders) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) continue;
    std::vector<fs::path> inRoot;
    for (const auto& entry : fs::directory_iterator(root, ec))
      if (entry.is_directory(ec) && entry.path().filename().string().front() != '.') inRoot.push_back(entry.path());
    std::sort(inRoot.begin(), inRoot.end());
    folders.insert(folders.end(), inRoot.begin(), inRoot.end());
  }
  // Each folder is scanned on its own, spread over the cores; the results keep the folders' order.
  std::vector<FolderScan> results(folders.size());
  std::atomic<size_t> next{0}, done{0};
  std::atomic<bool> stopped{false};
  std::mutex progressOrder, charting;
  RefusedAudio refused(options.dataFolder);
  const auto work = [&] {
    for (size_t i = next++; i < folders.size(); i = next++) {
      if (options.cancelled && options.cancelled()) {
        stopped = true;
        return;
      }
      if (options.progress) {
        const std::lock_guard lock(progressOrder);
        options.progress(done.load(), folders.size(), folders[i].string());
      }
      results[i] = ScanFolder(folders[i], options, refused, charting);
      ++done;
    }
  };
  const size_t workers = std::min<size_t>(folders.size(), std::clamp<size_t>(std::thread::hardware_concurrency(), 1, kMostScanThreads));
  std::vector<std::thread> threads;
  for (size_t t = 1; t < workers; ++t) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  if (stopped) return scan;
  refused.ForgetUnasked();
  std::vector<UserSong> usable;
  std::vector<FoundSong> found;
  for (FolderScan& r : results) {
    scan.made += r.made;
    if (!r.problem.empty()) {
      scan.problems.push_back(std::move(r.problem));
      continue;
    }
    found.push_back({r.chartTitle, r.song.folder});
    usable.push_back(std::move(r.song));
  }
  if (options.progress) options.progress(folders.size(), folders.size(), {});

  const fs::path registryFile = SongRegistry::FileIn(options.dataFolder);
  std::string problem;
  const SongRegistry registry = options.registry ? *options.registry : SongRegistry::Read(registryFile, problem);
  if (!problem.empty()) scan.problems.push_back(problem);
  SongPlacement placement = PlaceSongs(registry, found, options.takenTitles);
  // The registry records the moves before they are made (see SongRecords.h); when it cannot be
  // written the records stay where they are, so the two never disagree.
  std::string error;
  if (options.recordsFrozen || (placement.registry != registry && !placement.registry.Write(registryFile, error))) {
    if (!error.empty()) scan.problems.push_back(error + "; the songs' order and records hold for this run only");
  } else {
    scan.moves = std::move(placement.moves);
  }
  for (size_t i = 0; i < usable.size(); ++i) {
    usable[i].title = placement.titles[i];
    usable[i].id = placement.ids[i];
  }
  for (SongRecordMove& move : scan.moves)
    for (const UserSong& song : usable)
      if (song.id == move.to.id && song.title == move.to.title)
        for (size_t c = 1; c < song.charts.size(); ++c) move.chartNames.push_back(song.charts[c].difficultyName);
  std::sort(usable.begin(), usable.end(), [](const UserSong& a, const UserSong& b) { return a.id < b.id; });
  scan.songs = std::move(usable);
  return scan;
}

Settings::TrackList AsTracks(const std::vector<UserSong>& songs) {
  Settings::TrackList tracks;
  for (const UserSong& song : songs) {
    auto track = std::make_shared<TrackScriptableObject>();
    track->Title = song.title;
    track->AudioClip = song.audio.string();
    track->AudioFile = song.audio.string();
    track->ChartFile = song.chart.string();
    track->SongFolder = song.folder.string();
    track->Seconds = song.facts.seconds;
    track->Bpm = song.facts.bpm;
    track->Difficulty = song.facts.difficulty;
    track->Artist = song.artist;
    track->Cost = 0;
    for (const UserSongChart& chart : song.charts)
      track->Charts.push_back({chart.chart.string(), chart.difficultyName, chart.facts.seconds, chart.facts.bpm, chart.facts.difficulty});
    tracks.push_back(track);
  }
  return tracks;
}

}  // namespace Orvane::Velmora
