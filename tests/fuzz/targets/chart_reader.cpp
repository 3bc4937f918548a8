// The chart reader over any bytes: a song folder whose audio file exists, read without decoding.
#include <cstdint>
#include <string_view>

#include "music/SongLoader.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path chart = [] {
    fuzz::CheckLogMessages();
    const auto folder = fuzz::Scratch() / "song";
    std::filesystem::create_directories(folder);
    for (const char* audio : {"music.ogg", "music.wav", "song.ogg"}) fuzz::WriteFile(folder / audio, nullptr, 0);
    return folder / music::kChartFileName;
  }();
  music::SongLoadOptions options;
  options.decodeAudio = false;
  const auto result = music::ParseSong(std::string_view(reinterpret_cast<const char*>(data), size), chart, options);
  if (!result) fuzz::ExpectOneLine(result.error);
  return 0;
}
