/*
 * Works out a song's length, opening tempo and difficulty from its chart, the difficulty from the
 * road track alone.
 */
#include "game/songs/SongFacts.h"

#include <algorithm>
#include <cmath>

namespace Orvane::Velmora {

SongFacts FactsOf(const music::Song& song, const chartcheck::RoadRules& rules) {
  SongFacts facts;
  const double rate = song.SampleRate();
  facts.seconds = song.LengthSamples() / rate;
  facts.bpm = song.Bpm(0);
  const music::EventTrack* road = song.FindTrack(rules.roadTrack);
  // Without road events the difficulty stays 0, below the lowest computed figure of 1.
  if (!road || road->Count() == 0) return facts;
  const auto& events = road->Events();
  const double played = std::max(1.0, (events.back().endSample - events.front().startSample) / rate);
  double chips = 0, spinSeconds = 0;
  for (const music::Event& e : events) {
    if (chartcheck::IsChip(e.payload)) chips += 1;
    if (chartcheck::IsSpinZone(e.payload)) spinSeconds += (e.endSample - e.startSample) / rate;
  }
  // At the six chips a second the road allows, with no spin zones, the figure is 8.5.
  const double figure = 1 + 1.25 * chips / played + 4 * spinSeconds / played;
  // 60 chips in 30 s with 6 s of spin zones give 1 + 2.5 + 0.8 = 4.3.
  facts.difficulty = std::round(std::clamp(figure, 1.0, 10.0) * 10) / 10;
  return facts;
}

}  // namespace Orvane::Velmora
