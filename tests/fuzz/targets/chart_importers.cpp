// The readers of other games' charts (.osu, .sm/.ssc, .chart, .mid), each given the same bytes at
// every difficulty, and the road built from what one of them reads.
#include <cstdint>
#include <span>
#include <string_view>

#include "music/import/Readers.h"
#include "music/import/RoadBuilder.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using music::import::Difficulty;
using music::import::ReadResult;

void Check(const ReadResult& read) {
  if (!read.ok) {
    fuzz::ExpectOneLine(read.error);
    return;
  }
  const auto road = music::import::BuildRoad(read.chart, 44100, 44100 * 600, {});
  if (!road.ok) fuzz::ExpectOneLine(road.error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (fuzz::CheckLogMessages(), true);
  (void)ready;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Check(music::import::ReadOsu(text, "Songs/fuzz/song.osu"));
  for (const Difficulty difficulty : {Difficulty::easy, Difficulty::normal, Difficulty::hard}) {
    Check(music::import::ReadStepMania(text, "Songs/fuzz/song.sm", difficulty));
    Check(music::import::ReadGuitarChart(text, "Songs/fuzz/notes.chart", difficulty));
  }
  Check(music::import::ReadMidi(std::span<const uint8_t>(data, size), "Songs/fuzz/song.mid", ""));
  return 0;
}
