// A small seeded generator (PCG32) whose sequence is the same on every machine and library,
// which the standard distributions do not promise. Every song is generated from its own seed.
#pragma once

#include <cstdint>

namespace songgen {

class Random {
 public:
  explicit Random(uint64_t seed) {
    Next();
    state_ += seed;
    Next();
  }

  uint32_t Next() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
    const uint32_t shifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const uint32_t rot = static_cast<uint32_t>(old >> 59u);
    return (shifted >> rot) | (shifted << ((32u - rot) & 31u));
  }
  // Uniform in [0, 1).
  double Uniform() { return Next() / 4294967296.0; }
  // Uniform in [-1, 1).
  float Bipolar() { return static_cast<float>(Uniform() * 2.0 - 1.0); }
  // Uniform whole number in [lo, hi].
  int Range(int lo, int hi) { return lo + static_cast<int>(Uniform() * (hi - lo + 1)); }
  bool Chance(double p) { return Uniform() < p; }

 private:
  uint64_t state_ = 0x853c49e6748fea9bULL;
};

}  // namespace songgen
