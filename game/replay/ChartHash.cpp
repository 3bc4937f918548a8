/*
 * Runs the chart's numbers through one FNV-1a state in event order, so their order counts as well
 * as their values.
 */
#include "game/replay/ChartHash.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "game/level/KoreoManager.h"

namespace {

class Fnv1a64 {
 public:
  void Add(int64_t value) {
    // Shifting takes the low byte first, which keeps the hash the same whatever the machine's byte
    // order.
    for (int i = 0; i < 8; ++i) {
      hash_ ^= static_cast<uint64_t>(value >> (8 * i)) & 0xffu;
      hash_ *= 0x100000001b3ull;
    }
  }
  uint64_t Value() const { return hash_; }

 private:
  uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace

std::string ChartHash(const KoreoManager& koreo) {
  Fnv1a64 hash;
  if (koreo.koreo) hash.Add(koreo.koreo->SampleRate());
  for (const music::Event& event : koreo.rawEvents) {
    hash.Add(event.startSample);
    hash.Add(event.endSample);
    hash.Add(event.payload);
    // The beat length in thousandths of a sample: the tempo map places the road's objects.
    if (koreo.koreo) hash.Add(std::llround(koreo.koreo->SamplesPerBeat(event.startSample) * 1000));
  }
  char text[32];
  // 8 characters, 16 digits and the terminator make 25 bytes, within the 32.
  std::snprintf(text, sizeof(text), "fnv1a64:%016llx", static_cast<unsigned long long>(hash.Value()));
  return text;
}
