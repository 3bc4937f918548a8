// The time the chart importers take, against the size of what they read: the input repeated to
// 4 MiB (for MIDI, as the events of one track) is given to each reader, and one that takes more
// than a second of processor time per MiB is a finding. A reader whose cost grows faster than its
// input (a search from every tag to the file's end) shows here, where small inputs hide it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <span>
#include <string>

#include "music/import/Readers.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using music::import::Difficulty;

constexpr size_t kSize = 4u << 20;
constexpr double kSecondsPerMiB = 1.0;

std::string Repeated(std::string_view unit, size_t size) {
  std::string out;
  out.reserve(size + unit.size());
  while (out.size() < size) out += unit;
  return out;
}

template <class Read>
void Timed(const char* reader, Read read) {
  const std::clock_t start = std::clock();
  const music::import::ReadResult result = read();
  const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  if (!result.ok) fuzz::ExpectOneLine(result.error);
  const double limit = kSecondsPerMiB * static_cast<double>(kSize >> 20);
  if (seconds > limit) {
    std::fprintf(stderr, "%s took %.2f s of processor time for %zu MiB, over %.1f s\n", reader, seconds, kSize >> 20, limit);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (fuzz::CheckLogMessages(), true);
  (void)ready;
  if (size == 0) return 0;
  const std::string text = Repeated(std::string_view(reinterpret_cast<const char*>(data), size), kSize);
  Timed(".osu", [&] { return music::import::ReadOsu(text, "song.osu"); });
  Timed(".sm", [&] { return music::import::ReadStepMania(text, "song.sm", Difficulty::hard); });
  Timed(".chart", [&] { return music::import::ReadGuitarChart(text, "notes.chart", Difficulty::hard); });
  // One format-0 file whose single track holds the input's events, over and over.
  std::string midi = std::string("MThd\0\0\0\6\0\0\0\1\1\xe0", 14) + "MTrk";
  for (const int shift : {24, 16, 8, 0}) midi += static_cast<char>((text.size() >> shift) & 0xff);
  midi += text;
  const auto* bytes = reinterpret_cast<const uint8_t*>(midi.data());
  Timed(".mid", [&] { return music::import::ReadMidi(std::span<const uint8_t>(bytes, midi.size()), "song.mid", ""); });
  return 0;
}
