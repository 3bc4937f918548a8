// Reads a song: a folder with "chart.json" (format in docs/song-format.md) and the audio file the
// chart names inside that folder. Every failure comes back as one message that names the file,
// the position (a field path such as tracks[1].events[7].start, or line and column for JSON syntax)
// and the problem.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "music/ChartSource.h"
#include "music/Song.h"

namespace music {

// The newest chart version this game reads; every older one still loads.
inline constexpr int kSongFormatVersion = 2;
inline constexpr const char* kChartFileName = "chart.json";
// The largest chart the game reads; larger ones are refused before their events are read. An hour
// of music at 25 events a second fits; memory and loading time stay well bounded.
inline constexpr size_t kMaxChartBytes = 16 * 1024 * 1024;
inline constexpr size_t kMaxChartTracks = 1000;
inline constexpr size_t kMaxChartEvents = 100'000;
// The longest song the game takes (two hours): a longer one is refused from its headers, before
// any of it is decoded, by every path that reads a song (scan, import, chart, level).
inline constexpr int kLongestSongSeconds = 2 * 60 * 60;

struct SongLoadResult {
  SongHandle song;
  std::string error;                  // the first problem
  std::vector<std::string> problems;  // every problem found (SongLoadOptions::allProblems), else the first
  // The audio file the chart names, resolved inside the song's folder (links followed); set with `song`.
  std::filesystem::path audioFile;
  // What a made chart records it was made from; read whenever the chart is a JSON object, so a
  // made chart that fails to load can still be known as stale and made again.
  ChartSource source;
  // What the song list shows beside the title (format version 2; empty or -1 when not given).
  std::string artist;
  std::string difficulty;
  double previewSeconds = -1;
  explicit operator bool() const { return song != nullptr; }
};

struct SongLoadOptions {
  // false: read and check the chart and that its audio file exists inside the folder, without
  // decoding the audio (Song::Audio() is then null). For tools that only need the timeline.
  bool decodeAudio = true;
  // true: read on past a bad track or event and report every problem (checkers); false: stop at the
  // first (the game needs only to know that the song cannot be played).
  bool allProblems = false;
  // true: the audio is streamed while it plays (the game); its headers and both ends are checked
  // here, at a cost that does not grow with the song. false: decoded whole into memory (tools,
  // tests), which also proves every byte decodes.
  bool streamAudio = false;
  // The folder the chart's audio is named in, when not the chart's own: a chart the game made and
  // keeps in its cache names the audio in the song's folder. Empty: the chart's folder.
  std::filesystem::path audioFolder{};
};

// Empty when `clip` is no longer than kLongestSongSeconds; else a line naming `audio` and both lengths.
std::string SongLengthProblem(const engine::AudioClip& clip, const std::filesystem::path& audio);

// `path` is a song folder (its chart.json is read) or a chart file.
SongLoadResult LoadSong(const std::filesystem::path& path, SongLoadOptions options = {});

// Parses chart text that came from `chartPath` (used for messages and to resolve the audio).
SongLoadResult ParseSong(std::string_view chartText, const std::filesystem::path& chartPath,
                         SongLoadOptions options = {});

// Resolves an audio reference of a chart inside `songFolder`. The reference must be a relative path
// that stays inside the folder once ".." and symbolic links are followed; anything else (absolute,
// leading outside, a link pointing away) gives false with `error` saying why.
bool ResolveInsideFolder(const std::filesystem::path& songFolder, std::string_view reference,
                         std::filesystem::path& resolved, std::string& error);

}  // namespace music
