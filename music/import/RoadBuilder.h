// Turns notes in seconds into the road's events under the road's rules: what would break a rule is
// dropped or merged, and every change is reported in words ("dropped 12 chips closer than 1/4 beat").
#pragma once

#include <string>
#include <vector>

#include "music/ChartWriter.h"
#include "music/check/ChartRules.h"
#include "music/import/ImportedChart.h"

namespace music::import {

struct RoadBuild {
  bool ok = false;
  std::string error;                 // why no playable road could be made
  std::vector<TempoSection> tempo;   // in samples
  std::vector<EventTrack> tracks;    // "Chips" and "SpecialEffect"
  std::vector<std::string> changes;  // what the rules changed
};

struct RoadSettings {
  chartcheck::RoadRules rules;
  // Chips closer than this never reach the catcher in different physics tests.
  double minChipGapSeconds = 0.12;
  // Spin zones are kept this much longer than the rule's minimum, so rounding cannot break it.
  double spinMarginSeconds = 0.25;
};

RoadBuild BuildRoad(const ImportedChart& chart, int sampleRate, int audioFrames, const RoadSettings& settings);

}  // namespace music::import
