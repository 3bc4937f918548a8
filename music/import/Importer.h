// Imports a chart of another game (.osu, .sm, .ssc, .chart, .mid) into a song folder: reads it,
// finds and decodes its audio, lays the road out under the road's rules and writes chart.json.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "music/import/ImportedChart.h"
#include "music/import/RoadBuilder.h"

namespace music::import {

// Where a made chart finds its audio, and the progress of copying it.
struct ChartPlacement {
  // The folder the chart names its audio in when that is not the chart's own (a chart the game
  // keeps in its cache names the audio in the song's folder, which is never written to); empty:
  // audio from elsewhere is copied beside the chart.
  std::filesystem::path audioFolder;
  // Bytes of the audio copied so far, and the total.
  std::function<void(unsigned long long done, unsigned long long total)> copyProgress;
};

struct ImportOptions {
  Difficulty difficulty = Difficulty::normal;
  std::string midiTrack;          // MIDI: the track to take by name (empty: the first with notes)
  std::filesystem::path audio;    // the audio to use instead of the one the chart names
  RoadSettings road;
  ChartPlacement placement;
};

struct ImportResult {
  bool ok = false;
  std::string error;  // one line naming the file
  // The audio itself was refused (cut off, damaged, not audio): the same bytes always will be.
  bool audioRefused = false;
  std::filesystem::path chart;
  std::string title;
  std::vector<std::string> notices;  // what the reader chose and what the road's rules changed
};

// Whether the file's name ends in one of the imported formats' extensions.
bool IsImportable(const std::filesystem::path& file);
// Whether the file's name ends in an audio extension the game can try to decode.
bool IsAudioFile(const std::filesystem::path& file);
// The one audio file in a folder, hidden files (".name") left out; empty (with `error`) when there
// is none or several, or when it is a link leading out of the folder.
std::filesystem::path SoleAudioIn(const std::filesystem::path& folder, std::string& error);

// Reads one file into an ImportedChart by its extension (the reader for each format in Readers.h).
ReadResult ReadChartFile(const std::filesystem::path& file, const ImportOptions& options);

// Writes `outDir`/chart.json (the audio is copied into `outDir` when it lies elsewhere). The folder
// is written whole or not at all (StagedFolder). The audio's rate and length come from its
// headers: nothing is decoded.
ImportResult ImportChart(const std::filesystem::path& file, const std::filesystem::path& outDir, const ImportOptions& options);

// Builds the road from `chart` over `clip` (from `audio`; only its rate and length are used) and
// writes `outDir`/chart.json with `source` recorded; shared by the importer and the auto-charter.
ImportResult WriteRoadChart(const ImportedChart& chart, const engine::AudioClip& clip, const std::filesystem::path& audio,
                            const std::filesystem::path& outDir, const ChartSource& source, const RoadSettings& road,
                            const ChartPlacement& placement = {});
ImportResult ImportFailure(std::string error);
// The audio named in `error` was refused (ImportResult::audioRefused).
ImportResult AudioFailure(std::string error);

}  // namespace music::import
