#include "music/import/RoadBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace music::import {

namespace {

using chartcheck::IsSpinZone;

struct Counter {
  std::map<std::string, int> counts;
  void Add(const std::string& what) { ++counts[what]; }
  void Into(std::vector<std::string>& out) const {
    for (const auto& [what, n] : counts) out.push_back(std::to_string(n) + " x " + what);
  }
};

std::vector<TempoSection> TempoInSamples(const ImportedChart& chart, int rate, std::vector<std::string>& changes) {
  std::vector<TempoSection> out;
  for (const TempoPoint& p : chart.tempo) {
    double bpm = p.bpm;
    if (!(bpm >= 1) || bpm > 1000) {
      const double kept = std::clamp(bpm, 1.0, 1000.0);
      changes.push_back("tempo " + std::to_string(bpm) + " BPM at " + std::to_string(p.seconds) + " s taken as " + std::to_string(kept));
      bpm = kept;
    }
    const long long start = out.empty() ? 0 : std::llround(p.seconds * rate);
    if (!out.empty() && (start <= out.back().startSample || start > 2147483647LL)) continue;
    if (!out.empty() && std::fabs(out.back().bpm - bpm) < 1e-9) continue;
    out.push_back({static_cast<int>(start), bpm});
  }
  if (out.empty()) out.push_back({0, 120});
  return out;
}

}  // namespace

RoadBuild BuildRoad(const ImportedChart& chart, int rate, int frames, const RoadSettings& settings) {
  const chartcheck::RoadRules& rules = settings.rules;
  RoadBuild build;
  build.tempo = TempoInSamples(chart, rate, build.changes);
  const TempoMap tempo(rate, build.tempo);
  Counter dropped;

  std::vector<Note> notes = chart.notes;
  std::stable_sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) { return a.seconds < b.seconds; });
  const double introEnd = rules.introSeconds * rate;
  const double spinMin = (rules.minSpinSeconds + settings.spinMarginSeconds) * rate;
  // The middle of the lanes used splits the colours: lower lanes red, higher blue, a middle lane
  // alternating.
  std::vector<int> lanes;
  for (const Note& n : notes)
    if (n.kind == Note::tap) lanes.push_back(n.lane);
  std::sort(lanes.begin(), lanes.end());
  const double middle = lanes.empty() ? 0 : (lanes.front() + lanes.back()) / 2.0;
  const bool oneLane = lanes.empty() || lanes.front() == lanes.back();

  std::vector<Event> road;
  int lastSpinPayload = chartcheck::kSpinZoneRight;
  int lastColour = chartcheck::kBlueChip;
  std::vector<int> window;  // starts of recent chips, for the density rule
  for (const Note& n : notes) {
    const double start = std::round(n.seconds * rate);
    const double end = n.kind == Note::spin ? std::round(n.endSeconds * rate) : start;
    if (start < introEnd) { dropped.Add("object in the first " + std::to_string(static_cast<int>(rules.introSeconds)) + " s (intro)"); continue; }
    if (end > frames) { dropped.Add("object after the end of the audio"); continue; }
    const int s = static_cast<int>(start);
    const double spb = tempo.SamplesPerBeat(s);
    if (n.kind == Note::spin) {
      // A zone that reaches into the previous one (or its free beat) is merged with it.
      if (!road.empty() && IsSpinZone(road.back().payload) && s < road.back().endSample + rules.gapAfterSpinBeats * spb) {
        road.back().endSample = std::max(road.back().endSample, static_cast<int>(end));
        dropped.Add("spin zone merged with the one before it");
        continue;
      }
      if (end - start < spinMin) { dropped.Add("spin zone shorter than " + std::to_string(rules.minSpinSeconds) + " s"); continue; }
      // Chips the zone would start on top of give way to it.
      while (!road.empty() && !IsSpinZone(road.back().payload) && s - road.back().endSample < std::max(rules.minChipSpacingBeats * spb, settings.minChipGapSeconds * rate)) {
        road.pop_back();
        dropped.Add("chip just before a spin zone");
      }
      lastSpinPayload = lastSpinPayload == chartcheck::kSpinZoneLeft ? chartcheck::kSpinZoneRight : chartcheck::kSpinZoneLeft;
      road.push_back({s, static_cast<int>(end), lastSpinPayload, true});
      continue;
    }
    if (!road.empty()) {
      const Event& prev = road.back();
      if (IsSpinZone(prev.payload)) {
        // The checker's own measure: a chip a whole beat after the zone's end leaves the free beat
        // the rule asks for.
        if (!chartcheck::LeavesBeats(s - prev.endSample, rules.gapAfterSpinBeats, tempo.SamplesPerBeat(prev.endSample))) {
          dropped.Add(s < prev.endSample ? "chip inside a spin zone" : "chip within a beat after a spin zone");
          continue;
        }
      } else if (!chartcheck::LeavesBeats(s - prev.endSample, rules.minChipSpacingBeats, spb) ||
                 s - prev.endSample < settings.minChipGapSeconds * rate) {
        dropped.Add(s == prev.startSample ? "chip at the same time as another (a chord)" : "chip closer than 1/4 beat to the one before");
        continue;
      }
    }
    while (!window.empty() && window.front() <= s - rate) window.erase(window.begin());
    if (static_cast<double>(window.size()) + 1 > rules.maxChipsPerSecond) {
      dropped.Add("chip over " + std::to_string(static_cast<int>(rules.maxChipsPerSecond)) + " per second");
      continue;
    }
    window.push_back(s);
    int colour = n.lane < middle ? chartcheck::kRedChip : n.lane > middle ? chartcheck::kBlueChip
                                                                          : (lastColour == chartcheck::kRedChip ? chartcheck::kBlueChip : chartcheck::kRedChip);
    if (oneLane) colour = lastColour == chartcheck::kRedChip ? chartcheck::kBlueChip : chartcheck::kRedChip;
    if (n.colour >= 0) colour = n.colour;
    lastColour = colour;
    road.push_back({s, s, colour, true});
  }
  // The run must reach an object after the last zone.
  if (!road.empty() && IsSpinZone(road.back().payload)) {
    const Event zone = road.back();
    const int after = static_cast<int>(zone.endSample + std::ceil((rules.gapAfterSpinBeats + 0.5) * tempo.SamplesPerBeat(zone.endSample)));
    if (after < frames) {
      road.push_back({after, after, lastColour == chartcheck::kRedChip ? chartcheck::kBlueChip : chartcheck::kRedChip, true});
      build.changes.push_back("added a chip after the closing spin zone, so the run ends after it");
    } else {
      road.pop_back();
      dropped.Add("spin zone at the very end (nothing can follow it)");
    }
  }
  dropped.Into(build.changes);
  int chips = 0;
  bool red = false, blue = false;
  for (const Event& e : road) {
    chips += chartcheck::IsChip(e.payload);
    red = red || e.payload == chartcheck::kRedChip;
    blue = blue || e.payload == chartcheck::kBlueChip;
  }
  // The level plays a chart of any number of chips (it shows all of a short one); only a road
  // without one has nothing to play.
  if (chips == 0) {
    build.error = "no chip is left after the road's rules (notes in the first " + std::to_string(static_cast<int>(rules.introSeconds)) +
                  " s, too close together or after the audio are left out); the chart has no notes that can be played";
    return build;
  }
  // Both colours must appear: with one only, every other chip changes.
  if (!red || !blue) {
    int k = 0;
    for (Event& e : road)
      if (chartcheck::IsChip(e.payload)) e.payload = (k++ % 2) ? chartcheck::kBlueChip : chartcheck::kRedChip;
    build.changes.push_back("every chip had one colour; they now alternate");
  }
  // The background's effect fires at the first object, at each spin zone and every 32 beats.
  std::vector<Event> effects;
  double next = road.front().startSample;
  for (const Event& e : road) {
    if (e.startSample >= next || IsSpinZone(e.payload)) {
      if (effects.empty() || e.startSample > effects.back().startSample) effects.push_back({e.startSample, e.startSample, 0, false});
      next = e.startSample + 32 * tempo.SamplesPerBeat(e.startSample);
    }
  }
  build.tracks.emplace_back(rules.roadTrack, std::move(road));
  build.tracks.emplace_back(rules.effectTrack.empty() ? "SpecialEffect" : rules.effectTrack, std::move(effects));
  build.ok = true;
  return build;
}

}  // namespace music::import
