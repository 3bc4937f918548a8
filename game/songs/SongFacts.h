// What the song list shows of a player's song beside its title, worked out once from its chart
// when the song is scanned: its length, its tempo and a difficulty figure.
#pragma once

#include "music/Song.h"
#include "music/check/ChartRules.h"

namespace Orvane::Velmora {

struct SongFacts {
  double seconds = 0;     // the audio's length
  double bpm = 0;         // the tempo at the start
  // 1 (a few slow chips) to 10: the chips per second over the part that is played, plus the share
  // of it spent in spin zones, which ask for more than a chip does.
  double difficulty = 0;
};

SongFacts FactsOf(const music::Song& song, const chartcheck::RoadRules& rules);

}  // namespace Orvane::Velmora
