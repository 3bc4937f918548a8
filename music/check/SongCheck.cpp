/*
 * Loads a song and, when that works, runs the road's rules over it, so that loading problems and
 * rule problems end up in one list of lines. A failed load returns before the rules and leaves
 * `song` null, which is how callers tell an unreadable song from a badly laid out one.
 */
#include "music/check/SongCheck.h"

#include <cstdio>

#include "music/SongLoader.h"

namespace chartcheck {

SongCheck CheckSongAt(const std::filesystem::path& songOrChart, const RoadRules& rules, bool streamAudio) {
  SongCheck check;
  music::SongLoadOptions options;
  options.allProblems = true;
  options.streamAudio = streamAudio;
  music::SongLoadResult loaded = music::LoadSong(songOrChart, options);
  if (!loaded) {
    check.lines = loaded.problems;
    return check;
  }
  check.song = loaded.song;
  for (const Problem& p : CheckRoad(*loaded.song, rules))
    check.lines.push_back(loaded.song->Source() + ": " + p.where + ": " + p.message);
  return check;
}

// Gives an empty string without a song, but does not look at `lines`: ask Clean() first, or a song
// with problems is called ok.
std::string SongCheck::Summary(const RoadRules& rules) const {
  if (!song) return {};
  const auto* road = song->FindTrack(rules.roadTrack);
  const auto& sections = song->Tempo().Sections();
  char text[160];
  if (sections.size() > 1)
    std::snprintf(text, sizeof text, "%.0f BPM in %zu tempo sections", sections.front().bpm, sections.size());
  else
    std::snprintf(text, sizeof text, "%.0f BPM", sections.front().bpm);
  return song->Source() + ": ok (\"" + song->Title() + "\", " + FormatTime(song->LengthSamples(), song->SampleRate()) + ", " +
         text + ", " + std::to_string(road ? road->Count() : size_t{0}) + " road events)";
}

}  // namespace chartcheck
