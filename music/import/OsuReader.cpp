// osu! beatmaps: "[Section]" headers, "Key: Value" lines in [General] and [Metadata], comma lists in
// [TimingPoints] (time ms, beat length ms, meter, ..., uninherited) and [HitObjects]
// (x, y, time ms, type bits, hit sound, parameters).
#include <cmath>
#include <algorithm>

#include "music/import/Readers.h"
#include "music/import/TextLines.h"

namespace music::import {

namespace {
// Bits of the type field, tested with &, since other bits may be set beside them: type 5 is a
// circle (1) with bit 4 also set.
constexpr int kCircle = 1, kSlider = 2, kSpinner = 8, kHold = 128;

struct TimingPoint {
  double ms;
  // Two meanings: for an uninherited point, ms per beat (500 is 120 bpm); for an inherited one, a
  // negative number giving slider velocity as -100 / value, so -50 doubles it.
  double beatLength;
  bool uninherited;
};

// Held back until the whole file is read, because its lane and length depend on the mode, the
// slider multiplier and the timing points.
struct HitObject {
  double x, ms;
  int type;
  // Views, not copies: they hold only while the text given to ReadOsu does, so they must not
  // outlive that call.
  std::vector<std::string_view> fields;
  size_t line;
};

// What the sections give, before the hit objects become notes.
struct Beatmap {
  ImportedChart chart;
  std::vector<TimingPoint> points;
  double sliderMultiplier = 1.4;
  // Column count from CircleSize, used in mode 3 only; 0 means none was given.
  int keys = 0;
  int mode = 0;
  std::vector<HitObject> objects;
};

// A failure's message, or empty when the line is taken.
using LineProblem = std::string;

// [General], [Metadata] and [Difficulty]: "Key: Value".
LineProblem ReadSetting(std::string_view line, const std::string& at, Beatmap& map) {
  const size_t colon = line.find(':');
  // A line without a colon is passed over, not treated as an error.
  if (colon == std::string_view::npos) return {};
  const std::string key(Trim(line.substr(0, colon)));
  // Only the first colon divides, so "Title:Re: Start" keeps "Re: Start".
  const std::string_view value = Trim(line.substr(colon + 1));
  ImportedChart& chart = map.chart;
  // For title and artist the plain form fills an empty field only, while a non-empty unicode form
  // overwrites, so the unicode one wins whichever comes first.
  if (key == "AudioFilename") chart.audioFile = std::string(value);
  else if (key == "Title" && chart.title.empty()) chart.title = std::string(value);
  else if (key == "TitleUnicode" && !value.empty()) chart.title = std::string(value);
  else if (key == "Artist" && chart.artist.empty()) chart.artist = std::string(value);
  else if (key == "ArtistUnicode" && !value.empty()) chart.artist = std::string(value);
  else if (key == "Version") chart.difficultyName = std::string(value);
  else if (key == "PreviewTime") {
    // A negative time leaves previewSeconds at -1, "not given"; 75000 becomes 75.
    if (const auto ms = ParseNumber(value); ms && *ms >= 0) chart.previewSeconds = *ms / 1000;
  } else if (key == "Mode") map.mode = static_cast<int>(ParseInteger(value).value_or(0));
  else if (key == "CircleSize") map.keys = static_cast<int>(std::lround(ParseNumber(value).value_or(4)));
  else if (key == "SliderMultiplier") {
    const auto v = ParseNumber(value);
    // SliderMs divides by the multiplier, so zero cannot be let through.
    if (!v || *v <= 0) return at + "SliderMultiplier must be a positive number";
    map.sliderMultiplier = *v;
  }
  return {};
}

LineProblem ReadTimingPoint(std::string_view line, const std::string& at, Beatmap& map) {
  const auto f = Split(line, ',');
  // A short line leaves both values empty, so the one check below covers missing and malformed
  // fields alike.
  const auto ms = f.size() >= 2 ? ParseNumber(f[0]) : std::nullopt;
  const auto length = f.size() >= 2 ? ParseNumber(f[1]) : std::nullopt;
  if (!ms || !length) return at + "a timing point needs a time and a beat length in ms";
  // Old beatmaps have no "uninherited" field: a positive beat length is a tempo then.
  const bool uninherited = f.size() >= 7 ? ParseInteger(f[6]).value_or(1) == 1 : *length > 0;
  // ReadOsu divides 60000 by this length to get the tempo.
  if (uninherited && !(*length > 0)) return at + "an uninherited timing point needs a positive beat length";
  map.points.push_back({*ms, *length, uninherited});
  return {};
}

LineProblem ReadHitObject(std::string_view line, const std::string& at, size_t lineNumber, Beatmap& map) {
  const auto f = Split(line, ',');
  const auto x = f.size() >= 4 ? ParseNumber(f[0]) : std::nullopt;
  const auto ms = f.size() >= 4 ? ParseNumber(f[2]) : std::nullopt;
  const auto type = f.size() >= 4 ? ParseInteger(f[3]) : std::nullopt;
  // Only the fields shared by all kinds are checked here; PlaceHitObject checks those that depend
  // on the type.
  if (!x || !ms || !type) return at + "a hit object needs x, y, time and type";
  map.objects.push_back({*x, *ms, static_cast<int>(*type), f, lineNumber});
  return {};
}

// Slider length in ms: length / (multiplier * 100 * velocity) * beat length * slides, with the
// velocity of the inherited point in force (-100 / its beat length).
double SliderMs(const Beatmap& map, double at, double pixels, double slides) {
  // In force until the first timing point: 120 bpm at normal velocity.
  double beat = 500, velocity = 1;
  for (const auto& p : map.points) {
    // Stopping here relies on the points being in time order.
    if (p.ms > at) break;
    if (p.uninherited) {
      beat = p.beatLength;
      // A new tempo drops the velocity set by earlier inherited points.
      velocity = 1;
    } else if (p.beatLength < 0) {
      velocity = std::clamp(-100.0 / p.beatLength, 0.1, 10.0);
    }
  }
  // With multiplier 1.4, velocity 1 and a 500 ms beat, 140 pixels take one beat: 500 ms for one
  // slide, 1000 for two. At velocity 2 each slide takes 250.
  return pixels / (map.sliderMultiplier * 100 * velocity) * beat * slides;
}

// Spinners become spin zones, holds and sliders two chips (start and end), circles one.
LineProblem PlaceHitObject(const HitObject& o, const std::string& name, int columns, Beatmap& map) {
  std::vector<Note>& notes = map.chart.notes;
  const std::string at = name + ": line " + std::to_string(o.line) + ": ";
  // Clamped before the conversion: an x far off the 512-pixel playfield does not fit an int.
  const int lane = static_cast<int>(std::clamp(o.x * columns / 512.0, 0.0, columns - 1.0));
  // The first matching bit decides, so the order of these tests matters when several are set. An
  // object with none of the four adds no note and is no error.
  if (o.type & kSpinner) {
    const auto end = o.fields.size() >= 6 ? ParseNumber(o.fields[5]) : std::nullopt;
    if (!end || *end < o.ms) return at + "a spinner needs an end time after its start";
    notes.push_back({o.ms / 1000, *end / 1000, lane, Note::spin});
  } else if (o.type & kHold) {
    // A hold packs its end time with sample settings, as in "1500:0:0:0:0:", so only the part
    // before the first colon is parsed.
    const auto end = o.fields.size() >= 6 ? ParseNumber(Split(o.fields[5], ':')[0]) : std::nullopt;
    if (!end || *end < o.ms) return at + "a hold needs an end time after its start";
    notes.push_back({o.ms / 1000, 0, lane, Note::tap});
    notes.push_back({*end / 1000, 0, lane, Note::tap});
  } else if (o.type & kSlider) {
    const auto slides = o.fields.size() >= 8 ? ParseNumber(o.fields[6]) : std::nullopt;
    const auto pixels = o.fields.size() >= 8 ? ParseNumber(o.fields[7]) : std::nullopt;
    if (!slides || !pixels || *slides < 1 || *pixels < 0) return at + "a slider needs its slides and length";
    notes.push_back({o.ms / 1000, 0, lane, Note::tap});
    // The end chip goes one lane over, wrapping at the edge: with 4 columns, lane 3 ends in lane
    // 0.
    notes.push_back({(o.ms + SliderMs(map, o.ms, *pixels, *slides)) / 1000, 0, (lane + 1) % columns, Note::tap});
  } else if (o.type & kCircle) {
    notes.push_back({o.ms / 1000, 0, lane, Note::tap});
  }
  return {};
}

}  // namespace

ReadResult ReadOsu(std::string_view text, const std::string& name) {
  const auto lines = Lines(text);
  // rfind from position 0 is a prefix test, so any format version is accepted.
  if (lines.empty() || Trim(lines[0]).rfind("osu file format", 0) != 0)
    return ReadFailure(name + ": line 1: not an osu! beatmap (it must begin with \"osu file format v...\")");
  Beatmap map;
  std::string section;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = Trim(lines[i]);
    const std::string at = name + ": line " + std::to_string(i + 1) + ": ";
    if (line.empty() || line.rfind("//", 0) == 0) continue;
    // front() and back() need a non-empty line, which the check above ensures.
    if (line.front() == '[' && line.back() == ']') {
      section = std::string(line.substr(1, line.size() - 2));
      continue;
    }
    LineProblem problem;
    // Lines of other sections, or before the first header, are ignored.
    if (section == "General" || section == "Metadata" || section == "Difficulty") problem = ReadSetting(line, at, map);
    else if (section == "TimingPoints") problem = ReadTimingPoint(line, at, map);
    else if (section == "HitObjects") problem = ReadHitObject(line, at, i + 1, map);
    if (!problem.empty()) return ReadFailure(problem);
  }
  ImportedChart& chart = map.chart;
  // Inherited points carry no tempo and matter to SliderMs only. A 500 ms beat gives 120 bpm.
  for (const auto& p : map.points)
    if (p.uninherited) chart.tempo.push_back({p.ms / 1000.0, 60000.0 / p.beatLength});
  if (chart.tempo.empty()) return ReadFailure(name + ": [TimingPoints]: no uninherited timing point, so no tempo");
  if (chart.tempo.front().seconds > 0) chart.tempo.front().seconds = 0;  // the first tempo also holds before it

  // Outside mode 3 CircleSize is no column count, so x is spread over 4 lanes: x 192 gives 192 * 4
  // / 512 = 1.5, lane 1. At least one column is needed for the lane clamp and the wrap in
  // PlaceHitObject.
  const int columns = map.mode == 3 && map.keys > 0 ? map.keys : 4;
  for (const HitObject& o : map.objects)
    if (LineProblem problem = PlaceHitObject(o, name, columns, map); !problem.empty()) return ReadFailure(problem);
  // Also reached when objects were listed but none had a known type bit.
  if (chart.notes.empty()) return ReadFailure(name + ": [HitObjects]: no hit objects");
  return {true, std::move(chart), {}};
}

}  // namespace music::import
