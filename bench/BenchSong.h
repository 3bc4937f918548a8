// Synthetic songs for the benchmarks: a chart of a given number of road objects in the mix real
// charts have (chips, road lines, scenery, spin zones) and silent audio of the right length, in a
// scratch asset folder whose catalogue entry for song 0 points at it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

// 180 bpm: a chip every half beat is the road's maximum of 6 a second.
struct SongShape {
  int sampleRate = 8000;
  int channels = 1;
  int bpm = 180;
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

// Song 0 of the catalogue under `root`, with `objects` road objects from two seconds in: in every
// cycle 16 chips of alternating colour half a beat apart, a road line and a piece of scenery with
// half a beat free around each, and a spin zone of 3 s followed by a free beat (the road's rules).
// With `minSeconds` the cycles repeat until the song lasts that long (and `objects` is ignored).
inline WrittenSong WriteSong(const std::filesystem::path& root, int objects, SongShape shape = {},
                             double minSeconds = 0) {
  namespace fs = std::filesystem;
  fs::create_directories(root / "Tracks");
  fs::create_directories(root / "Songs/bench");
  std::ofstream(root / "Tracks/first-light.json") << R"({"ID": 0, "Title": "Bench", "Preview": "Previews/p.png",
      "AudioClip": "Songs/bench/music.wav", "Cost": 0})";
  const int64_t beat = static_cast<int64_t>(shape.sampleRate) * 60 / shape.bpm;
  const int64_t half = beat / 2;
  const int64_t spin = static_cast<int64_t>(shape.sampleRate) * 3 + 1;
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
  for (int cycle = 0; more(); ++cycle) {
    for (int i = 0; i < 16 && more(); ++i, at += half) add(at, at, i % 2);
    at += half;
    if (more()) add(at, at, 2);
    at += beat;
    if (more()) add(at, at, 3);
    at += beat;
    if (more()) add(at, at + spin, cycle % 2 == 0 ? 10 : 11);
    at += spin + beat;
  }
  std::ofstream(root / "Songs/bench/chart.json")
      << R"({"format": "velmora-song", "version": 1, "title": "Bench", "audio": "music.wav", "sampleRate": )"
      << shape.sampleRate << R"(, "tempo": [{"start": 0, "bpm": )" << shape.bpm
      << R"(}], "tracks": [{"id": "Chips", "events": [)" << events
      << R"(]}, {"id": "SpecialEffect", "events": [{"start": 0}]}]})";
  const int64_t frames = at + 2 * static_cast<int64_t>(shape.sampleRate);
  WriteSilentWav(root / "Songs/bench/music.wav", frames, shape.sampleRate, shape.channels);
  return {count, static_cast<double>(frames) / shape.sampleRate};
}

}  // namespace bench
