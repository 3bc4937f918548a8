// Charts a song from its audio alone: aubio finds the tempo, the beats and the onsets; onsets are
// snapped to the beat grid, thinned to the difficulty's density, and long quiet or held passages
// become spin zones. The road's rules are then applied as for an imported chart.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "music/autochart/BeatAnalysis.h"
#include "music/import/Importer.h"

namespace music::autochart {

struct AutoChartOptions {
  import::Difficulty difficulty = import::Difficulty::normal;
  std::string title;  // empty: the audio file's name
  import::RoadSettings road;
  // Asked between blocks of the decode; true stops the charting (the game is closing).
  std::function<bool()> cancelled;
  import::ChartPlacement placement;
};

// The notes of a chart for `analysis` of a clip `seconds` long; false with `error` when the audio
// has no steady beat to chart.
bool ChartFromAnalysis(const BeatAnalysis& analysis, double seconds, import::Difficulty difficulty, import::ImportedChart& chart,
                       std::string& error);

// Decodes `audio` (streamed: memory does not grow with its length), charts it and writes `outDir`/chart.json (copying the audio in when it lies
// elsewhere), with the audio's size and time as the chart's source.
import::ImportResult AutoChart(const std::filesystem::path& audio, const std::filesystem::path& outDir, const AutoChartOptions& options);

const char* NameOf(import::Difficulty difficulty);

}  // namespace music::autochart
