// Writes charts in other games' formats (.osu, .sm, .chart, .mid) over a song of known tempo, for
// the importers' tests and for trying the song folder by hand. Every byte comes from here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace chartfixtures {

struct Beats {
  std::string title = "Fixture";
  std::string audio = "music.ogg";
  double bpm = 120;
  double firstBeatSeconds = 0;  // where beat 0 sits in the audio
  double seconds = 60;          // the audio's length
};

// One note on every beat from 4 s to 4 s before the end, lanes cycling 0..3, with a half-beat
// pair every fourth bar; a spinner (osu!) or long hold over bars 12 to 14.
std::string OsuChart(const Beats& song);
// Two dance-single charts ("Easy": beats only, "Hard": with half beats).
std::string StepManiaChart(const Beats& song);
// [EasySingle] and [ExpertSingle] parts at Resolution 192.
std::string GuitarChart(const Beats& song);
// Format 1: a tempo track, a "Drums" track and a "Melody" track (the one to import).
std::vector<uint8_t> MidiFile(const Beats& song);

}  // namespace chartfixtures
