/*
 * Measures a loaded song's road track against a set of limits and collects each breach as a
 * position and a message, rather than stopping at the first. CheckRoad walks the events once in
 * their stored order, and an event takes one of four paths: unknown payload, spin zone, road line
 * or scenery, or chip. Only chips enter the one-second window that limits their density. A missing
 * road track ends the check early, since the remaining rules measure that track. ReadLevelTuning
 * supplies one of the limits, so it has to run before CheckRoad for that figure to count.
 */
#include "music/check/ChartRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace chartcheck {

// The seconds are what remains after the whole minutes, zero-padded to two digits before the
// point: sample 3,307,500 at 44,100 Hz is 75 s and gives "1:15.000".
std::string FormatTime(int sample, int sampleRate) {
  const double seconds = static_cast<double>(sample) / sampleRate;
  const int minutes = static_cast<int>(seconds / 60);
  char text[32];
  std::snprintf(text, sizeof text, "%d:%06.3f", minutes, seconds - minutes * 60.0);
  return text;
}

// `rules` is written only once the value has passed its checks, so a failure leaves it as it was.
bool ReadLevelTuning(const std::string& tuningFile, RoadRules& rules, std::string& error) {
  std::ifstream in(tuningFile);
  if (!in) {
    error = tuningFile + ": cannot open for reading";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, malformed text gives a discarded value, which is not an object and so
  // ends in the same error as a missing key.
  const auto json = nlohmann::json::parse(text.str(), nullptr, false);
  const auto it = json.is_object() ? json.find("chipsOnScreen") : json.end();
  // The order of the tests matters: `it` may be dereferenced only after the object and end tests.
  // The value is compared as 64 bits before it is narrowed, so 4294967297 is refused instead of
  // wrapping to 1 in an int.
  if (!json.is_object() || it == json.end() || !it->is_number_integer() || it->get<int64_t>() < 1 || it->get<int64_t>() > 1000) {
    error = tuningFile + ": chipsOnScreen: missing or not a whole number from 1 to 1000";
    return false;
  }
  rules.chipsOnScreen = it->get<int>();
  return true;
}

namespace {

// Finds the track by address, not by id, so `track` must be the song's own element; a copy would
// come out as "tracks[?]".
std::string TrackIndexOf(const music::Song& song, const music::EventTrack& track) {
  for (size_t i = 0; i < song.Tracks().size(); ++i)
    if (&song.Tracks()[i] == &track) return "tracks[" + std::to_string(i) + "]";
  return "tracks[?]";
}

std::string Where(const music::Song& song, const music::EventTrack& track, size_t index) {
  const auto& e = track.Events()[index];
  return TrackIndexOf(song, track) + ".events[" + std::to_string(index) + "] (" + track.Id() + ", " +
         FormatTime(e.startSample, song.SampleRate()) + ")";
}

// Three significant digits, enough for a message; also used for seconds and chips per second.
std::string Beats(double beats) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", beats);
  return text;
}

// The default is reachable: the spin zone check names the event after the zone before that event's
// own payload has been tested.
const char* NameOf(int payload) {
  switch (payload) {
    case kRedChip: return "red chip";
    case kBlueChip: return "blue chip";
    case kRoadLine: return "road line";
    case kScenery: return "scenery";
    case kSpinZoneLeft: return "spin zone (left)";
    case kSpinZoneRight: return "spin zone (right)";
    default: return "object";
  }
}

void CheckIntro(const music::Song& song, const music::EventTrack& track, const RoadRules& rules, std::vector<Problem>& out) {
  const int first = track.Events().front().startSample;
  // At 44,100 Hz and 2 s of intro, a first event at sample 88,200 passes and one at 88,199 is
  // reported.
  if (first < rules.introSeconds * song.SampleRate())
    out.push_back({Where(song, track, 0), "the first event comes " + FormatTime(first, song.SampleRate()) +
                                              " into the song; leave at least " + Beats(rules.introSeconds) +
                                              " s of intro before it"});
}

}  // namespace

std::vector<Problem> CheckRoad(const music::Song& song, const RoadRules& rules) {
  std::vector<Problem> out;
  const int rate = song.SampleRate();

  // An empty name switches the effect check off. A missing effect track is reported, but the road
  // is still checked.
  if (!rules.effectTrack.empty()) {
    if (const auto* effect = song.FindTrack(rules.effectTrack)) {
      CheckIntro(song, *effect, rules, out);
    } else {
      out.push_back({"tracks", "no track \"" + rules.effectTrack + "\" for the background's special effect; add one"});
    }
  }

  const music::EventTrack* road = song.FindTrack(rules.roadTrack);
  if (!road) {
    out.push_back({"tracks", "no track \"" + rules.roadTrack + "\" to lay out on the road; add one"});
    return out;
  }
  CheckIntro(song, *road, rules, out);

  const auto& events = road->Events();
  const double maxPerWindow = rules.maxChipsPerSecond;
  size_t windowStart = 0;  // first chip inside the one-second window ending at the current chip
  std::vector<size_t> chips;
  for (size_t i = 0; i < events.size(); ++i) {
    const music::Event& e = events[i];
    const int payload = e.payload;
    // Beats are measured at the tempo where this event starts, so a gap that spans a tempo change
    // is judged by the later tempo.
    const double spb = song.SamplesPerBeat(e.startSample);
    const std::string where = Where(song, *road, i);

    // An unknown payload gets this one message and skips the rules below, so it never counts as a
    // chip. It still stands in the list as a neighbour, and the events beside it are measured
    // against it.
    if (std::find(rules.payloads.begin(), rules.payloads.end(), payload) == rules.payloads.end()) {
      std::string allowed;
      for (int p : rules.payloads) allowed += (allowed.empty() ? "" : ", ") + std::to_string(p);
      out.push_back({where, "payload " + std::to_string(payload) + " has no road object (allowed: " + allowed + ")"});
      continue;
    }

    if (IsSpinZone(payload)) {
      const double seconds = static_cast<double>(e.endSample - e.startSample) / rate;
      if (!e.IsSpan())
        out.push_back({where, std::string(NameOf(payload)) + " has no length (end == start); stretch it over a phrase"});
      else if (seconds < rules.minSpinSeconds)
        out.push_back({where, std::string(NameOf(payload)) + " lasts " + Beats(seconds) + " s; it must last at least " +
                                  Beats(rules.minSpinSeconds) + " s for its body to clear the catcher"});
      // The gap after a zone is judged here, at the tempo of the zone's end, and reported at the
      // next event's position. The later branches skip their look back when the previous event is
      // a zone, so the same gap is not reported twice.
      if (i + 1 < events.size()) {
        const music::Event& next = events[i + 1];
        // This figure is for the message only; the decision below is made in samples, with the
        // rounding allowance. With 22,050 samples to a beat and a rule of one beat, a gap of
        // 22,049 passes and 22,048 does not.
        const double gap = (next.startSample - e.endSample) / song.SamplesPerBeat(e.endSample);
        if (!LeavesBeats(next.startSample - e.endSample, rules.gapAfterSpinBeats, song.SamplesPerBeat(e.endSample))) {
          std::string what = next.payload == kRoadLine
                                 ? "a road line " + Beats(gap) + " beats after the zone's end: the zone's template already "
                                   "carries the road line at its end; remove this event"
                                 : std::string(NameOf(next.payload)) + " only " + Beats(gap) + " beats after the zone's end";
          out.push_back({Where(song, *road, i + 1), what + " (leave at least " + Beats(rules.gapAfterSpinBeats) + " beat)"});
        }
      }
      continue;
    }

    if (e.IsSpan())
      out.push_back({where, std::string(NameOf(payload)) + " is stretched (end > start); only spin zones (10, 11) have a length"});

    if (payload == kRoadLine || payload == kScenery) {
      // Looking back, the gap runs from the previous object's end; looking ahead, from this
      // event's start.
      const auto clear = [&](double gap) { return LeavesBeats(gap, rules.clearanceBeats, spb); };
      if (i > 0 && !clear(e.startSample - events[i - 1].endSample) && !IsSpinZone(events[i - 1].payload))
        out.push_back({where, std::string(NameOf(payload)) + " sits " + Beats((e.startSample - events[i - 1].endSample) / spb) +
                                  " beats after the previous object; leave at least " + Beats(rules.clearanceBeats) + " beat"});
      if (i + 1 < events.size() && !clear(events[i + 1].startSample - e.startSample))
        out.push_back({where, std::string(NameOf(payload)) + " sits " + Beats((events[i + 1].startSample - e.startSample) / spb) +
                                  " beats before the next object; leave at least " + Beats(rules.clearanceBeats) + " beat"});
      continue;
    }

    // A chip.
    if (i > 0) {
      const double gap = (e.startSample - events[i - 1].endSample) / spb;
      if (!LeavesBeats(e.startSample - events[i - 1].endSample, rules.minChipSpacingBeats, spb) &&
          !IsSpinZone(events[i - 1].payload))
        out.push_back({where, "chip only " + Beats(gap) + " beats after the previous object; keep chips at least " +
                                  Beats(rules.minChipSpacingBeats) + " beat apart"});
    }
    // The chip joins the list before the window moves, so the loop below stops at this chip at the
    // latest and cannot run past the end. A chip exactly one second older drops out: with chips
    // every 7,350 samples at 44,100 Hz, the window holds six, which a limit of six allows.
    chips.push_back(i);
    while (events[chips[windowStart]].startSample <= e.startSample - rate) ++windowStart;
    const size_t inWindow = chips.size() - windowStart;
    if (static_cast<double>(inWindow) > maxPerWindow)
      out.push_back({where, std::to_string(inWindow) + " chips within one second up to here; at most " +
                                Beats(maxPerWindow) + " per second can be caught"});
  }
  // The level shows as many chips as a chart has, however few; with none there is nothing to play.
  if (rules.chipsOnScreen > 0 && chips.empty())
    out.push_back({TrackIndexOf(song, *road), "no chips: the level has nothing to catch, so give the road at least one"});
  // Any object after the last zone satisfies this, not just a chip, since only the final event is
  // looked at.
  if (rules.endAfterLastSpinZone && !events.empty() && IsSpinZone(events.back().payload))
    out.push_back({Where(song, *road, events.size() - 1),
                   "the chart ends in a spin zone: the run's progress must reach an object after it, or the result "
                   "screen comes before the zone is over; add a chip at least " + Beats(rules.gapAfterSpinBeats) +
                       " beat after the zone's end"});
  return out;
}

}  // namespace chartcheck
