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

struct RoadRules {
  std::string roadTrack = "Chips";
  std::string effectTrack = "SpecialEffect";  // empty: not required
  std::vector<int> payloads{kRedChip, kBlueChip, kRoadLine, kScenery, kSpinZoneLeft, kSpinZoneRight};
  double minSpinSeconds = 3.0;    // the stretched body must clear the catcher before the zone's end
  double introSeconds = 2.0;      // silence on the road before the first object
  double minChipSpacingBeats = 0.25;
  double maxChipsPerSecond = 6;   // in any one-second window
  double clearanceBeats = 0.5;    // free road before and after a road line or scenery
  double gapAfterSpinBeats = 1.0; // free road after a spin zone ends
};

struct Problem {
  std::string where;    // "tracks[0].events[12] (Chips, 0:12.345)" or a field
  std::string message;  // what is wrong and what to do
};

// Every problem of the song's road and effect tracks under `rules`, in timeline order per rule.
std::vector<Problem> CheckRoad(const music::Song& song, const RoadRules& rules);

// "m:ss.mmm" of a sample at the song's rate, for messages.
std::string FormatTime(int sample, int sampleRate);

}  // namespace chartcheck
