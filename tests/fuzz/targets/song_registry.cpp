// The player's song registry (user-songs.json) as a start reads it: any bytes, then the songs
// placed by it, written and read again. A damaged file is one line and kept aside; whatever was
// read is written in a form that reads back the same.
#include <cstdint>
#include <cstdlib>

#include "game/songs/SongRegistry.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (fuzz::CheckLogMessages(), true);
  (void)ready;
  using namespace Orvane::Velmora;
  const auto file = SongRegistry::FileIn(fuzz::Scratch());
  fuzz::WriteFile(file, data, size);
  std::string problem;
  const SongRegistry read = SongRegistry::Read(file, problem);
  if (!problem.empty()) fuzz::ExpectOneLine(problem);
  const std::vector<FoundSong> found = {{"X", fuzz::Scratch() / "x"}, {"Caf\xe9", fuzz::Scratch() / "caf\xe9"}};
  const SongPlacement placement = PlaceSongs(read, found, {"A", "B"});
  std::string error;
  if (!placement.registry.Write(file, error)) {
    fuzz::ExpectOneLine(error);
  } else {
    std::string again;
    const SongRegistry back = SongRegistry::Read(file, again);
    // What the game writes, it reads: no damage, and the same songs in the same places.
    if (!again.empty() || PlaceSongs(back, found, {"A", "B"}).ids != placement.ids) std::abort();
  }
  fuzz::ResetScratch();
  return 0;
}
