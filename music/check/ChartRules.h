// What the game's road needs of a chart beyond the song format itself: which payloads have road
// objects, how close objects may sit, how long a spin zone must last. Shared by the chart checker
// and the song generator (which checks its own output).
#pragma once

#include <string>
#include <vector>

#include "music/Song.h"

namespace chartcheck {

// Payloads of the road track: the level's templates are indexed by them.
enum RoadPayload : int {
  kRedChip = 0,
  kBlueChip = 1,
  kRoadLine = 2,
  kScenery = 3,
  kSpinZoneLeft = 10,
  kSpinZoneRight = 11,
};

inline bool IsSpinZone(int payload) { return payload == kSpinZoneLeft || payload == kSpinZoneRight; }
inline bool IsChip(int payload) { return payload == kRedChip || payload == kBlueChip; }

// Positions are whole samples while beats need not be: a gap may fall one sample short of a beat
// fraction without breaking a rule measured in beats.
constexpr double kRoundingSamples = 1.0;

// Whether a gap of `gapSamples` keeps a rule of at least `beats` beats, rounding allowed. The
// checker and the importers' road builder both measure with it, so what one keeps the other passes.
inline bool LeavesBeats(double gapSamples, double beats, double samplesPerBeat) {
  return gapSamples + kRoundingSamples >= beats * samplesPerBeat;
}

// The shortest spin zone a chart may have; the level's geometry is checked against it too.
constexpr double kMinSpinSeconds = 3.0;

struct RoadRules {
  std::string roadTrack = "Chips";
  std::string effectTrack = "SpecialEffect";  // empty: not required
  std::vector<int> payloads{kRedChip, kBlueChip, kRoadLine, kScenery, kSpinZoneLeft, kSpinZoneRight};
  double minSpinSeconds = kMinSpinSeconds;  // the stretched body must clear the catcher before the zone's end
  double introSeconds = 2.0;      // silence on the road before the first object
  double minChipSpacingBeats = 0.25;
  double maxChipsPerSecond = 6;   // in any one-second window
  double clearanceBeats = 0.5;    // free road before and after a road line or scenery
  double gapAfterSpinBeats = 1.0; // free road after a spin zone ends
  // Chips the level keeps on screen at once (from assets/level/tuning.json); a chart with fewer
  // shows all it has, so only a road without chips is refused. 0: not checked (the checking tools
  // set it).
  int chipsOnScreen = 0;
  // The result screen comes when progress reaches the last object; a chart that ends in a spin zone
  // is refused when set, so the zone is always followed by an object the run reaches after it.
  bool endAfterLastSpinZone = false;
};

struct Problem {
  std::string where;    // "tracks[0].events[12] (Chips, 0:12.345)" or a field
  std::string message;  // what is wrong and what to do
};

// Every problem of the song's road and effect tracks under `rules`, in timeline order per rule.
std::vector<Problem> CheckRoad(const music::Song& song, const RoadRules& rules);

// Fills `rules` with the level's own figures (chipsOnScreen) from a tuning.json; false with `error`
// when the file cannot be read.
bool ReadLevelTuning(const std::string& tuningFile, RoadRules& rules, std::string& error);

// "m:ss.mmm" of a sample at the song's rate, for messages.
std::string FormatTime(int sample, int sampleRate);

}  // namespace chartcheck
