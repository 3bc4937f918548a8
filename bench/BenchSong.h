// Synthetic songs for the benchmarks: a chart of a given number of road objects in the mix real
// charts have (chips, road lines, scenery, spin zones) and silent audio of the right length, in a
// scratch asset folder whose catalogue entry for song 0 points at it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "music/SongLoader.h"

namespace bench {

// How the road objects are spread.
enum class Mix {
  // Dense: per cycle 16 chips half a beat apart (at 180 bpm the road's maximum of 6 a second), a
  // road line, a piece of scenery and a 3 s spin zone: about 2.8 objects a second, a spin zone
  // every 7 s, far more than any demo song (the hard case for physics and drawing).
  Dense,
  // Like the demo songs (about 1.5 objects a second, 96 % chips): per cycle 100 chips a beat
  // apart at 112 bpm with two road lines and a piece of scenery among them, then an 8 s spin zone.
  DemoLike,
};

struct SongShape {
  int sampleRate = 8000;
  int channels = 1;
  Mix mix = Mix::Dense;
};

// Writes a RIFF WAVE of `frames` frames of 16-bit silence, a block at a time.
inline void WriteSilentWav(const std::filesystem::path& file, int64_t frames, int rate, int channels) {
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const uint64_t bytes = static_cast<uint64_t>(frames) * 2 * static_cast<uint64_t>(channels);
  out.write("RIFF", 4);
  u32(static_cast<uint32_t>(36 + bytes));
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(static_cast<uint16_t>(channels));
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate * 2 * channels));
  u16(static_cast<uint16_t>(2 * channels));
  u16(16);
  out.write("data", 4);
  u32(static_cast<uint32_t>(bytes));
  const std::vector<char> block(1 << 20, 0);
  for (uint64_t left = bytes; left > 0;) {
    const uint64_t n = left < block.size() ? left : block.size();
    out.write(block.data(), static_cast<std::streamsize>(n));
    left -= n;
  }
}

struct WrittenSong {
  int events = 0;
  double seconds = 0;
};

// Song 0 of the catalogue under `root`, with `objects` road objects from two seconds in, spread
// as `shape.mix` says while keeping the road's rules (free beats around lines, scenery and zones).
// With `minSeconds` the cycles repeat until the song lasts that long (and `objects` is ignored).
inline WrittenSong WriteSong(const std::filesystem::path& root, int objects, SongShape shape = {},
                             double minSeconds = 0) {
  namespace fs = std::filesystem;
  fs::create_directories(root / "Tracks");
  fs::create_directories(root / "Songs/bench");
  std::ofstream(root / "Tracks/first-light.json") << R"({"ID": 0, "Title": "Bench", "Preview": "Previews/p.png",
      "AudioClip": "Songs/bench/music.wav", "Cost": 0})";
  const bool dense = shape.mix == Mix::Dense;
  const int bpm = dense ? 180 : 112;
  const int64_t beat = static_cast<int64_t>(shape.sampleRate) * 60 / bpm;
  const int64_t half = beat / 2;
  const int64_t spin = static_cast<int64_t>(shape.sampleRate) * (dense ? 3 : 8) + 1;
  std::string events;
  int count = 0;
  int64_t at = 2 * static_cast<int64_t>(shape.sampleRate);
  auto add = [&](int64_t start, int64_t end, int payload) {
    if (count++) events.append(",");
    events.append("{\"start\": ").append(std::to_string(start));
    if (end != start) events.append(", \"end\": ").append(std::to_string(end));
    events.append(", \"payload\": ").append(std::to_string(payload)).append("}");
  };
  auto more = [&] { return minSeconds > 0 ? at < minSeconds * shape.sampleRate : count < objects; };
  auto chips = [&](int n, int64_t gap) {
    for (int i = 0; i < n && more(); ++i, at += gap) add(at, at, i / 2 % 2);
  };
  auto free = [&](int payload) {  // a road line or scenery with half a beat free on each side
    at += half;
    if (more()) add(at, at, payload);
    at += beat;
  };
  for (int cycle = 0; more(); ++cycle) {
    if (dense) {
      chips(16, half);
      free(2);
      free(3);
    } else {
      chips(40, beat);
      free(2);
      chips(20, beat);
      free(3);
      chips(40, beat);
      free(2);
    }
    if (more()) add(at, at + spin, cycle % 2 == 0 ? 10 : 11);
    at += spin + beat;
  }
  // The special effect's one event would take a chart of the most road objects a chart may hold
  // over the limit: that song goes without its track (the level plays on without the effect).
  const bool effect = static_cast<size_t>(count) < music::kMaxChartEvents;
  std::ofstream(root / "Songs/bench/chart.json")
      << R"({"format": "velmora-song", "version": 1, "title": "Bench", "audio": "music.wav", "sampleRate": )"
      << shape.sampleRate << R"(, "tempo": [{"start": 0, "bpm": )" << bpm
      << R"(}], "tracks": [{"id": "Chips", "events": [)" << events
      << "]}" << (effect ? R"(, {"id": "SpecialEffect", "events": [{"start": 0}]})" : "") << "]}";
  const int64_t frames = at + 2 * static_cast<int64_t>(shape.sampleRate);
  WriteSilentWav(root / "Songs/bench/music.wav", frames, shape.sampleRate, shape.channels);
  return {count, static_cast<double>(frames) / shape.sampleRate};
}

}  // namespace bench
