// Ogg Opus through libopusfile, behind the container check.
#include "tests/fuzz/AudioFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::DecodeAsTheGameDoes(data, size, [](const engine::ContainerReport& report) {
    return report.kind == engine::ContainerKind::Ogg && report.codec == engine::ContainerCodec::Opus;
  });
  return 0;
}
