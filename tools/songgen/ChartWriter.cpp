/*
 * Fills the shared music::ChartText from a generated chart, turns it into JSON, and writes text
 * files atomically.
 */
#include "tools/songgen/ChartWriter.h"

#include "engine/storage/FileIo.h"
#include "music/ChartWriter.h"

namespace songgen {

std::string ChartJson(const std::string& title, const std::string& audioFile, int sampleRate, double bpm, const Chart& chart) {
  music::ChartText text;
  text.title = title;
  text.audioFile = audioFile;
  text.sampleRate = sampleRate;
  // A single tempo entry at 0: the song keeps one BPM throughout.
  text.tempo = {{0, bpm}};
  // Both track names are the defaults in RoadRules.
  text.tracks.emplace_back("Chips", chart.road);
  text.tracks.emplace_back("SpecialEffect", chart.effects);
  return music::ChartJson(text);
}

bool WriteTextFile(const std::filesystem::path& path, const std::string& text, std::string& error) {
  return engine::WriteFileAtomically(path, text, error, engine::NewFileAccess::likeAnyNewFile);
}

}  // namespace songgen
