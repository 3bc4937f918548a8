// .chart files of guitar games: "[Section]" then "{ ... }" with "key = value" lines. [Song] gives
// Resolution (ticks per beat), Offset (s), MusicStream and Name; [SyncTrack] "tick = B bpm*1000";
// [ExpertSingle] and the other difficulties "tick = N fret length".
#include <algorithm>
#include <map>

#include "music/import/DifficultyChoice.h"
#include "music/import/Readers.h"
#include "music/import/TextLines.h"

namespace music::import {

namespace {
// `values` are views, not copies, so the text being read must outlive the entries; `line` counts
// from 1 for messages.
struct Entry {
  long long tick;
  std::string kind;
  std::vector<std::string_view> values;
  size_t line;
};

// Quotes come off only as a pair; a lone quote mark stays part of the value.
std::string Unquote(std::string_view v) {
  v = Trim(v);
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  return std::string(v);
}

// A failure's message, or empty when the step went through.
using Problem = std::string;

// A section that appears twice adds to the same list. A section with empty braces gets no list at
// all, so it counts as absent when a part is picked.
struct ChartFile {
  std::map<std::string, std::vector<Entry>> tracks;
  std::map<std::string, std::string> song;
};

// The sections and their "key = value" lines: [Song] by key, the others as timed entries.
Problem ReadSections(const std::vector<std::string_view>& lines, const std::string& name, ChartFile& file) {
  std::string section;
  bool inside = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = Trim(lines[i]);
    const std::string at = name + ": line " + std::to_string(i + 1) + ": ";
    if (line.empty()) continue;
    // Headers count only outside braces; inside, a bracketed line is treated as an entry and needs
    // its "=".
    if (!inside && line.front() == '[' && line.back() == ']') {
      section = std::string(line.substr(1, line.size() - 2));
      continue;
    }
    if (line == "{") {
      if (section.empty()) return at + "'{' without a [Section] before it";
      inside = true;
      continue;
    }
    if (line == "}") {
      inside = false;
      // Forgetting the name makes the next "{" need a header of its own, so entries cannot land in
      // the section before.
      section.clear();
      continue;
    }
    if (!inside) return at + "text outside a section's braces";
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) return at + "expected \"key = value\"";
    const std::string_view key = Trim(line.substr(0, eq));
    const std::string_view value = Trim(line.substr(eq + 1));
    if (section == "Song") {
      // A repeated key keeps its last value.
      file.song[std::string(key)] = Unquote(value);
      continue;
    }
    const auto tick = ParseInteger(key);
    if (!tick || *tick < 0) return at + "an entry must start with a tick of 0 or more";
    // Runs of spaces leave empty pieces, which are dropped: "N  0 96" gives the kind N and the
    // values 0 and 96.
    std::vector<std::string_view> parts;
    for (std::string_view p : Split(value, ' '))
      if (!Trim(p).empty()) parts.push_back(Trim(p));
    if (parts.empty()) return at + "an entry needs a kind (B, TS, N, S, E)";
    file.tracks[section].push_back({*tick, std::string(parts[0]), {parts.begin() + 1, parts.end()}, i + 1});
  }
  if (inside) return name + ": the file ends inside section [" + section + "] (is it truncated?)";
  return {};
}

// Ticks to seconds through [SyncTrack]'s tempo changes, from the song's offset.
class TickClock {
 public:
  // `tempo` must be sorted by tick and hold at least one entry, and `resolution` must be above 0;
  // the reader checks both before it builds the clock.
  TickClock(std::vector<std::pair<long long, double>> tempo, long long resolution, double offset)
      : tempo_(std::move(tempo)), resolution_(static_cast<double>(resolution)), offset_(offset) {}

  // Adds up the time of each tempo stretch before `tick`, then the rest at the tempo in force.
  // With 192 ticks a beat, 120 BPM from tick 0 and 60 BPM from tick 384, tick 576 is 1 s + 1 s = 2
  // s after the offset. Ticks before the first change run at the first tempo.
  double SecondsAt(long long tick) const {
    double seconds = offset_, bpm = tempo_.front().second;
    long long from = 0;
    for (const auto& [t, v] : tempo_) {
      if (t > tick) break;
      seconds += static_cast<double>(t - from) / resolution_ * 60 / bpm;
      from = t;
      bpm = v;
    }
    return seconds + static_cast<double>(tick - from) / resolution_ * 60 / bpm;
  }
  const std::vector<std::pair<long long, double>>& Tempo() const { return tempo_; }

 private:
  std::vector<std::pair<long long, double>> tempo_;  // tick, bpm; never empty
  double resolution_;
  double offset_;
};

Problem ReadTempo(ChartFile& file, const std::string& name, std::vector<std::pair<long long, double>>& tempo) {
  // Indexing creates an empty list when the section is absent, which then ends in the "no tempo"
  // message below; this is why `file` is not const.
  for (const Entry& e : file.tracks["SyncTrack"]) {
    if (e.kind != "B") continue;
    const auto milli = e.values.empty() ? std::nullopt : ParseInteger(e.values[0]);
    if (!milli || *milli <= 0) return name + ": line " + std::to_string(e.line) + ": a tempo (B) needs bpm * 1000 above 0";
    tempo.push_back({e.tick, static_cast<double>(*milli) / 1000.0});
  }
  // TickClock stops at the first change past its tick, so the changes must be in order whatever
  // order the file has them in.
  std::sort(tempo.begin(), tempo.end());
  if (tempo.empty()) return name + ": [SyncTrack]: no tempo (B) entry";
  return {};
}

// The guitar part nearest the asked difficulty among those present, or empty when there is none.
std::string PickPart(const ChartFile& file, Difficulty difficulty, ImportedChart& chart) {
  // The ranks share RankOf's scale, where easy is 1, normal 2 and hard 3. If only Medium and
  // Expert are present and hard is asked, both are one step away and the tie goes to Medium.
  static const std::vector<std::pair<std::string, int>> parts = {
      {"EasySingle", 1}, {"MediumSingle", 2}, {"HardSingle", 3}, {"ExpertSingle", 4}};
  std::vector<std::string> present;
  std::vector<int> ranks;
  for (const auto& [section, rank] : parts)
    if (file.tracks.count(section)) present.push_back(section), ranks.push_back(rank);
  if (present.empty()) return {};
  const std::string& picked = present[static_cast<size_t>(Nearest(ranks, difficulty))];
  chart.notices.push_back("took [" + picked + "] of " + std::to_string(present.size()) + " guitar parts");
  return picked;
}

// Each note (N) a chip on its fret's lane, a sustained one a second chip at its end.
Problem PlaceNotes(const std::vector<Entry>& entries, const TickClock& clock, const std::string& name, ImportedChart& chart) {
  // A sustained note's end is added straight after its start, so the chart's notes are not
  // necessarily in time order when this returns.
  for (const Entry& e : entries) {
    if (e.kind != "N") continue;
    const auto fret = e.values.size() >= 2 ? ParseInteger(e.values[0]) : std::nullopt;
    const auto length = e.values.size() >= 2 ? ParseInteger(e.values[1]) : std::nullopt;
    if (!fret || !length || *length < 0) return name + ": line " + std::to_string(e.line) + ": a note (N) needs a fret and a length";
    if (*fret == 5 || *fret == 6) continue;  // forcing and tap flags, not notes
    // The end of a sustained note takes the mirrored lane, 4 - lane: fret 1 starts on lane 1 and
    // ends on lane 3, while an open note has both chips on lane 2.
    const int lane = *fret == 7 ? 2 : static_cast<int>(*fret);  // an open note sits in the middle
    chart.notes.push_back({clock.SecondsAt(e.tick), 0, lane, Note::tap});
    if (*length > 0) chart.notes.push_back({clock.SecondsAt(e.tick + *length), 0, 4 - lane, Note::tap});
  }
  return {};
}
}  // namespace

// Each step needs the one before it: the sections, then the resolution and tempo for the clock,
// then the part, whose ticks the clock turns into seconds. The first failure ends the reading with
// its message.
ReadResult ReadGuitarChart(std::string_view text, const std::string& name, Difficulty difficulty) {
  ChartFile file;
  if (Problem problem = ReadSections(Lines(text), name, file); !problem.empty()) return ReadFailure(problem);
  std::map<std::string, std::string>& song = file.song;

  ImportedChart chart;
  chart.title = song["Name"];
  chart.artist = song["Artist"];
  if (const auto at = ParseNumber(song.count("PreviewStart") ? song["PreviewStart"] : ""); at && *at > 0) chart.previewSeconds = *at;
  // Falls back to the guitar's own audio when the song names no MusicStream; with neither key the
  // name stays empty.
  chart.audioFile = song.count("MusicStream") ? song["MusicStream"] : song["GuitarStream"];
  // 192 ticks a beat stands in only when the key is absent; a value that is present but unreadable
  // is an error.
  const auto resolution = ParseInteger(song.count("Resolution") ? song["Resolution"] : "192");
  if (!resolution || *resolution < 1 || *resolution > 1000000)
    return ReadFailure(name + ": [Song] Resolution: must be a whole number of ticks per beat from 1 to 1000000");
  // Unlike the resolution, an unreadable offset is not an error and counts as 0.
  const double offset = ParseNumber(song.count("Offset") ? song["Offset"] : "0").value_or(0);

  std::vector<std::pair<long long, double>> tempo;  // tick, bpm
  if (Problem problem = ReadTempo(file, name, tempo); !problem.empty()) return ReadFailure(problem);
  // The list is moved into the clock, so from here on the tempo changes are read through
  // clock.Tempo().
  const TickClock clock(std::move(tempo), *resolution, offset);
  // A negative offset can put a change before the audio starts, so such times are held at 0. The
  // first change is then moved to 0 whatever the offset, so that the chart has a tempo from its
  // very start: with an offset of 1.5 s it would otherwise begin at 1.5 s.
  for (const auto& [tick, bpm] : clock.Tempo()) chart.tempo.push_back({std::max(0.0, clock.SecondsAt(tick)), bpm});
  chart.tempo.front().seconds = 0;

  const std::string picked = PickPart(file, difficulty, chart);
  if (picked.empty()) return ReadFailure(name + ": no guitar part ([EasySingle] to [ExpertSingle])");
  if (Problem problem = PlaceNotes(file.tracks[picked], clock, name, chart); !problem.empty()) return ReadFailure(problem);
  // A part can be present and still give nothing, for example when it holds only flags or entries
  // of other kinds.
  if (chart.notes.empty()) return ReadFailure(name + ": [" + picked + "]: no notes");
  return {true, std::move(chart), {}};
}

}  // namespace music::import
