// Writes a chart in the song format (docs/song-format.md), newest version, positions in samples,
// one event per line so a chart stays readable and its diffs small.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "music/ChartSource.h"
#include "music/Song.h"

namespace music {

struct ChartText {
  std::string title;
  std::string artist;          // written when not empty
  std::string difficulty;      // the chart's own difficulty name; written when not empty
  double previewSeconds = -1;  // written when 0 or more
  std::string audioFile;  // relative to the chart's folder
  int sampleRate = 44100;
  std::vector<TempoSection> tempo{{0, 120}};
  std::vector<EventTrack> tracks;
  ChartSource source;
};

std::string ChartJson(const ChartText& chart);

// The size and modification time of a file, for ChartSource; false when it cannot be read.
bool StampOf(const std::filesystem::path& file, long long& size, long long& mtime);

}  // namespace music
