/*
 * Builds the chart's JSON text by hand to control its line breaks, while nlohmann::json quotes and
 * escapes the values put into it. ChartJson writes the single fields first, then the tempo list,
 * then the tracks, for which EventsJson supplies the event lines. StampOf stands apart: it reads
 * the size and time that a caller can store in the chart's source.
 */
#include "music/ChartWriter.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Printable.h"
#include "music/SongLoader.h"

namespace music {

namespace {

std::string EventsJson(const std::vector<Event>& events) {
  std::string out = "[\n";
  for (size_t i = 0; i < events.size(); ++i) {
    const auto& e = events[i];
    nlohmann::ordered_json j;
    j["start"] = e.startSample;
    j["end"] = e.endSample;
    // A payload of 0 that was set is written and an unset one is left out, so the loader can tell
    // the two apart.
    if (e.hasPayload) j["payload"] = e.payload;
    out += "        " + j.dump() + (i + 1 < events.size() ? ",\n" : "\n");
  }
  return out + "      ]";
}

}  // namespace

std::string ChartJson(const ChartText& chart) {
  std::string out = "{\n";
  out += "  \"format\": \"velmora-song\",\n";
  out += "  \"version\": " + std::to_string(kSongFormatVersion) + ",\n";
  // Titles and file names are bytes from outside: as Printable text they are valid UTF-8, so the
  // writer cannot throw; the loader turns the audio's name back into its bytes.
  out += "  \"title\": " + nlohmann::json(engine::Printable(chart.title)).dump() + ",\n";
  // Each optional field brings its own trailing comma. That stays valid JSON because audio,
  // sampleRate, tempo and tracks are written after them in every case.
  if (!chart.artist.empty()) out += "  \"artist\": " + nlohmann::json(engine::Printable(chart.artist)).dump() + ",\n";
  if (!chart.difficulty.empty()) out += "  \"difficulty\": " + nlohmann::json(engine::Printable(chart.difficulty)).dump() + ",\n";
  if (chart.previewSeconds >= 0) out += "  \"preview\": " + nlohmann::json(chart.previewSeconds).dump() + ",\n";
  out += "  \"audio\": " + nlohmann::json(engine::Printable(chart.audioFile)).dump() + ",\n";
  out += "  \"sampleRate\": " + std::to_string(chart.sampleRate) + ",\n";
  if (chart.source.Known()) {
    nlohmann::ordered_json s;
    s["file"] = engine::Printable(chart.source.file);
    s["size"] = chart.source.size;
    s["mtime"] = chart.source.mtime;
    s["how"] = engine::Printable(chart.source.how);
    out += "  \"source\": " + s.dump() + ",\n";
  }
  out += "  \"tempo\": [";
  for (size_t i = 0; i < chart.tempo.size(); ++i) {
    nlohmann::ordered_json t;
    t["start"] = chart.tempo[i].startSample;
    t["bpm"] = chart.tempo[i].bpm;
    out += (i ? ", " : "") + t.dump();
  }
  out += "],\n  \"tracks\": [\n";
  for (size_t i = 0; i < chart.tracks.size(); ++i) {
    out += "    {\n      \"id\": " + nlohmann::json(engine::Printable(chart.tracks[i].Id())).dump() + ",\n      \"events\": " +
           EventsJson(chart.tracks[i].Events()) + "\n    }" + (i + 1 < chart.tracks.size() ? ",\n" : "\n");
  }
  out += "  ]\n}\n";
  return out;
}

bool StampOf(const std::filesystem::path& file, long long& size, long long& mtime) {
  // stat's seconds since 1970: the file clock's own epoch differs between library versions.
  struct stat st {};
  // stat follows symbolic links, and S_ISREG turns away folders and devices. On failure size and
  // mtime keep the caller's values.
  if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  size = static_cast<long long>(st.st_size);
  mtime = static_cast<long long>(st.st_mtime);
  return true;
}

}  // namespace music
