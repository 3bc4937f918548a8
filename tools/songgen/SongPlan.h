// The recipe of one demo song: tempo, key, chords, form and the feel of each part. Composer turns
// a plan into a Score; the five plans of the game's demo songs are listed in SongPlans.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/songgen/Score.h"

namespace songgen {

enum class DrumStyle { Pop, Synthwave, House, Ambient, Breakbeat };
enum class BassStyle { Syncopated, Pulse, Offbeat, Drone, Sub };
enum class Tone { Saw, Square, Triangle, Sine };

struct SongPlan {
  std::string name;   // folder name
  std::string title;
  double bpm = 120;
  uint64_t seed = 1;
  int tonic = 60;     // MIDI note of the key's tonic
  bool minor = false;
  std::array<int, 4> progression{0, 4, 5, 3};  // scale degrees of the chords, one per bar
  std::vector<std::pair<SectionKind, int>> form;  // sections and their bars
  DrumStyle drums = DrumStyle::Pop;
  BassStyle bass = BassStyle::Syncopated;
  Tone lead = Tone::Square;
  Tone pad = Tone::Saw;
  int gridPerBeat = 2;          // melody onsets per beat at most (2 = eighths)
  double verseDensity = 0.45;   // chance of a melody onset on an off-grid slot
  double chorusDensity = 0.7;
  bool arpInChorus = false;
  float swing = 0;              // 0..0.3 of a grid step added to every second slot
};

std::vector<SongPlan> DemoSongs();
std::optional<SongPlan> FindPlan(const std::string& name);

}  // namespace songgen
