/*
 * Builds the road and effect events for a score. Spin zones come first, because the sample ranges
 * they block decide which chips may follow; chips are then thinned from a sorted candidate list,
 * and road lines and scenery go into the space left over. Effects depend only on the chorus
 * sections and the intro. Beats become samples through one fixed tempo, and the road is sorted
 * again after each stage that adds to it.
 */
#include "tools/songgen/Charter.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace songgen {
namespace {

using chartcheck::kBlueChip;
using chartcheck::kRedChip;
using chartcheck::kRoadLine;
using chartcheck::kScenery;
using chartcheck::kSpinZoneLeft;
using chartcheck::kSpinZoneRight;

struct Candidate {
  int sample;
  int payload;
};

// The end is exclusive, so a note on a boundary belongs to the later section alone. The result
// points into score.sections, which lets callers compare sections by address; it is null for a
// beat outside them all.
const Section* SectionAt(const Score& score, double beat) {
  for (const Section& s : score.sections)
    if (beat >= score.StartBeat(s) && beat < score.EndBeat(s)) return &s;
  return nullptr;
}

bool Plays(const Section* s) { return s && (s->kind == SectionKind::Verse || s->kind == SectionKind::Chorus); }

music::Event Point(int sample, int payload) { return {sample, sample, payload, true}; }

}  // namespace

Chart MakeChart(const Score& score, int rate, const CharterSettings& settings) {
  const double spb = rate * 60.0 / score.bpm;
  // Each beat is converted from the song's start, so rounding errors stay under a sample and do
  // not add up.
  auto toSample = [&](double beat) { return static_cast<int>(std::lround(beat * spb)); };
  // Rounded up, so that an event on this very sample is not short of the intro.
  const int introEnd = static_cast<int>(std::ceil(settings.introSeconds * rate));

  Chart chart;
  std::vector<music::Event>& road = chart.road;

  // Spin zones over the breakdowns, ending a beat early so the drop's first chip has room.
  struct Blocked {
    int from, to;
  };
  std::vector<Blocked> blocked;
  int zoneCount = 0;
  for (const Section& s : score.sections) {
    if (s.kind != SectionKind::Breakdown) continue;
    const int start = toSample(score.StartBeat(s));
    const int end = toSample(score.EndBeat(s) - settings.gapAroundSpinBeats);
    // Skipped breakdowns do not advance zoneCount, so the zones that are kept still alternate
    // sides. At 120 BPM with the default settings, one bar leaves 3 beats or 1.5 s and is skipped,
    // while two bars leave 7 beats or 3.5 s and are kept.
    if (static_cast<double>(end - start) / rate < settings.minSpinSeconds || start < introEnd) continue;
    road.push_back({start, end, zoneCount++ % 2 == 0 ? kSpinZoneLeft : kSpinZoneRight, true});
    blocked.push_back({start - toSample(settings.gapAroundSpinBeats), end + toSample(settings.gapAroundSpinBeats)});
  }
  auto isBlocked = [&](int sample) {
    return sample < introEnd || std::any_of(blocked.begin(), blocked.end(), [&](const Blocked& b) { return sample >= b.from && sample <= b.to; });
  };

  // Chip candidates: the melody, coloured by its height within the section.
  std::vector<Candidate> candidates;
  for (const Section& section : score.sections) {
    if (!Plays(&section)) continue;
    std::vector<int> pitches;
    for (const Note& n : score.notes)
      if (n.instrument == Instrument::Lead && SectionAt(score, n.beat) == &section) pitches.push_back(n.midi);
    if (pitches.empty()) continue;
    std::vector<int> sorted = pitches;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
    // The upper median for an even count: of 60, 62, 64 and 67 it is 64. Only notes strictly above
    // it turn blue, here just 67, and a section on a single pitch is all red.
    const int middle = sorted[sorted.size() / 2];
    for (const Note& n : score.notes)
      if (n.instrument == Instrument::Lead && SectionAt(score, n.beat) == &section)
        candidates.push_back({toSample(n.beat), n.midi > middle ? kBlueChip : kRedChip});
  }
  // Where the melody rests for a while, the snare carries the road, alternating colours by bar.
  for (const Note& n : score.notes) {
    // The velocity limit keeps ghost notes and soft backbeats off the road.
    if (n.instrument != Instrument::Snare || n.velocity < 0.6f || !Plays(SectionAt(score, n.beat))) continue;
    const bool melodyNear = std::any_of(score.notes.begin(), score.notes.end(), [&](const Note& m) {
      return m.instrument == Instrument::Lead && std::abs(m.beat - n.beat) < 1.0;
    });
    // Parity of the bar counted from the song's start: beat 5 lies in bar 1 and gives blue, beat 8
    // in bar 2 gives red.
    if (!melodyNear) candidates.push_back({toSample(n.beat), (static_cast<int>(n.beat / 4) % 2) ? kBlueChip : kRedChip});
  }
  // The thinning below compares each candidate with the last accepted one, which works only in
  // time order.
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) { return a.sample < b.sample; });

  // Whichever limit is longer wins. With the defaults, 0.17 s exceeds a quarter beat above roughly
  // 88 BPM; at slower tempos the beat limit takes over.
  const int minGap = static_cast<int>(std::ceil(std::max(settings.minChipSpacingBeats * spb, settings.minChipSpacingSeconds * rate)));
  std::vector<int> accepted;
  for (const Candidate& c : candidates) {
    if (isBlocked(c.sample)) continue;
    // Greedy: the earlier chip stays and the later one is dropped, so in a dense run the first
    // note survives.
    if (!accepted.empty() && c.sample - accepted.back() < minGap) continue;
    size_t inWindow = 0;
    // Walks back from the newest chip and stops at the first one a full second old, the same
    // boundary CheckRoad uses. The candidate itself is the + 1 below.
    for (auto it = accepted.rbegin(); it != accepted.rend() && *it > c.sample - rate; ++it) ++inWindow;
    if (static_cast<double>(inWindow + 1) > settings.maxChipsPerSecond) continue;
    accepted.push_back(c.sample);
    road.push_back(Point(c.sample, c.payload));
  }
  std::sort(road.begin(), road.end(), [](const music::Event& a, const music::Event& b) { return a.startSample < b.startSample; });

  // Road lines and scenery: one per four-bar phrase, in the phrase's widest free stretch,
  // alternating between the two, never closer than the clearance to anything else.
  const int clearance = static_cast<int>(std::ceil(settings.clearanceBeats * spb)) + 1;
  const int phraseBars = 4;
  std::vector<music::Event> extras;
  for (int bar = 0, phrase = 0; bar < score.totalBars; bar += phraseBars, ++phrase) {
    // Starting a clearance after the intro keeps the stretch searched below, which reaches one
    // clearance before from, out of the intro.
    const int from = std::max(toSample(bar * 4.0), introEnd + clearance);
    const int to = toSample(std::min(bar + phraseBars, score.totalBars) * 4.0);
    if (to - from < 2 * clearance) continue;
    // Free stretches between objects, clipped to the phrase.
    int bestStart = 0, bestEnd = -1;
    int cursor = from - clearance;
    auto consider = [&](int gapStart, int gapEnd) {
      // Stretches may reach one clearance past the phrase on both sides, so an object near the
      // phrase's edge still has its distance to outside neighbours measured.
      const int a = std::max(gapStart, from - clearance), b = std::min(gapEnd, to + clearance);
      if (b - a > bestEnd - bestStart) {
        bestStart = a;
        bestEnd = b;
      }
    };
    for (const music::Event& e : road) {
      if (e.endSample < from - clearance) continue;
      // The road is sorted by start, so nothing later can touch this phrase.
      if (e.startSample > to + clearance) break;
      consider(cursor, e.startSample);
      cursor = std::max(cursor, e.endSample);
    }
    consider(cursor, to + clearance);
    if (bestEnd - bestStart < 2 * clearance) continue;
    // Snap the middle of the stretch to the half-beat grid, and keep it inside the phrase.
    const double midBeat = (bestStart + bestEnd) * 0.5 / spb;
    int at = toSample(std::round(midBeat * 2) / 2);
    // Snapping can move the object too close to one side: a middle at beat 13.3 goes to 13.5. The
    // exact middle is then used, which fits because the stretch is at least two clearances long.
    if (at - bestStart < clearance || bestEnd - at < clearance) at = (bestStart + bestEnd) / 2;
    // A stretch beside a spin zone can be wide enough for the clearance and still have its middle
    // inside the zone's longer margin.
    if (at < from || at >= to || isBlocked(at)) continue;
    // Alternation follows the phrase number, so a phrase left empty still uses up its turn.
    extras.push_back(Point(at, phrase % 2 == 0 ? kRoadLine : kScenery));
  }
  road.insert(road.end(), extras.begin(), extras.end());
  std::sort(road.begin(), road.end(), [](const music::Event& a, const music::Event& b) { return a.startSample < b.startSample; });

  // The background's effect: the first downbeat of every chorus and every four bars inside it.
  std::set<int> effectSamples;
  for (const Section& s : score.sections) {
    if (s.kind != SectionKind::Chorus) continue;
    for (int bar = 0; bar < s.bars; bar += 4) {
      const int at = toSample((s.startBar + bar) * 4.0);
      if (at >= introEnd) effectSamples.insert(at);
    }
  }
  // The set delivers the samples in ascending order and without duplicates. A chorus of 8 bars
  // starting at bar 12 gives the samples of beats 48 and 64.
  for (int at : effectSamples) chart.effects.push_back({at, at, 0, false});
  return chart;
}

}  // namespace songgen
