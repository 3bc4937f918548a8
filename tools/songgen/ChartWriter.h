// Writes a chart in the song format (docs/song-format.md).
#pragma once

#include <filesystem>
#include <string>

#include "tools/songgen/Charter.h"

namespace songgen {

std::string ChartJson(const std::string& title, const std::string& audioFile, int sampleRate, double bpm, const Chart& chart);
bool WriteTextFile(const std::filesystem::path& path, const std::string& text, std::string& error);

}  // namespace songgen
