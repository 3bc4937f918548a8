/*
 * Turns a Replay into one line of JSON and back, and finds how long a given frame lasted. Reading
 * runs from ReadReplayFile, which turns read failures into messages, to ReplayFromJsonText, which
 * checks the format and version first, then the single fields, then the lists. The entry parsers
 * return an empty optional for a bad entry and their callers add its index to the message, while
 * an engine::JsonError is caught at the end. ArrayField reports failure through error alone, so
 * error must be empty when reading starts.
 */
#include "game/replay/Replay.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/storage/FileIo.h"
#include "engine/storage/JsonFields.h"
#include "engine/storage/JsonText.h"

namespace {

constexpr const char* kFormat = "velmora-replay";

// The map hands over its keys sorted and ordered_json keeps that order, so equal maps give equal
// text.
nlohmann::ordered_json IntMap(const std::map<std::string, int>& values) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const auto& [key, value] : values) out[key] = value;
  return out;
}

// An absent field gives an empty map, so prefs and result may be left out of a file. The keys come
// from the raw JSON, while each value is read as an int through JsonFields.
std::map<std::string, int> ReadIntMap(const engine::JsonFields& parent, const nlohmann::json& json, const char* field) {
  std::map<std::string, int> out;
  if (!json.contains(field)) return out;
  const engine::JsonFields fields = parent.Object(field);
  for (const auto& [key, value] : json.at(field).items()) out[key] = fields.Int(key);
  return out;
}

// One input is [frame, held, x, y, keys].
std::optional<ReplayInput> ReadInput(const nlohmann::json& item) {
  if (!item.is_array() || item.size() != 5) return std::nullopt;
  // get<double> throws on anything but a number, so the types are settled before x and y are read.
  for (const auto& part : item)
    if (!part.is_number()) return std::nullopt;
  const auto frame = engine::JsonToInt32(item[0]);
  const auto held = engine::JsonToInt32(item[1]);
  const auto keys = engine::JsonToInt32(item[4]);
  const double x = item[2].get<double>(), y = item[3].get<double>();
  // The keys are a mix of the three ReplayKeys bits: 5 (1 + 4) means Escape and R together, and 8
  // is refused. A held of 2 is refused too, not taken as true.
  if (!frame || *frame < 0 || *frame > Replay::kMaxFrames || !held || (*held != 0 && *held != 1) || !keys ||
      *keys < 0 || *keys > 7)
    return std::nullopt;
  // This bound also keeps the narrowing to float below within range.
  if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e6 || std::fabs(y) > 1e6) return std::nullopt;
  ReplayInput input;
  input.frame = *frame;
  input.held = *held == 1;
  input.x = static_cast<float>(x);
  input.y = static_cast<float>(y);
  input.keys = static_cast<uint8_t>(*keys);
  return input;
}

// One run of frames is [count, seconds]: a frame lasts more than nothing and at most a second.
std::optional<ReplayFrames> ReadFrames(const nlohmann::json& item) {
  if (!item.is_array() || item.size() != 2 || !item[0].is_number() || !item[1].is_number()) return std::nullopt;
  const auto count = engine::JsonToInt32(item[0]);
  const double seconds = item[1].get<double>();
  // One run may have any positive int as its count here; ReplayFromJsonText applies the limit to
  // the sum of the runs.
  if (!count || *count < 1 || !std::isfinite(seconds) || seconds <= 0 || seconds > 1) return std::nullopt;
  return ReplayFrames{*count, seconds};
}

// One heard position is [frame, sample or null].
std::optional<ReplayHeard> ReadHeard(const nlohmann::json& item) {
  if (!item.is_array() || item.size() != 2 || !item[0].is_number()) return std::nullopt;
  const auto frame = engine::JsonToInt32(item[0]);
  if (!frame || *frame < 0 || *frame > Replay::kMaxFrames) return std::nullopt;
  ReplayHeard heard{*frame, std::nullopt};
  // A null is a valid entry with no sample, and it still takes its place in the frame order.
  if (item[1].is_null()) return heard;
  if (!item[1].is_number() || !std::isfinite(item[1].get<double>()) || std::fabs(item[1].get<double>()) > 1e12)
    return std::nullopt;
  heard.sample = item[1].get<double>();
  return heard;
}

const nlohmann::json& ArrayField(const nlohmann::json& json, const char* field, const std::string& name,
                                 std::string& error) {
  // The function returns a reference, so its failure value has to outlive the call. A JSON null
  // has size 0, just like a valid empty array, which is why callers test error and not the size.
  static const nlohmann::json kNone;
  if (!json.contains(field) || !json.at(field).is_array()) {
    error = name + ": field '" + field + "' must be an array";
    return kNone;
  }
  // Checked before ReadInFrameOrder reserves room for this many entries.
  if (json.at(field).size() > Replay::kMaxEntries) {
    error = name + ": field '" + field + "' has " + std::to_string(json.at(field).size()) +
            " entries, over the limit of " + std::to_string(Replay::kMaxEntries);
    return kNone;
  }
  return json.at(field);
}

// Reads a field's entries, each by `parse`, into `out`; every entry must come on a later frame than
// the one before. False with `error` naming the first entry that does not ("input 3 is not ...").
template <class Entry, class Parse>
bool ReadInFrameOrder(const nlohmann::json& json, const char* field, const std::string& name, const std::string& entry,
                      const char* shape, Parse parse, std::vector<Entry>& out, std::string& error) {
  const nlohmann::json& items = ArrayField(json, field, name, error);
  if (!error.empty()) return false;
  out.reserve(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    const std::optional<Entry> read = parse(items[i]);
    // The first entry has nothing to be compared with; after it, equal frames are refused as well.
    // With frames 4, 9, 9 the entry at index 2 fails, because 9 <= 9.
    if (!read || (!out.empty() && read->frame <= out.back().frame)) {
      error = name + ": " + entry + " " + std::to_string(i) + " is not " + shape + " after the one before";
      return false;
    }
    out.push_back(*read);
  }
  return true;
}

}  // namespace

int64_t Replay::FrameCount() const {
  int64_t total = 0;
  for (const ReplayFrames& run : frames) total += run.count;
  return total;
}

// Walks the runs, taking each run's count off the index until the rest falls inside one. With runs
// of 3 and 2 frames, index 4 becomes 1 after the first run, and 1 < 2 picks the second; index 5
// runs off the end and gets the second run's time too. Only a replay without frames gives nothing.
// The cost grows with the number of runs, not of frames.
std::optional<double> Replay::FrameSeconds(int64_t index) const {
  if (frames.empty()) return std::nullopt;
  for (const ReplayFrames& run : frames) {
    if (index < run.count) return run.seconds;
    index -= run.count;
  }
  return frames.back().seconds;
}

std::string ReplayToJson(const Replay& replay) {
  nlohmann::ordered_json out;
  out["format"] = kFormat;
  out["version"] = Replay::kVersion;
  // A braced list made up of pairs that each start with a string becomes a JSON object. The two
  // plain numbers of the screen below become an array instead.
  out["song"] = {{"id", replay.songId}, {"title", replay.title}, {"chartHash", replay.chartHash}};
  out["settings"] = {{"colorSet", replay.colorSet},
                     {"audioOffsetMs", replay.audioOffsetMs},
                     {"visualOffsetMs", replay.visualOffsetMs},
                     {"speed", replay.speed}};
  out["screen"] = {replay.screenWidth, replay.screenHeight};
  // Left out when 0, which is also what the reader keeps when the field is missing.
  if (replay.fixedStepRemainder != 0) out["fixedStepRemainder"] = replay.fixedStepRemainder;
  out["prefs"] = IntMap(replay.prefs);
  out["result"] = IntMap(replay.result);
  nlohmann::ordered_json frames = nlohmann::ordered_json::array();
  for (const ReplayFrames& run : replay.frames) frames.push_back({run.count, run.seconds});
  out["frames"] = std::move(frames);
  nlohmann::ordered_json inputs = nlohmann::ordered_json::array();
  // Widening x and y from float to double is exact, so the cast in ReadInput gives the same floats
  // back.
  for (const ReplayInput& input : replay.inputs)
    inputs.push_back({input.frame, input.held ? 1 : 0, input.x, input.y, input.keys});
  out["inputs"] = std::move(inputs);
  nlohmann::ordered_json heard = nlohmann::ordered_json::array();
  // Wrapping both choices in ordered_json gives them one type; the default-constructed one is
  // null, which ReadHeard takes as no sample.
  for (const ReplayHeard& at : replay.heard)
    heard.push_back({at.frame, at.sample ? nlohmann::ordered_json(*at.sample) : nlohmann::ordered_json()});
  out["heard"] = std::move(heard);
  nlohmann::ordered_json videos = nlohmann::ordered_json::array();
  for (const ReplayVideo& video : replay.videos) videos.push_back({video.frame, video.watchedToEnd ? 1 : 0});
  out["videos"] = std::move(videos);
  // dump without an indent stays on one line. It throws on strings that are not valid UTF-8, so
  // the title, the hash and the map keys must be UTF-8.
  return out.dump() + "\n";
}

std::optional<Replay> ReplayFromJsonText(const std::string& text, const std::string& name, std::string& error) {
  engine::JsonTextProblem problem;
  const auto json = engine::ReadJsonText(text, problem);
  if (!json) {
    error = name + ": not a replay: " + problem.Text();
    return std::nullopt;
  }
  // The order matters: operator[] on a const object needs the key to exist, and get<std::string>
  // needs a string, so contains and is_string come first.
  if (!json->is_object() || !json->contains("format") || !(*json)["format"].is_string() ||
      (*json)["format"].get<std::string>() != kFormat) {
    error = name + ": not a replay (no \"format\": \"" + kFormat + "\")";
    return std::nullopt;
  }
  try {
    const engine::JsonFields top(*json, name);
    // A field newly written by ReplayToJson has to be added to this list as well.
    top.AllowOnly({"format", "version", "song", "settings", "screen", "fixedStepRemainder", "prefs", "result", "frames", "inputs", "heard", "videos"});
    const int version = top.Int("version");
    // Settled before the other fields are read, so a file of another version is refused for its
    // version and not for a field that differs.
    if (version != Replay::kVersion) {
      error = name + ": replay format version " + std::to_string(version) + " is not one this game reads (it reads " +
              std::to_string(Replay::kVersion) + ")";
      return std::nullopt;
    }
    Replay replay;
    const engine::JsonFields song = top.Object("song");
    song.AllowOnly({"id", "title", "chartHash"});
    replay.songId = song.Int("id");
    replay.title = song.String("title");
    replay.chartHash = song.String("chartHash");
    const engine::JsonFields settings = top.Object("settings");
    settings.AllowOnly({"colorSet", "audioOffsetMs", "visualOffsetMs", "speed"});
    replay.colorSet = settings.Int("colorSet");
    replay.audioOffsetMs = settings.Int("audioOffsetMs");
    replay.visualOffsetMs = settings.Int("visualOffsetMs");
    settings.Float("speed");  // a missing or non-number speed is refused here, with the field named
    // Read from the raw JSON to keep the full double. The call above has made sure that the key
    // exists, as the const operator[] requires.
    replay.speed = (*json)["settings"]["speed"].get<double>();
    const std::vector<float> screen = top.Floats("screen", 2);
    // The screen tests are written as a negated "in range", so a NaN, which fails each comparison,
    // is refused too.
    if (replay.songId < 0 || replay.colorSet < 0 || !std::isfinite(replay.speed) || replay.speed <= 0 ||
        !(screen[0] > 0 && screen[0] < 1e5) || !(screen[1] > 0 && screen[1] < 1e5)) {
      error = name + ": the song, settings or screen of the replay are out of range";
      return std::nullopt;
    }
    replay.screenWidth = screen[0];
    replay.screenHeight = screen[1];
    if (top.Has("fixedStepRemainder")) {
      top.Float("fixedStepRemainder");  // a number, or refused naming the field
      replay.fixedStepRemainder = (*json)["fixedStepRemainder"].get<double>();
      // Less than one fixed step (0.02 s by default; a second is far beyond any step).
      if (!std::isfinite(replay.fixedStepRemainder) || replay.fixedStepRemainder < 0 || replay.fixedStepRemainder >= 1) {
        error = name + ": the replay's fixedStepRemainder is out of range (0 to 1 s)";
        return std::nullopt;
      }
    }
    replay.prefs = ReadIntMap(top, *json, "prefs");
    replay.result = ReadIntMap(top, *json, "result");
    const nlohmann::json& frames = ArrayField(*json, "frames", name, error);
    if (!error.empty()) return std::nullopt;
    int64_t total = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
      const auto run = ReadFrames(frames[i]);
      // The sum grows only when the entry was valid, and reading stops at the first excess, so
      // total cannot overflow. Runs of 800000 and 70000 make 870000, over the limit of 864000, and
      // entry 1 is named.
      if (!run || (total += run->count) > Replay::kMaxFrames) {
        error = name + ": frames entry " + std::to_string(i) + " is not [count >= 1, seconds in (0, 1]]" +
                (run ? " or the frames add up past " + std::to_string(Replay::kMaxFrames) : "");
        return std::nullopt;
      }
      replay.frames.push_back(*run);
    }
    // The heard entries are read only if the inputs passed, so error keeps the first problem
    // found.
    if (!ReadInFrameOrder(*json, "inputs", name, "input", "[frame, held 0/1, x, y, keys 0-7]", ReadInput, replay.inputs, error) ||
        !ReadInFrameOrder(*json, "heard", name, "heard entry", "[frame, sample or null]", ReadHeard, replay.heard, error))
      return std::nullopt;
    const nlohmann::json& videos = ArrayField(*json, "videos", name, error);
    if (!error.empty()) return std::nullopt;
    for (size_t i = 0; i < videos.size(); ++i) {
      const auto& item = videos[i];
      const bool pair = item.is_array() && item.size() == 2;
      // -1 stands for "not a whole number": both are checked against their ranges below.
      const int frame = pair ? engine::JsonToInt32(item[0]).value_or(-1) : -1;
      const int watched = pair ? engine::JsonToInt32(item[1]).value_or(-1) : -1;
      // Unlike inputs and heard entries, two videos may share a frame: only a step backwards is
      // refused.
      if (frame < 0 || frame > Replay::kMaxFrames || (watched != 0 && watched != 1) ||
          (!replay.videos.empty() && frame < replay.videos.back().frame)) {
        error = name + ": videos entry " + std::to_string(i) + " is not [frame, watched 0/1] in order";
        return std::nullopt;
      }
      replay.videos.push_back({frame, watched == 1});
    }
    return replay;
  } catch (const engine::JsonError& e) {
    error = e.what();  // names the file and the field
    return std::nullopt;
  }
}

std::optional<Replay> ReadReplayFile(const std::filesystem::path& file, std::string& error) {
  std::string text;
  // The size limit goes into the read itself, so an oversized file is reported here and its text
  // is not parsed.
  const engine::GuardedRead read = engine::ReadGuardedFile(file, Replay::kMaxFileBytes, text);
  const std::string name = file.string();
  switch (read.outcome) {
    case engine::GuardedRead::Outcome::read:
      return ReplayFromJsonText(text, name, error);
    case engine::GuardedRead::Outcome::missing:
      error = name + ": no such replay file";
      break;
    case engine::GuardedRead::Outcome::tooLarge:
      error = name + ": " + std::to_string(read.size) + " bytes, over the replay limit of " +
              std::to_string(Replay::kMaxFileBytes);
      break;
    case engine::GuardedRead::Outcome::notRegular:
      error = name + ": not a regular file";
      break;
    default:
      error = name + ": cannot be read (" + read.reason + ")";
      break;
  }
  return std::nullopt;
}
