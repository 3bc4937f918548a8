// Lays a chart over a score: chips on the lead melody (and on snare hits where the melody rests),
// spin zones over breakdowns, road lines and scenery in the gaps, and the background effect on the
// downbeats of big phrases. Colours follow the melody: notes above the phrase's middle are blue.
#pragma once

#include <vector>

#include "music/Song.h"
#include "music/check/ChartRules.h"
#include "tools/songgen/Score.h"

namespace songgen {

struct CharterSettings {
  double minSpinSeconds = 3.0;
  double introSeconds = 2.0;
  double maxChipsPerSecond = 5;      // below the checker's limit, so every chart is comfortably catchable
  double minChipSpacingSeconds = 0.17;
  double minChipSpacingBeats = 0.25;
  double clearanceBeats = 0.5;
  double gapAroundSpinBeats = 1.0;
};

struct Chart {
  std::vector<music::Event> road;     // track "Chips"
  std::vector<music::Event> effects;  // track "SpecialEffect"
};

Chart MakeChart(const Score& score, int sampleRate, const CharterSettings& settings);

}  // namespace songgen
