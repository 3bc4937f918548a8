// StepMania simfiles: "#TAG:value;" with "//" comments. .sm keeps each chart in one #NOTES tag of
// six colon-separated fields; .ssc opens each chart with #NOTEDATA and gives its fields as tags.
// Note rows: measures separated by ',', each measure's rows spread evenly over its 4 beats.
#include <algorithm>
#include <cmath>
#include <map>

#include "music/import/DifficultyChoice.h"
#include "music/import/Readers.h"
#include "music/import/TextLines.h"

namespace music::import {

namespace {

struct Tag {
  std::string key;  // upper case
  std::string value;
  size_t line;
};

std::vector<Tag> Tags(std::string_view text) {
  std::string clean;  // comments removed, line count kept
  for (std::string_view line : Lines(text)) {
    const size_t comment = line.find("//");
    clean += std::string(line.substr(0, comment)) + "\n";
  }
  std::vector<Tag> tags;
  size_t line = 1;
  for (size_t i = 0; i < clean.size(); ++i) {
    if (clean[i] == '\n') ++line;
    if (clean[i] != '#') continue;
    const size_t colon = clean.find(':', i);
    if (colon == std::string::npos) break;
    // The value ends at ';', or where a missing ';' lets the next tag begin: one scan forward, so
    // a file of tags that all lack ';' costs time in proportion to its size.
    size_t end = colon;
    while (end < clean.size() && clean[end] != ';' && !(clean[end] == '\n' && end + 1 < clean.size() && clean[end + 1] == '#')) ++end;
    std::string key = clean.substr(i + 1, colon - i - 1);
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    tags.push_back({key, clean.substr(colon + 1, end - colon - 1), line});
    line += static_cast<size_t>(std::count(clean.begin() + static_cast<long>(i), clean.begin() + static_cast<long>(std::min(end, clean.size())), '\n'));
    i = end;
  }
  return tags;
}

// "beat=value,beat=value"
bool Pairs(const std::string& text, std::vector<std::pair<double, double>>& out) {
  out.clear();
  for (std::string_view item : Split(text, ',')) {
    item = Trim(item);
    if (item.empty()) continue;
    const auto parts = Split(item, '=');
    if (parts.size() < 2) return false;
    const auto a = ParseNumber(parts[0]);
    const auto b = ParseNumber(parts[1]);
    if (!a || !b) return false;
    out.push_back({*a, *b});
  }
  std::sort(out.begin(), out.end());
  return true;
}

int RankOfName(std::string name) {
  name = Lower(Trim(name));
  static const std::map<std::string, int> ranks = {{"beginner", 0}, {"easy", 1},      {"medium", 2},
                                                   {"hard", 3},     {"challenge", 4}, {"edit", 4}};
  const auto it = ranks.find(name);
  return it == ranks.end() ? 2 : it->second;
}

struct StepChart {
  std::string type, difficulty, notes, bpms, stops, offset;
  bool hasOwnTiming = false;
  size_t line = 0;
};

// A failure's message, or empty when the step went through.
using Problem = std::string;

// The whole file's tags: its charts, and the timing they share unless they bring their own.
struct Simfile {
  std::string bpms, stops, offset = "0";
  std::vector<StepChart> charts;
};

Problem ReadTags(const std::vector<Tag>& tags, const std::string& name, Simfile& file, ImportedChart& chart) {
  std::vector<StepChart>& charts = file.charts;
  StepChart* open = nullptr;  // .ssc chart being read
  for (const Tag& t : tags) {
    if (t.key == "NOTEDATA") {
      charts.push_back({});
      charts.back().line = t.line;
      open = &charts.back();
    } else if (open && t.key == "STEPSTYPE") open->type = Lower(Trim(t.value));
    else if (open && t.key == "DIFFICULTY") open->difficulty = std::string(Trim(t.value));
    else if (open && (t.key == "NOTES" || t.key == "NOTES2")) open->notes = t.value;
    else if (open && t.key == "BPMS") open->bpms = t.value, open->hasOwnTiming = true;
    else if (open && t.key == "STOPS") open->stops = t.value;
    else if (open && t.key == "OFFSET") open->offset = t.value;
    else if (t.key == "NOTES") {
      const auto f = Split(t.value, ':');
      if (f.size() < 6) return name + ": line " + std::to_string(t.line) + ": #NOTES needs six fields separated by ':'";
      charts.push_back({Lower(Trim(f[0])), std::string(Trim(f[2])), std::string(f[5]), {}, {}, {}, false, t.line});
    } else if (t.key == "TITLE") chart.title = std::string(Trim(t.value));
    else if (t.key == "ARTIST") chart.artist = std::string(Trim(t.value));
    else if (t.key == "SAMPLESTART") {
      if (const auto at = ParseNumber(Trim(t.value)); at && *at >= 0) chart.previewSeconds = *at;
    }
    else if (t.key == "MUSIC") chart.audioFile = std::string(Trim(t.value));
    else if (t.key == "OFFSET") file.offset = t.value;
    else if (t.key == "BPMS") file.bpms = t.value;
    else if (t.key == "STOPS") file.stops = t.value;
  }
  return {};
}

// Dance-single charts are preferred: four columns, the common kind.
const StepChart& PickChart(const std::vector<StepChart>& charts, Difficulty difficulty) {
  std::vector<size_t> candidates;
  for (size_t i = 0; i < charts.size(); ++i)
    if (charts[i].type == "dance-single") candidates.push_back(i);
  if (candidates.empty())
    for (size_t i = 0; i < charts.size(); ++i) candidates.push_back(i);
  std::vector<int> ranks;
  for (size_t i : candidates) ranks.push_back(RankOfName(charts[i].difficulty));
  return charts[candidates[static_cast<size_t>(Nearest(ranks, difficulty))]];
}

// Seconds at a beat: beat 0 sits at -OFFSET; stops at earlier beats add their pause.
struct BeatClock {
  std::vector<std::pair<double, double>> tempo, pauses;  // beat and bpm; beat and seconds
  double offset = 0;

  double SecondsAt(double beat, bool afterStopsHere) const {
    double seconds = -offset, from = 0, bpm = tempo.front().second;
    for (const auto& [b, v] : tempo) {
      if (b > beat) break;
      seconds += (b - from) * 60 / bpm;
      from = std::max(from, b);
      bpm = v;
    }
    seconds += (beat - from) * 60 / bpm;
    for (const auto& [b, pause] : pauses)
      if (b < beat || (afterStopsHere && b == beat)) seconds += pause;
    return seconds;
  }
};

// The picked chart's own timing where it has one, else the file's.
Problem ReadTiming(const Simfile& file, const StepChart& picked, const std::string& name, BeatClock& clock) {
  const std::string& bpmText = picked.hasOwnTiming ? picked.bpms : file.bpms;
  if (!Pairs(bpmText, clock.tempo) || clock.tempo.empty()) return name + ": #BPMS: must list beat=bpm pairs, at least one";
  for (const auto& [beat, bpm] : clock.tempo)
    if (!(bpm > 0)) return name + ": #BPMS: the tempo at beat " + std::to_string(beat) + " is not positive";
  if (!Pairs(picked.hasOwnTiming ? picked.stops : file.stops, clock.pauses)) return name + ": #STOPS: must list beat=seconds pairs";
  const auto offsetValue = ParseNumber(picked.hasOwnTiming && !picked.offset.empty() ? picked.offset : file.offset);
  if (!offsetValue) return name + ": #OFFSET: must be a number of seconds";
  clock.offset = *offsetValue;
  return {};
}

// Each measure's rows spread evenly over its 4 beats; a tap, hold or roll head or a lift is a chip.
Problem PlaceNotes(const StepChart& picked, const BeatClock& clock, const std::string& at, ImportedChart& chart) {
  const auto measures = Split(picked.notes, ',');
  for (size_t m = 0; m < measures.size(); ++m) {
    std::vector<std::string_view> rows;
    for (std::string_view row : Lines(measures[m])) {
      row = Trim(row);
      if (!row.empty()) rows.push_back(row);
    }
    for (size_t r = 0; r < rows.size(); ++r) {
      const double beat = 4.0 * static_cast<double>(m) + 4.0 * static_cast<double>(r) / static_cast<double>(rows.size());
      for (size_t c = 0; c < rows[r].size(); ++c) {
        const char k = rows[r][c];
        if (k == '1' || k == '2' || k == '3' || k == '4' || k == 'L') {
          chart.notes.push_back({clock.SecondsAt(beat, false), 0, static_cast<int>(c), Note::tap});
        } else if (k != '0' && k != 'M' && k != 'F' && k != 'K') {
          return at + "measure " + std::to_string(m + 1) + ", row " + std::to_string(r + 1) + ": unknown note '" +
                 std::string(1, k) + "'";
        }
      }
    }
  }
  return {};
}

}  // namespace

ReadResult ReadStepMania(std::string_view text, const std::string& name, Difficulty difficulty) {
  ImportedChart chart;
  Simfile file;
  if (Problem problem = ReadTags(Tags(text), name, file, chart); !problem.empty()) return ReadFailure(problem);
  if (file.charts.empty()) return ReadFailure(name + ": no chart (#NOTES) in the file");
  const StepChart& picked = PickChart(file.charts, difficulty);
  chart.difficultyName = picked.difficulty;
  chart.notices.push_back("took the " + (picked.type.empty() ? std::string("?") : picked.type) + " chart \"" + picked.difficulty +
                          "\" (line " + std::to_string(picked.line) + ") of " + std::to_string(file.charts.size()));
  const std::string at = name + ": line " + std::to_string(picked.line) + ": ";

  BeatClock clock;
  if (Problem problem = ReadTiming(file, picked, name, clock); !problem.empty()) return ReadFailure(problem);
  for (const auto& [beat, bpm] : clock.tempo) chart.tempo.push_back({std::max(0.0, clock.SecondsAt(beat, true)), bpm});
  chart.tempo.front().seconds = 0;
  if (!clock.pauses.empty())
    chart.notices.push_back(std::to_string(clock.pauses.size()) + " stops kept in the note times (the road does not stop)");

  if (Problem problem = PlaceNotes(picked, clock, at, chart); !problem.empty()) return ReadFailure(problem);
  if (chart.notes.empty()) return ReadFailure(at + "the chart has no notes");
  return {true, std::move(chart), {}};
}

}  // namespace music::import
