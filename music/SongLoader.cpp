/*
 * Turns chart text into a Song, or into a result that says where the chart is wrong. LoadSong
 * reads the file and passes its text to ParseSong, which checks the single fields, finds the audio
 * file, reads the tempo and then the tracks, because events placed by beat are converted through
 * the tempo map. The helpers report a problem by throwing ChartError; ParseSong catches it and
 * returns it as a message. When all problems are wanted, Problems catches those of single tracks
 * and events earlier, so that reading goes on and ParseSong refuses the chart at the end with the
 * whole list.
 */
#include "music/SongLoader.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_set>

#include "engine/audio/AudioDecoder.h"
#include "engine/core/Printable.h"
#include "engine/storage/FileIo.h"
#include "engine/storage/JsonText.h"

namespace music {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A problem at a place in the chart: `where` is a field path or "line L, column C".
struct ChartError {
  // Holds "(file)" or "(top level)" when the problem belongs to no single field.
  std::string where;
  std::string problem;
};

// Never returns, and the callers depend on it: Require, for one, dereferences its iterator right
// after a failed lookup would have ended here.
[[noreturn]] void Fail(std::string where, std::string problem) { throw ChartError{std::move(where), std::move(problem)}; }

// Where problems of independent parts (tracks, events) go when every problem is wanted; without a
// sink the first one ends the reading.
class Problems {
 public:
  explicit Problems(bool collect) : collect_(collect) {}
  // Runs `step`; a problem in it is kept (and false returned) or, when not collecting, thrown on.
  template <class Step>
  bool Try(Step&& step) {
    // Without collecting, the error passes straight through to the catch in ParseSong, so false is
    // returned only while collecting.
    if (!collect_) {
      step();
      return true;
    }
    // Only ChartError is kept; any other exception still leaves. What the step did before it
    // failed stays done, so steps must add their result to shared lists last.
    try {
      step();
      return true;
    } catch (const ChartError& e) {
      // Problems stay in the order they were met, and ParseSong makes the first one the main
      // error.
      list_.push_back(e);
      return false;
    }
  }
  const std::vector<ChartError>& List() const { return list_; }

 private:
  bool collect_;
  std::vector<ChartError> list_;
};

// Names from the chart reach messages that must stay one line: control characters and bytes that
// are not UTF-8 are escaped.
using engine::Printable;

// An empty path stands for the top level, so Join("", "tempo") gives tempo, while
// Join("tracks[0]", "id") gives tracks[0].id.
std::string Join(const std::string& path, const std::string& key) { return path.empty() ? Printable(key) : path + "." + Printable(key); }
std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

// Fractional numbers have a wording of their own because whole numbers are required in several
// places: a start of 1.5 is reported as "not a fractional number". Signed and unsigned integers
// share the default.
const char* KindOf(const json& v) {
  switch (v.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    case json::value_t::number_float: return "a fractional number";
    default: return "a number";
  }
}

// Refuses a key that is not listed, since a misspelled optional field would otherwise be ignored
// without a word. The caller must have checked that the value is an object; the message names the
// keys in the order given.
void OnlyKnownKeys(const json& object, const std::string& path, std::initializer_list<const char*> known) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool ok = false;
    for (const char* k : known) ok = ok || it.key() == k;
    if (!ok) {
      std::string list;
      for (const char* k : known) list += (list.empty() ? "" : ", ") + std::string(k);
      Fail(Join(path, it.key()), "unknown field (known fields here: " + list + "); check its spelling");
    }
  }
}

// The reference points into the chart, so it must not outlive it. A key holding null counts as
// present and is left to the caller's type check.
const json& Require(const json& object, const std::string& path, const char* key) {
  auto it = object.find(key);
  if (it == object.end()) Fail(Join(path, key), "missing");
  return *it;
}

int ReadSample(const json& v, const std::string& where) {
  if (!v.is_number_integer()) Fail(where, std::string("must be a whole sample number, not ") + KindOf(v));
  // nlohmann::json keeps non-negative integers from a text as unsigned and negative ones as
  // signed. Each kind is compared in its own 64-bit type before narrowing, so 3000000000 is
  // refused and does not wrap into a negative int.
  if (v.is_number_unsigned() ? v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())
                             : (v.get<int64_t>() < 0 || v.get<int64_t>() > std::numeric_limits<int>::max()))
    Fail(where, "must be between 0 and " + std::to_string(std::numeric_limits<int>::max()) + ", not " + v.dump());
  return v.get<int>();
}

std::string ReadString(const json& v, const std::string& where) {
  if (!v.is_string()) Fail(where, std::string("must be a string, not ") + KindOf(v));
  return v.get<std::string>();
}

// Whole samples from a position given in samples ("start"), beats from sample 0 ("beat") or seconds
// ("time"); version 1 charts know samples only.
struct PositionKeys {
  // The key that holds whole samples, "start" or "end". It also names the place in the message
  // when several keys are given at once.
  const char* sample;
  const char* beat;
  const char* time;
};

int ToSample(double samples, const std::string& where, const json& v) {
  // The range is tested before the conversion, because a NaN or a value too large for the integer
  // type has no usable result. Within range the nearest sample is taken: 1000.4 becomes 1000 and
  // 1000.5 becomes 1001.
  if (!std::isfinite(samples) || samples < -0.5 || samples > std::numeric_limits<int>::max())
    Fail(where, "lies outside the song (sample 0 to " + std::to_string(std::numeric_limits<int>::max()) + "), not " + v.dump());
  return static_cast<int>(std::lround(samples));
}

double ReadNumber(const json& v, const std::string& where) {
  if (!v.is_number()) Fail(where, std::string("must be a number, not ") + KindOf(v));
  const double d = v.get<double>();
  // Zero is allowed, and the result is finite and not negative, which lets callers use a negative
  // number to mean "not given".
  if (!std::isfinite(d) || d < 0) Fail(where, "must be a number of 0 or more, not " + v.dump());
  return d;
}

// Reads one position of an object; `present` is false (and 0 returned) when none of the keys is there.
// A beat counts from `originBeat`, which falls on `originSample` of `tempo` (0 and 0 for a whole map).
int ReadPosition(const json& object, const std::string& path, const PositionKeys& keys, int version, int sampleRate,
                 const TempoMap* tempo, bool& present, double originBeat = 0, int originSample = 0) {
  const bool hasSample = object.contains(keys.sample);
  // In a version 1 chart the beat and time keys are not looked at; OnlyKnownKeys has already
  // refused them as unknown fields.
  const bool hasBeat = version >= 2 && object.contains(keys.beat);
  const bool hasTime = version >= 2 && object.contains(keys.time);
  present = hasSample || hasBeat || hasTime;
  // Two keys could name different samples, so giving more than one is an error and no key takes
  // precedence.
  if (int(hasSample) + int(hasBeat) + int(hasTime) > 1)
    Fail(Join(path, keys.sample), std::string("give one of \"") + keys.sample + "\", \"" + keys.beat + "\" or \"" + keys.time +
                                      "\", not several");
  if (hasSample) return ReadSample(object[keys.sample], Join(path, keys.sample));
  if (hasTime) {
    const json& v = object[keys.time];
    // Seconds times the rate give samples: 1.5 seconds at 44100 is sample 66150. The tempo plays
    // no part.
    return ToSample(ReadNumber(v, Join(path, keys.time)) * sampleRate, Join(path, keys.time), v);
  }
  if (hasBeat) {
    const json& v = object[keys.beat];
    const double beat = ReadNumber(v, Join(path, keys.beat));
    // The map is asked only for the distance from originBeat, which is then added to originSample.
    // At 44100 Hz and 60 BPM, with beat 4 on sample 88200, beat 6 lies two beats of 44100 samples
    // later, at 176400.
    return ToSample(originSample + tempo->SampleAtBeat(beat - originBeat), Join(path, keys.beat), v);
  }
  return 0;
}

// Reads the sections in order, as each one placed by beat depends on those before it. Errors here
// are never collected: without a sound map no event given in beats could be placed.
TempoMap ReadTempo(const json& chart, int sampleRate, int version) {
  const json& tempo = Require(chart, "", "tempo");
  if (!tempo.is_array()) Fail("tempo", std::string("must be an array of {start, bpm} sections, not ") + KindOf(tempo));
  if (tempo.empty()) Fail("tempo", "has no sections; add {\"start\": 0, \"bpm\": ...}");
  std::vector<TempoSection> sections;
  double lastStartBeat = 0;  // the beat at which the last section read starts
  for (size_t i = 0; i < tempo.size(); ++i) {
    const std::string path = Index("tempo", i);
    const json& s = tempo[i];
    if (!s.is_object()) Fail(path, std::string("must be an object {start, bpm}, not ") + KindOf(s));
    if (version >= 2) OnlyKnownKeys(s, path, {"start", "beat", "time", "bpm"});
    else OnlyKnownKeys(s, path, {"start", "bpm"});
    TempoSection section;
    // Told apart from a start of 0, which ReadPosition also returns when no key is there.
    bool present = false;
    // A section placed by beat counts beats through the sections before it: the last one holds
    // from its start on.
    const TempoMap sofar(sampleRate, {{0, sections.empty() ? 120.0 : sections.back().bpm}});
    // The temporary map knows just the last section's tempo and begins at 0, so the beat and the
    // sample at which that section starts are passed along as the origin.
    const double beatsBefore = sections.empty() ? 0 : lastStartBeat;
    section.startSample = ReadPosition(s, path, {"start", "beat", "time"}, version, sampleRate, &sofar, present, beatsBefore,
                                       sections.empty() ? 0 : sections.back().startSample);
    // None of the three keys exists at this point, so this call always fails and serves to report
    // start as missing.
    if (!present) Require(s, path, "start");
    const json& bpm = Require(s, path, "bpm");
    if (!bpm.is_number()) Fail(Join(path, "bpm"), std::string("must be a number, not ") + KindOf(bpm));
    section.bpm = bpm.get<double>();
    // Written as a negated comparison so that NaN is refused too. Both 1 and 1000 are allowed, 0.5
    // is not.
    if (!(section.bpm >= 1) || section.bpm > 1000 || !std::isfinite(section.bpm))
      Fail(Join(path, "bpm"), "must be above 0 (at least 1) and at most 1000, not " + bpm.dump());
    if (i == 0 && section.startSample != 0) Fail(Join(path, "start"), "the first tempo section must start at sample 0");
    // Strictly increasing starts keep every section longer than zero samples, so each tempo holds
    // for some time.
    if (i > 0 && section.startSample <= sections.back().startSample)
      Fail(Join(path, "start"), "(sample " + std::to_string(section.startSample) + ") must be after the previous section's start (" +
                                    std::to_string(sections.back().startSample) + "); list sections in timeline order");
    // Adds the length of the previous section in beats. At 44100 Hz and 120 BPM a beat has 22050
    // samples, so a section starting at 88200 after one at 0 begins at beat 4. Since the rounded
    // sample is used, the beat matches the position that is stored.
    if (!sections.empty())
      lastStartBeat += (section.startSample - sections.back().startSample) / (sampleRate * 60.0 / sections.back().bpm);
    sections.push_back(section);
  }
  return TempoMap(sampleRate, std::move(sections));
}

// Each track and each event runs in its own Try, so one bad event costs only itself and a bad id
// costs its track. While collecting, the returned list can therefore lack parts; ParseSong must
// look at the problems before using it as a song.
std::vector<EventTrack> ReadTracks(const json& chart, int version, const TempoMap& tempo, Problems& problems) {
  const json& tracks = Require(chart, "", "tracks");
  if (!tracks.is_array()) Fail("tracks", std::string("must be an array of {id, events} tracks, not ") + KindOf(tracks));
  std::vector<EventTrack> out;
  std::unordered_set<std::string> ids;
  for (size_t t = 0; t < tracks.size(); ++t) {
   problems.Try([&] {
    const std::string path = Index("tracks", t);
    const json& track = tracks[t];
    if (!track.is_object()) Fail(path, std::string("must be an object {id, events}, not ") + KindOf(track));
    OnlyKnownKeys(track, path, {"id", "events"});
    std::string id = ReadString(Require(track, path, "id"), Join(path, "id"));
    if (id.empty()) Fail(Join(path, "id"), "is empty; give the track a name such as \"Chips\"");
    if (Printable(id) != id) Fail(Join(path, "id"), "\"" + Printable(id) + "\" holds a control character (a line break?) or bytes that are not UTF-8; track ids are names such as \"Chips\"");
    // The insert both tests and records the id. It happens before the events are read, so a later
    // track of the same name is reported even if this one turns out to be faulty.
    if (!ids.insert(id).second) Fail(Join(path, "id"), "\"" + Printable(id) + "\" is used by an earlier track; track ids must be unique");
    const json& events = Require(track, path, "events");
    const std::string eventsPath = Join(path, "events");
    if (!events.is_array()) Fail(eventsPath, std::string("must be an array of events, not ") + KindOf(events));
    // Together with the check before the track is stored, this makes sure that a returned track
    // has at least one event, which ParseSong relies on.
    if (events.empty()) Fail(eventsPath, "track \"" + Printable(id) + "\" has no events; add events or remove the track");
    std::vector<Event> list;
    list.reserve(events.size());
    for (size_t e = 0; e < events.size(); ++e) {
     problems.Try([&] {
      const std::string ep = Index(eventsPath, e);
      const json& ev = events[e];
      if (!ev.is_object()) Fail(ep, std::string("must be an object {start, end, payload}, not ") + KindOf(ev));
      if (version >= 2) OnlyKnownKeys(ev, ep, {"start", "beat", "time", "end", "endBeat", "endTime", "payload"});
      else OnlyKnownKeys(ev, ep, {"start", "end", "payload"});
      Event event;
      bool present = false;
      // The map is complete here, so beats count from beat 0 at sample 0 and no origin is passed.
      event.startSample = ReadPosition(ev, ep, {"start", "beat", "time"}, version, tempo.SampleRate(), &tempo, present);
      if (!present) Require(ev, ep, "start");
      event.endSample = ReadPosition(ev, ep, {"end", "endBeat", "endTime"}, version, tempo.SampleRate(), &tempo, present);
      // Without any end key the event is a point: it ends on the sample where it starts.
      if (!present) event.endSample = event.startSample;
      if (event.endSample < event.startSample)
        Fail(Join(ep, "end"), "(" + std::to_string(event.endSample) + ") is before the event's start (" +
                                  std::to_string(event.startSample) + "); end must be at or after start");
      if (ev.contains("payload")) {
        const json& p = ev["payload"];
        // The unsigned test has to come first. A number such as 18446744073709551615 would turn
        // into -1 when read as a signed 64-bit value and slip through the two tests after it.
        if (!p.is_number_integer() || (p.is_number_unsigned() && p.get<uint64_t>() > uint64_t{std::numeric_limits<int>::max()}) ||
            p.get<int64_t>() < std::numeric_limits<int>::min() || p.get<int64_t>() > std::numeric_limits<int>::max())
          Fail(Join(ep, "payload"), std::string("must be a whole number (32-bit), not ") + (p.is_number_integer() ? p.dump() : KindOf(p)));
        event.payload = p.get<int>();
        // Kept apart from the value because a written payload of 0 differs from none at all.
        event.hasPayload = true;
      }
      if (!list.empty()) {
        // The last accepted event, not the last one in the chart: while collecting, a refused
        // event is not in the list and does not cause further errors in those after it.
        const Event& prev = list.back();
        if (event.startSample <= prev.startSample)
          Fail(Join(ep, "start"), "(" + std::to_string(event.startSample) + ") is not after the previous event's start (" +
                                      std::to_string(prev.startSample) + "); list events in timeline order, one per sample");
        // A span's end is free for the next event: after one from 1000 to 2000, a start at 2000
        // passes and 1999 is refused.
        if (event.startSample < prev.endSample)
          Fail(Join(ep, "start"), "(" + std::to_string(event.startSample) + ") overlaps the previous event, which lasts until " +
                                      std::to_string(prev.endSample) + "; move it after that or shorten the previous event");
      }
      list.push_back(event);
     });
    }
    // The list can be empty only when every event was refused while collecting. Such a track is
    // left out, as callers take its last event without asking.
    if (!list.empty()) out.emplace_back(std::move(id), std::move(list));
   });
  }
  return out;
}

std::string SyntaxProblem(const engine::JsonTextProblem& syntax, std::string_view text) {
  // An error at the last byte or beyond it points to a cut-off file: in a text of 100 bytes that
  // means byte 99 or later. Adding 1 on the left avoids subtracting from the size of an empty
  // text, which would wrap.
  if (syntax.byte + 1 >= text.size() || syntax.explanation.find("unexpected end of input") != std::string::npos)
    return "JSON syntax error (the file ends early; is it truncated?): " + syntax.explanation;
  return "JSON syntax error: " + syntax.explanation;
}

// The limits a chart must keep (docs/reliability.md), checked before its events are read.
void CheckChartSize(const json& chart) {
  // Missing or wrongly typed tracks pass here on purpose of order: ReadTracks reports them with
  // their exact place.
  const auto tracks = chart.find("tracks");
  if (tracks == chart.end() || !tracks->is_array()) return;
  if (tracks->size() > kMaxChartTracks)
    Fail("tracks", "holds " + std::to_string(tracks->size()) + " tracks, more than the " +
                       std::to_string(kMaxChartTracks) + " a chart may have");
  // The limit applies to the sum over all tracks. A track that is no object, or whose events are
  // no array, adds nothing and gets its own message later.
  size_t events = 0;
  for (const json& track : *tracks)
    if (const auto list = track.is_object() ? track.find("events") : track.end(); list != track.end() && list->is_array())
      events += list->size();
  if (events > kMaxChartEvents)
    Fail("tracks", "hold " + std::to_string(events) + " events in all, more than the " + std::to_string(kMaxChartEvents) +
                       " a chart may have");
}

// The chart's "source", read leniently: a part that is missing or of another type is unknown.
ChartSource SourceIn(const json& chart) {
  ChartSource source;
  const auto s = chart.find("source");
  if (s == chart.end() || !s->is_object()) return source;
  if (s->contains("file") && (*s)["file"].is_string()) source.file = (*s)["file"].get<std::string>();
  if (s->contains("how") && (*s)["how"].is_string()) source.how = (*s)["how"].get<std::string>();
  if (s->contains("size") && (*s)["size"].is_number_integer()) source.size = (*s)["size"].get<long long>();
  if (s->contains("mtime") && (*s)["mtime"].is_number_integer()) source.mtime = (*s)["mtime"].get<long long>();
  // Without a file name there is nothing to compare the stamp with, so the size goes back to -1
  // and Known() returns false, even if the chart gave a size.
  if (source.file.empty()) source.size = -1;
  return source;
}

SongLoadResult Refused(std::string message) {
  SongLoadResult refused;
  // The message is copied here and moved in the next statement; the other way round, the error
  // would be left with a moved-from string.
  refused.error = message;
  refused.problems = {std::move(message)};
  return refused;
}

}  // namespace

// An empty string means the clip is within the limit, which itself is allowed. Minutes are cut,
// not rounded, so 754 seconds are shown as 12.
std::string SongLengthProblem(const engine::AudioClip& clip, const fs::path& audio) {
  if (clip.LengthSeconds() <= kLongestSongSeconds) return {};
  const auto minutes = [](double seconds) { return std::to_string(static_cast<long long>(seconds / 60)); };
  return Printable(audio.string()) + ": " + minutes(clip.LengthSeconds()) + " minutes long, longer than the " +
         minutes(kLongestSongSeconds) + " a song may be; cut it or choose a shorter one";
}

// Checks the reference twice: first as written, for absolute paths and "..", then as resolved on
// disk, where symbolic links can lead elsewhere. Only success sets resolved, and each failure sets
// error.
bool ResolveInsideFolder(const fs::path& songFolder, std::string_view reference, fs::path& resolved, std::string& error) {
  if (reference.empty()) {
    error = "is empty; name the audio file that sits in the song's folder";
    return false;
  }
  fs::path ref{std::string(reference)};
  // A chart keeps a name that is not UTF-8 as Printable text ("caf\xe9.ogg"); the file has the bytes.
  if (const std::string bytes = engine::BytesFromPrintable(reference); bytes != reference) {
    std::error_code missing;
    // The name as written wins if such a file exists. The decoded bytes are taken only when they
    // name an existing file, and a failed lookup counts as not found.
    if (!fs::exists(songFolder / ref, missing) && fs::exists(songFolder / bytes, missing)) ref = bytes;
  }
  // Tests ref after it may have changed to the decoded name, so that form is judged as well. The
  // leading backslash is tested by hand, since not every platform treats it as a root.
  if (ref.is_absolute() || ref.has_root_path() || reference.front() == '/' || reference.front() == '\\') {
    error = "\"" + std::string(reference) + "\" is an absolute path; name a file inside the song's folder instead";
    return false;
  }
  // Any ".." is refused, even one that would stay inside, such as sub/../song.ogg.
  for (const auto& part : ref) {
    if (part == "..") {
      error = "\"" + std::string(reference) + "\" leads out of the song's folder (\"..\"); keep the audio inside the folder";
      return false;
    }
  }
  std::error_code ec;
  // The root must be canonical as well: if the folder is itself reached through a link, its
  // written path would not match the start of the resolved target.
  const fs::path root = fs::canonical(songFolder, ec);
  if (ec) {
    error = "the song's folder " + songFolder.string() + " cannot be resolved: " + ec.message();
    return false;
  }
  // The weak form accepts a target that does not exist, so a mistyped name gets the "is not a
  // file" message further down and not a resolving error.
  const fs::path target = fs::weakly_canonical(root / ref, ec);
  if (ec) {
    error = "\"" + std::string(reference) + "\" cannot be resolved: " + ec.message();
    return false;
  }
  // Component-wise prefix test: "/songs/a" must not accept "/songs/ab/x".
  auto r = root.begin();
  auto t = target.begin();
  for (; r != root.end(); ++r, ++t) {
    // The end test comes first, as the target may have fewer parts than the root and its end must
    // not be dereferenced.
    if (t == target.end() || *r != *t) {
      error = "\"" + std::string(reference) + "\" resolves to " + target.string() +
              ", outside the song's folder (a symbolic link?); keep the audio inside the folder";
      return false;
    }
  }
  // The folder itself passes the prefix test, for example with the reference ".", and is turned
  // away here.
  if (!fs::is_regular_file(target, ec)) {
    error = "\"" + std::string(reference) + "\" is not a file in " + root.string() + "; check the name";
    return false;
  }
  resolved = target;
  return true;
}

SongLoadResult ParseSong(std::string_view text, const fs::path& chartPath, SongLoadOptions options) {
  const std::string file = chartPath.string();
  // Declared outside the try so that the catch can still return it: a refused chart reports what
  // it was made from as far as that was read.
  ChartSource source;
  try {
    // LoadSong applies the same limit while reading, but text can also be passed to this function
    // directly.
    if (text.size() > kMaxChartBytes)
      Fail("(file)", "is " + std::to_string(text.size()) + " bytes, more than the " + std::to_string(kMaxChartBytes) +
                         " a chart may have");
    engine::JsonTextProblem syntax;
    auto parsed = engine::ReadJsonText(text, syntax);
    if (!parsed) Fail(syntax.Position(), SyntaxProblem(syntax, text));
    json chart = std::move(*parsed);
    // Read before the checks that may refuse the chart, so the source also survives an unsupported
    // version or a bad event.
    if (chart.is_object()) source = SourceIn(chart);
    if (chart.is_object()) CheckChartSize(chart);
    if (!chart.is_object()) Fail("(top level)", std::string("must be an object, not ") + KindOf(chart));
    const json& versionValue = Require(chart, "", "version");
    if (!versionValue.is_number_integer()) Fail("version", std::string("must be a whole number, not ") + KindOf(versionValue));
    if (versionValue.is_number_unsigned() ? versionValue.get<uint64_t>() > uint64_t{kSongFormatVersion}
                                          : (versionValue.get<int64_t>() < 1 || versionValue.get<int64_t>() > kSongFormatVersion))
      Fail("version", versionValue.dump() + " is not a version this game reads (it reads 1 to " +
                          std::to_string(kSongFormatVersion) + "); regenerate or convert the chart");
    const int version = versionValue.get<int>();
    // The accepted fields depend on the version: artist in a version 1 chart is an unknown field.
    if (version >= 2)
      OnlyKnownKeys(chart, "", {"format", "version", "title", "artist", "difficulty", "preview", "audio", "sampleRate", "tempo", "tracks",
                                "source"});
    else OnlyKnownKeys(chart, "", {"format", "version", "title", "audio", "sampleRate", "tempo", "tracks"});
    // SourceIn passes over a source of the wrong type; here it makes the chart invalid. Wrong
    // types inside the object remain tolerated.
    if (chart.contains("source") && !chart["source"].is_object())
      Fail("source", std::string("must be an object (what the chart was made from), not ") + KindOf(chart["source"]));
    if (chart.contains("format") && ReadString(chart["format"], "format") != "velmora-song")
      Fail("format", "must be \"velmora-song\" when present");

    // A bare file name has an empty parent path, which could not be resolved as a folder later, so
    // the current folder is named explicitly.
    const fs::path folder = chartPath.parent_path().empty() ? fs::path(".") : chartPath.parent_path();
    // Without a title the folder's name is used: songs/Tune/chart.json gives Tune.
    std::string title = chart.contains("title") ? ReadString(chart["title"], "title") : fs::absolute(folder).filename().string();
    const std::string artist = chart.contains("artist") ? ReadString(chart["artist"], "artist") : std::string();
    const std::string difficulty = chart.contains("difficulty") ? ReadString(chart["difficulty"], "difficulty") : std::string();
    // ReadNumber refuses negative values, so -1 can only mean that the chart gives no preview.
    const double preview = chart.contains("preview") ? ReadNumber(chart["preview"], "preview") : -1;

    const json& rateValue = Require(chart, "", "sampleRate");
    if (!rateValue.is_number_integer() || rateValue.get<int64_t>() < 8000 || rateValue.get<int64_t>() > 192000)
      Fail("sampleRate", "must be a whole number of samples per second between 8000 and 192000, not " + rateValue.dump());
    const int sampleRate = rateValue.get<int>();

    const std::string audioRef = ReadString(Require(chart, "", "audio"), "audio");
    fs::path audioPath;
    std::string problem;
    // Needed even when the audio will not be decoded: a chart whose audio file is absent is
    // refused either way. A given audioFolder replaces the chart's own folder as the boundary.
    if (!ResolveInsideFolder(options.audioFolder.empty() ? folder : options.audioFolder, audioRef, audioPath, problem))
      Fail("audio", problem);

    TempoMap tempo = ReadTempo(chart, sampleRate, version);
    Problems problems(options.allProblems);
    std::vector<EventTrack> tracks = ReadTracks(chart, version, tempo, problems);

    engine::ClipHandle clip;
    if (options.decodeAudio) {
      engine::AudioLoadResult audio = options.streamAudio ? engine::OpenStreamedClip(audioPath) : engine::LoadAudioClip(audioPath);
      // While collecting, a decoding failure is noted next to the problems of the tracks, and the
      // chart is refused further down.
      if (!audio) problems.Try([&] { Fail("audio", audio.error); });
      if (audio && !SongLengthProblem(*audio.clip, audioPath).empty()) Fail("audio", SongLengthProblem(*audio.clip, audioPath));
      clip = audio.clip;
    }
    if (clip) {
      // All positions are sample counts, so the rates must be equal: sample 44100, meant as one
      // second, would come after about 0.92 seconds in audio of 48000 Hz.
      if (clip->Frequency() != sampleRate)
        Fail("sampleRate", std::to_string(sampleRate) + " does not match the audio's rate (" + std::to_string(clip->Frequency()) +
                               " Hz in " + audioPath.filename().string() + "); sample positions would drift");
      for (size_t t = 0; t < tracks.size(); ++t) {
        const auto& events = tracks[t].Events();
        // One look per track is enough: events don't overlap and are in order, so the last one has
        // the latest end. The list is never empty here, as ReadTracks drops empty tracks.
        const Event& last = events.back();
        if (last.endSample > clip->FrameCount())
          problems.Try([&] {
            Fail(Index(Index("tracks", t) + ".events", events.size() - 1) + (last.IsSpan() ? ".end" : ".start"),
                 "(" + std::to_string(last.endSample) + ") is after the end of the audio (" + std::to_string(clip->FrameCount()) +
                     " samples); the event would never play");
          });
      }
    }
    // From here on a chart with any collected problem is refused, which keeps the incomplete
    // tracks from reaching a Song.
    if (!problems.List().empty()) {
      SongLoadResult failed;
      failed.source = source;
      for (const ChartError& e : problems.List()) failed.problems.push_back(Printable(file + ": " + e.where + ": " + e.problem));
      failed.error = failed.problems.front();
      return failed;
    }
    SongLoadResult loaded;
    // The clip is null when decoding was not asked for. Such a song reports a length of 0, and
    // MusicPlayer::Load refuses it.
    loaded.song = std::make_shared<Song>(std::move(title), file, std::move(clip), std::move(tempo), std::move(tracks));
    loaded.audioFile = std::move(audioPath);
    loaded.source = std::move(source);
    loaded.artist = artist;
    loaded.difficulty = difficulty;
    loaded.previewSeconds = preview;
    return loaded;
  } catch (const ChartError& e) {
    // Ids and field names come from the chart: the message stays one line whatever they hold.
    SongLoadResult refused = Refused(Printable(file + ": " + e.where + ": " + e.problem));
    refused.source = std::move(source);
    return refused;
  }
}

SongLoadResult LoadSong(const fs::path& path, SongLoadOptions options) {
  using Outcome = engine::GuardedRead::Outcome;
  std::error_code ec;
  fs::path chartPath = path;
  // If the path cannot be examined, is_directory returns false and the path is taken as the chart
  // file, so the read below reports the problem.
  if (fs::is_directory(path, ec)) chartPath = path / kChartFileName;
  std::string text;
  const engine::GuardedRead read = engine::ReadGuardedFile(chartPath, kMaxChartBytes, text);
  switch (read.outcome) {
    case Outcome::read:
      return ParseSong(text, chartPath, options);
    // These three outcomes share one message, since in each case no ordinary chart file was found
    // at that path.
    case Outcome::missing:
    case Outcome::statusUnknown:
    case Outcome::notRegular:
      return Refused(chartPath.string() + ": cannot open: no such chart file (a song folder holds " + kChartFileName + ")");
    case Outcome::tooLarge:
      return Refused(chartPath.string() + ": is " + std::to_string(read.size) + " bytes, more than the " +
                     std::to_string(kMaxChartBytes) + " a chart may have");
    case Outcome::unreadable:
      // Leaves the switch for the last return, which also gives the function a result for an
      // outcome not listed here.
      break;
  }
  return Refused(chartPath.string() + ": cannot open for reading (check its permissions)");
}

}  // namespace music
