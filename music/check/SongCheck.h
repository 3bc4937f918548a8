// Checks one song (a folder or a chart): the song format, its audio and the road's rules, with
// every problem as its own line "FILE: POSITION: PROBLEM".
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "music/Song.h"
#include "music/check/ChartRules.h"

namespace chartcheck {

struct SongCheck {
  music::SongHandle song;          // null when the chart or its audio cannot be read
  std::vector<std::string> lines;  // the problems; empty when clean
  bool Clean() const { return song && lines.empty(); }
  // "FILE: ok ("Title", m:ss.mmm, N BPM, K road events)" for a clean song.
  std::string Summary(const RoadRules& rules) const;
};

// `streamAudio`: the audio's headers and both ends are checked, as the game does before it plays a
// song, at a cost that does not grow with its length; else it is decoded whole, which proves
// every byte decodes.
SongCheck CheckSongAt(const std::filesystem::path& songOrChart, const RoadRules& rules, bool streamAudio = false);

}  // namespace chartcheck
