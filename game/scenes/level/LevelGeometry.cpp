#include "game/scenes/level/LevelGeometry.h"

#include <algorithm>

#include "game/level/RoadTiming.h"
#include "music/Song.h"
#include "music/check/ChartRules.h"

namespace level_scene {

namespace {
std::string Field(const char* file, const std::string& field) { return std::string("assets/") + file + ": field '" + field + "' "; }

// The edge that meets the catcher first: objects travel toward -z, so the smaller z leads. A
// volume centred at 1 with depth 1 has its front at 0.5.
float Front(const VolumeData& v) { return v.centre.z - v.size.z * 0.5f; }

// The spin field is left out because its length follows the event and is no fixed depth.
float DeepestRoadVolume(const RoadObjectsData& d) {
  return std::max({d.chip.collider.z, d.roadLine.volume.size.z, d.scenery.exit.size.z, d.spinZones.destroy.size.z});
}
}  // namespace

// Solves for the zone length D at which the field's clearance equals the distance needed, so a
// zone must last longer than the result, not just match it.
float ShortestSpinZoneSeconds(const LevelData& data, float catcherVolumeDepth) {
  // The spin field spans `fraction` of the body, which stops D/10 short of the zone's end: the
  // field's trailing edge lies (1 - f) x speed x D / 2 + f x D / 10 before the road line.
  const float f = data.roadObjects.spinZones.bodyColliderFraction;
  // Both terms grow in proportion to D, so this is the clearance gained per second of zone. Speed
  // 10 and fraction 0.8 give 1 + 0.08 = 1.08.
  const float perSecond = (1 - f) * data.tuning.speed * 0.5f + f / 10.0f;
  // The field must clear the catcher's whole depth before the line's front, half its depth ahead
  // of its centre, arrives. Depths 0.5 and 1 need 1.0, hence about 0.93 s at 1.08 per second.
  const float needed = catcherVolumeDepth + data.roadObjects.roadLine.volume.size.z * 0.5f;
  return needed / perSecond;
}

std::vector<std::string> CheckRoadGeometry(const LevelData& data, float catcherVolumeDepth) {
  std::vector<std::string> problems;
  const float step = data.tuning.speed * kWorstTestGapSeconds;
  const auto& d = data.roadObjects;
  auto deep = [&](const std::string& field, float depth) {
    if (!(depth > step))
      problems.push_back(Field(kRoadObjectsFile, field) + "has depth " + std::to_string(depth) +
                         " along the road, but the road moves up to " + std::to_string(step) +
                         " between two physics tests at speed " + std::to_string(data.tuning.speed) +
                         "; make it deeper or the catcher can pass through it unseen");
  };
  deep("chip.collider", d.chip.collider.z);
  deep("roadLine.volume.size", d.roadLine.volume.size.z);
  deep("scenery.exit.size", d.scenery.exit.size.z);
  deep("spinZones.destroy.size", d.spinZones.destroy.size.z);

  // The destroy volume must reach the catcher a test after the zone's road line, or it takes the
  // zone (and its road line) away before the line ends the spin and pays its gold.
  const float lead = Front(d.spinZones.destroy) - Front(d.roadLine.volume);
  if (!(lead > step))
    problems.push_back(Field(kRoadObjectsFile, "spinZones.destroy.centre") + "puts the destroy volume's front only " +
                       std::to_string(lead) + " behind the road line's; it must be more than " + std::to_string(step) +
                       " behind (along +z)");
  // Charts keep spin zones at least this long.
  constexpr float shortestCharted = static_cast<float>(chartcheck::kMinSpinSeconds);
  const float shortest = ShortestSpinZoneSeconds(data, catcherVolumeDepth);
  if (!(shortest < shortestCharted))
    problems.push_back(Field(kRoadObjectsFile, "spinZones.bodyColliderFraction") + "lets only zones longer than " +
                       std::to_string(shortest) + " s pass when spun, but charts have zones of " +
                       std::to_string(shortestCharted) + " s; shorten the spin field or the road line");
  constexpr int left = chartcheck::kSpinZoneLeft, right = chartcheck::kSpinZoneRight;
  if (d.templates.size() <= right || d.templates[left].empty() || d.templates[right].empty())
    problems.push_back(Field(kRoadObjectsFile, "templates") + "must give payloads " + std::to_string(left) + " and " +
                       std::to_string(right) + " their spin zones");
  return problems;
}

std::vector<std::string> CheckSongOnRoad(const music::Song& song, const std::string& trackId, const LevelData& data,
                                         float catcherVolumeDepth) {
  std::vector<std::string> problems;
  const music::EventTrack* track = song.FindTrack(trackId);
  const std::string name = "song \"" + song.Title() + "\" (" + song.Source() + ")";
  if (!track || track->Count() == 0) {
    problems.push_back(name + ": track \"" + trackId + "\" is missing or empty; the level needs road objects");
    return problems;
  }
  const RoadTiming timing = RoadTiming::Of(song, data.tuning.speed, data.tuning.startMusicDelay, data.tuning.overDistance);
  const auto& templates = data.roadObjects.templates;
  const float shortestZone = ShortestSpinZoneSeconds(data, catcherVolumeDepth);
  // Two objects must reach the catcher in different physics tests (a road line takes the first
  // object off the list: that must be the line itself).
  const float apart = kWorstTestGapSeconds + DeepestRoadVolume(data.roadObjects) / data.tuning.speed;
  int chips = 0;
  // A chart that breaks a rule everywhere is reported by its first problems and a count, not by a
  // line per event (a million lines would only bury the first).
  constexpr size_t kListed = 20;
  size_t unlisted = 0;
  auto report = [&](std::string problem) {
    if (problems.size() < kListed) problems.push_back(std::move(problem));
    else ++unlisted;
  };
  const auto& events = track->Events();
  for (size_t i = 0; i < events.size(); ++i) {
    const music::Event& e = events[i];
    const std::string at = name + ": " + trackId + " event " + std::to_string(i) + " (sample " +
                           std::to_string(e.startSample) + ")";
    if (e.payload < 0 || static_cast<size_t>(e.payload) >= templates.size() || templates[static_cast<size_t>(e.payload)].empty()) {
      report(at + " has payload " + std::to_string(e.payload) + ", which has no road-object template");
      continue;
    }
    const std::string& kind = templates[static_cast<size_t>(e.payload)];
    if (kind == kRedChip || kind == kBlueChip) ++chips;
    if (chartcheck::IsSpinZone(e.payload)) {
      const float seconds = timing.SpanSeconds(e.startSample, e.endSample);
      if (!(seconds > shortestZone))
        report(at + " is a spin zone of " + std::to_string(seconds) + " s; at speed " + std::to_string(data.tuning.speed) +
               " zones must last more than " + std::to_string(shortestZone) + " s or a spun zone ends the run");
    }
    if (i + 1 < events.size()) {
      const float gap = timing.Seconds(static_cast<float>(events[i + 1].startSample - e.endSample));
      if (!(gap > apart))
        report(at + " ends only " + std::to_string(gap) + " s before the next event; objects must be more than " +
               std::to_string(apart) + " s apart to reach the catcher in different physics tests");
    }
  }
  if (unlisted > 0)
    problems.push_back(name + ": " + std::to_string(unlisted) + " more problems like these in track \"" + trackId +
                       "\" (run songtool check on the chart for the full list)");
  if (chips < data.tuning.chipsOnScreen)
    problems.push_back(name + ": " + std::to_string(chips) + " chips, fewer than chipsOnScreen (" +
                       std::to_string(data.tuning.chipsOnScreen) + " in assets/" + kTuningFile +
                       "); the level shows the ones it has, but the chart checker refuses such a chart");
  return problems;
}

}  // namespace level_scene
