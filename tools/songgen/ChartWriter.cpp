/*
 * Turns a Chart into the text of a song file and writes text to disk. ChartJson assembles the
 * outer layout by hand so that line breaks and indentation stay fixed, and leaves the quoting of
 * strings and the formatting of events to the JSON library. The two steps are separate:
 * WriteTextFile knows nothing of charts and puts down whatever text it gets.
 */
#include "tools/songgen/ChartWriter.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "music/SongLoader.h"

namespace songgen {

namespace {

// One event per line keeps the chart readable and its diffs small.
std::string EventsJson(const std::vector<music::Event>& events) {
  std::string out = "[\n";
  for (size_t i = 0; i < events.size(); ++i) {
    const auto& e = events[i];
    // The ordered type keeps keys as inserted; the plain json type would sort them and put "end"
    // before "start".
    nlohmann::ordered_json j;
    j["start"] = e.startSample;
    j["end"] = e.endSample;
    // An event without a payload gets no key at all, which differs from payload 0, a real value on
    // the road.
    if (e.hasPayload) j["payload"] = e.payload;
    out += "        " + j.dump() + (i + 1 < events.size() ? ",\n" : "\n");
  }
  return out + "      ]";
}

}  // namespace

std::string ChartJson(const std::string& title, const std::string& audioFile, int sampleRate, double bpm, const Chart& chart) {
  std::string out = "{\n";
  out += "  \"format\": \"velmora-song\",\n";
  out += "  \"version\": " + std::to_string(music::kSongFormatVersion) + ",\n";
  // Going through the library adds the quotes and escapes, so a title with a quote or backslash
  // still gives valid JSON.
  out += "  \"title\": " + nlohmann::json(title).dump() + ",\n";
  out += "  \"audio\": " + nlohmann::json(audioFile).dump() + ",\n";
  out += "  \"sampleRate\": " + std::to_string(sampleRate) + ",\n";
  out += "  \"tempo\": [{\"start\": 0, \"bpm\": " + nlohmann::json(bpm).dump() + "}],\n";
  out += "  \"tracks\": [\n";
  out += "    {\n      \"id\": \"Chips\",\n      \"events\": " + EventsJson(chart.road) + "\n    },\n";
  out += "    {\n      \"id\": \"SpecialEffect\",\n      \"events\": " + EventsJson(chart.effects) + "\n    }\n";
  out += "  ]\n}\n";
  return out;
}

bool WriteTextFile(const std::filesystem::path& path, const std::string& text, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Flushing before the test brings out errors that would otherwise stay hidden in the buffer
  // until the stream closes. A file that could not be opened ends up in the same branch.
  out.flush();
  if (!out) {
    error = path.string() + ": write failed";
    return false;
  }
  return true;
}

}  // namespace songgen
