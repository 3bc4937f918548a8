/*
 * Lays a chart's timed notes out as road events measured in samples. The tempo points are
 * converted first, because the beat-based gaps are measured against them. The notes are then
 * sorted and handed one by one to a draft, which compares each with the last event it kept and
 * either adds it, merges it or counts why it was dropped. Once all are placed, a closing spin zone
 * is given a chip to follow it or is removed, the colours are evened out if only one appears, and
 * the effect track is derived from the finished road.
 */
#include "music/import/RoadBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace music::import {

namespace {

using chartcheck::IsSpinZone;

// Tallies reasons so that many equal drops make one line, such as "12 x chip inside a spin zone".
// The map is ordered, so the lines come out sorted by their text and not by when the drops
// happened.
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
    // The first section starts at sample 0 whatever its own time, so the road has a tempo from its
    // beginning. A later point at 1.5 s and 48000 samples a second starts at 72000.
    const long long start = out.empty() ? 0 : std::llround(p.seconds * rate);
    // Sections must rise strictly and fit an int, so a point at or before the last kept one, or
    // past the int range, is left out. One that repeats the running tempo adds nothing and is
    // skipped too.
    if (!out.empty() && (start <= out.back().startSample || start > 2147483647LL)) continue;
    if (!out.empty() && std::fabs(out.back().bpm - bpm) < 1e-9) continue;
    out.push_back({static_cast<int>(start), bpm});
  }
  if (out.empty()) out.push_back({0, 120});
  return out;
}

// The road as it is laid note by note, with the rule each note has to pass.
class RoadDraft {
 public:
  RoadDraft(const std::vector<Note>& notes, int rate, int frames, const RoadSettings& settings, const TempoMap& tempo)
      : rules_(settings.rules), settings_(settings), tempo_(tempo), rate_(rate), frames_(frames) {
    // The middle of the lanes used splits the colours: lower lanes red, higher blue, a middle lane
    // alternating.
    std::vector<int> lanes;
    for (const Note& n : notes)
      if (n.kind == Note::tap) lanes.push_back(n.lane);
    std::sort(lanes.begin(), lanes.end());
    // With lanes 0 to 3 the middle is 1.5, so 0 and 1 are red and 2 and 3 blue. With lanes 0 to 2
    // it is 1, and lane 1 alternates.
    middle_ = lanes.empty() ? 0 : (lanes.front() + lanes.back()) / 2.0;
    oneLane_ = lanes.empty() || lanes.front() == lanes.back();
  }

  // Notes must come in order of their start, because the spacing checks look only at the end of
  // the road. Times stay doubles until the intro and audio limits have been tested, and only then
  // become int samples.
  void Place(const Note& n) {
    const double start = std::round(n.seconds * rate_);
    const double end = n.kind == Note::spin ? std::round(n.endSeconds * rate_) : start;
    if (start < rules_.introSeconds * rate_) {
      dropped_.Add("object in the first " + std::to_string(static_cast<int>(rules_.introSeconds)) + " s (intro)");
      return;
    }
    if (end > frames_) {
      dropped_.Add("object after the end of the audio");
      return;
    }
    if (n.kind == Note::spin)
      PlaceSpinZone(static_cast<int>(start), static_cast<int>(end));
    else
      PlaceChip(n, static_cast<int>(start));
  }

  // The run must reach an object after the last zone.
  void EndAfterTheLastZone(std::vector<std::string>& changes) {
    if (road_.empty() || !IsSpinZone(road_.back().payload)) return;
    const Event zone = road_.back();
    // Half a beat beyond the required gap keeps the added chip clear of the rule's edge. With a
    // gap of 1 beat and 24000 samples a beat, it lands 36000 samples after the zone.
    const int after = static_cast<int>(zone.endSample + std::ceil((rules_.gapAfterSpinBeats + 0.5) * tempo_.SamplesPerBeat(zone.endSample)));
    if (after < frames_) {
      road_.push_back({after, after, OtherColour(lastColour_), true});
      changes.push_back("added a chip after the closing spin zone, so the run ends after it");
    } else {
      road_.pop_back();
      dropped_.Add("spin zone at the very end (nothing can follow it)");
    }
  }

  void ReportDropped(std::vector<std::string>& changes) const { dropped_.Into(changes); }
  std::vector<Event>& Road() { return road_; }

 private:
  static int OtherColour(int colour) { return colour == chartcheck::kRedChip ? chartcheck::kBlueChip : chartcheck::kRedChip; }

  void PlaceSpinZone(int s, int end) {
    const double spb = tempo_.SamplesPerBeat(s);
    // A zone that reaches into the previous one (or its free beat) is merged with it.
    if (!road_.empty() && IsSpinZone(road_.back().payload) && s < road_.back().endSample + rules_.gapAfterSpinBeats * spb) {
      // The later end wins, so a zone lying wholly inside the previous one does not shorten it.
      // Merging comes before the length test, which lets even a very short zone extend its
      // neighbour.
      road_.back().endSample = std::max(road_.back().endSample, end);
      dropped_.Add("spin zone merged with the one before it");
      return;
    }
    if (end - s < (rules_.minSpinSeconds + settings_.spinMarginSeconds) * rate_) {
      dropped_.Add("spin zone shorter than " + std::to_string(rules_.minSpinSeconds) + " s");
      return;
    }
    // Chips the zone would start on top of give way to it.
    while (!road_.empty() && !IsSpinZone(road_.back().payload) &&
           s - road_.back().endSample < std::max(rules_.minChipSpacingBeats * spb, settings_.minChipGapSeconds * rate_)) {
      road_.pop_back();
      dropped_.Add("chip just before a spin zone");
    }
    // Zones alternate sides. The field starts at right, so the first zone placed is a left one.
    lastSpinPayload_ = lastSpinPayload_ == chartcheck::kSpinZoneLeft ? chartcheck::kSpinZoneRight : chartcheck::kSpinZoneLeft;
    road_.push_back({s, end, lastSpinPayload_, true});
  }

  void PlaceChip(const Note& n, int s) {
    // The density test has to come last: it records the chip in the window when it passes, and a
    // chip already refused for spacing must not use up a place there.
    if (!ClearOfThePrevious(s) || !WithinDensity(s)) return;
    road_.push_back({s, s, ColourOf(n), true});
  }

  bool ClearOfThePrevious(int s) {
    if (road_.empty()) return true;
    const Event& prev = road_.back();
    if (IsSpinZone(prev.payload)) {
      // The checker's own measure: a chip a whole beat after the zone's end leaves the free beat
      // the rule asks for.
      if (!chartcheck::LeavesBeats(s - prev.endSample, rules_.gapAfterSpinBeats, tempo_.SamplesPerBeat(prev.endSample))) {
        dropped_.Add(s < prev.endSample ? "chip inside a spin zone" : "chip within a beat after a spin zone");
        return false;
      }
    } else if (!chartcheck::LeavesBeats(s - prev.endSample, rules_.minChipSpacingBeats, tempo_.SamplesPerBeat(s)) ||
               s - prev.endSample < settings_.minChipGapSeconds * rate_) {
      dropped_.Add(s == prev.startSample ? "chip at the same time as another (a chord)" : "chip closer than 1/4 beat to the one before");
      return false;
    }
    return true;
  }

  bool WithinDensity(int s) {
    while (!window_.empty() && window_.front() <= s - rate_) window_.erase(window_.begin());
    if (static_cast<double>(window_.size()) + 1 > rules_.maxChipsPerSecond) {
      dropped_.Add("chip over " + std::to_string(static_cast<int>(rules_.maxChipsPerSecond)) + " per second");
      return false;
    }
    window_.push_back(s);
    return true;
  }

  // A colour carried by the note wins, then alternation when all taps share one lane, then the
  // lane's side of the middle. The result is remembered whichever way it was chosen, so the next
  // alternating chip differs from it; the first one is red.
  int ColourOf(const Note& n) {
    int colour = n.lane < middle_ ? chartcheck::kRedChip : n.lane > middle_ ? chartcheck::kBlueChip : OtherColour(lastColour_);
    if (oneLane_) colour = OtherColour(lastColour_);
    if (n.colour >= 0) colour = n.colour;
    lastColour_ = colour;
    return colour;
  }

  // The draft only refers to the settings and the tempo map, so both must outlive it.
  const chartcheck::RoadRules& rules_;
  const RoadSettings& settings_;
  const TempoMap& tempo_;
  const int rate_;
  const int frames_;
  double middle_ = 0;
  bool oneLane_ = true;
  std::vector<Event> road_;
  Counter dropped_;
  int lastSpinPayload_ = chartcheck::kSpinZoneRight;
  int lastColour_ = chartcheck::kBlueChip;
  std::vector<int> window_;  // starts of recent chips, for the density rule
};

// A road needs a chip, and both colours must appear: with one only, every other chip changes.
bool KeepPlayableChips(std::vector<Event>& road, const chartcheck::RoadRules& rules, RoadBuild& build) {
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
    return false;
  }
  if (!red || !blue) {
    // Only chips advance the count, so spin zones between them do not disturb the alternation,
    // which begins with red.
    int k = 0;
    for (Event& e : road)
      if (chartcheck::IsChip(e.payload)) e.payload = (k++ % 2) ? chartcheck::kBlueChip : chartcheck::kRedChip;
    build.changes.push_back("every chip had one colour; they now alternate");
  }
  return true;
}

// The background's effect fires at the first object, at each spin zone and every 32 beats.
std::vector<Event> EffectTrack(const std::vector<Event>& road, const TempoMap& tempo) {
  std::vector<Event> effects;
  // The road must not be empty here, which the chip check before this call ensures.
  double next = road.front().startSample;
  for (const Event& e : road) {
    if (e.startSample >= next || IsSpinZone(e.payload)) {
      if (effects.empty() || e.startSample > effects.back().startSample) effects.push_back({e.startSample, e.startSample, 0, false});
      // The 32 beats are counted from this object, at the tempo in force there, so a spin zone
      // restarts the wait. At 24000 samples a beat the next one is due 768000 samples later, at
      // the first object from then on.
      next = e.startSample + 32 * tempo.SamplesPerBeat(e.startSample);
    }
  }
  return effects;
}

}  // namespace

RoadBuild BuildRoad(const ImportedChart& chart, int rate, int frames, const RoadSettings& settings) {
  const chartcheck::RoadRules& rules = settings.rules;
  RoadBuild build;
  build.tempo = TempoInSamples(chart, rate, build.changes);
  const TempoMap tempo(rate, build.tempo);

  std::vector<Note> notes = chart.notes;
  // A stable sort keeps notes of equal time in the reader's order, so the first note of a chord is
  // the one that stays.
  std::stable_sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) { return a.seconds < b.seconds; });
  RoadDraft draft(notes, rate, frames, settings, tempo);
  for (const Note& n : notes) draft.Place(n);
  draft.EndAfterTheLastZone(build.changes);
  draft.ReportDropped(build.changes);
  std::vector<Event>& road = draft.Road();
  // On failure the caller still gets the tempo and the list of changes along with the error, but
  // no tracks.
  if (!KeepPlayableChips(road, rules, build)) return build;
  // The effects are read from the road, so they must be made before it is moved into its track.
  std::vector<Event> effects = EffectTrack(road, tempo);
  build.tracks.emplace_back(rules.roadTrack, std::move(road));
  build.tracks.emplace_back(rules.effectTrack.empty() ? "SpecialEffect" : rules.effectTrack, std::move(effects));
  build.ok = true;
  return build;
}

}  // namespace music::import
