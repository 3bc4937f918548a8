// Everything libsndfile reads for the game (WAV of every depth, FLAC, MP3), behind the container
// check; a damaged container is refused there, which this target covers too.
#include "tests/fuzz/AudioFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::DecodeAsTheGameDoes(data, size, [](const engine::ContainerReport& report) {
    return report.kind != engine::ContainerKind::Ogg || !report.problem.empty();
  });
  return 0;
}
