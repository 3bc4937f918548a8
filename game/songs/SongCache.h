// Where the game keeps the charts it makes for the player's songs: <data folder>/SongCache/<key>/,
// the key made from what the chart came from (the imported chart and its audio, or the audio
// alone) and how it was made. The song's own folder is never written to; a changed source file
// has another key, so its chart is made again, and a copy of the same song shares its chart.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Orvane::Velmora {

inline constexpr const char* kSongCacheFolder = "SongCache";

// The cache folder for a chart made `how` from `sources`. The key takes each file's name, size,
// modification time and a few blocks of its bytes (first, middle, last): a cost that does not
// grow with the file. Empty, with `error` naming the file, when a source cannot be read.
std::filesystem::path MadeChartFolder(const std::filesystem::path& dataFolder, const std::string& how,
                                      const std::vector<std::filesystem::path>& sources, std::string& error);

}  // namespace Orvane::Velmora
