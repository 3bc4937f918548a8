// Frame cost of the real level scene while a song plays, for a short and for a long song. Only the
// road parent moves and only the active chips are visited, so both figures should be about equal:
// the level's per-frame cost must not grow with the song's length.
//
// The songs are written to a scratch folder (a chart with chips every quarter beat and silent
// audio) that the catalogue entry of song 0 is pointed at; the developer switch "Immortal" lets
// the catcher take every chip and spin zone without input.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/BenchArgs.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Resources.h"
#include "game/level/KoreoManager.h"
#include "game/progress/ProgressStore.h"
#include "game/progress/Settings.h"
#include "game/scenes/LevelScene.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRate = 8000;
constexpr int kSamplesPerQuarterBeat = kRate * 60 / 120 / 4;  // 120 bpm

struct Options {
  int shortChips = 1000;
  int longChips = 8000;
  int frames = 1800;
};

constexpr const char* kDescription =
    "Mean frame time of the level scene (layout, road, catcher, HUD, physics) while a song plays,\n"
    "for a short and a long song.";


void WriteSilentWav(const fs::path& file, int frames) {
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const uint32_t bytes = static_cast<uint32_t>(frames) * 2;
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  const std::vector<char> silence(bytes, 0);
  out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

// Song 0 of the catalogue, pointed at a chart of `chips` chips (alternating colours, a quarter
// beat apart, from two seconds in) in `root`.
void WriteSong(const fs::path& root, int chips) {
  fs::create_directories(root / "Tracks");
  fs::create_directories(root / "Songs/bench");
  std::ofstream(root / "Tracks/first-light.json") << R"({"ID": 0, "Title": "Bench", "Preview": "Previews/p.png",
      "AudioClip": "Songs/bench/music.wav", "Cost": 0})";
  std::string events;
  const int first = 2 * kRate;
  for (int i = 0; i < chips; ++i) {
    if (i) events.append(",");
    events.append("{\"start\": ").append(std::to_string(first + i * kSamplesPerQuarterBeat));
    events.append(", \"payload\": ").append(std::to_string(i % 2)).append("}");
  }
  std::ofstream(root / "Songs/bench/chart.json")
      << R"({"format": "velmora-song", "version": 1, "title": "Bench", "audio": "music.wav", "sampleRate": )" << kRate
      << R"(, "tempo": [{"start": 0, "bpm": 120}], "tracks": [{"id": "Chips", "events": [)" << events
      << R"(]}]})";
  WriteSilentWav(root / "Songs/bench/music.wav", first + chips * kSamplesPerQuarterBeat + 2 * kRate);
}

struct Result {
  double buildMillis = 0;
  double frameMicros = 0;
  size_t objects = 0;
  size_t chipsTaken = 0;
};

Result Run(int chips, const Options& options) {
  const fs::path root = fs::temp_directory_path() / ("velmora-bench-level-" + std::to_string(::getpid()));
  fs::remove_all(root);
  WriteSong(root / "assets", chips);
  Result result;
  {
    engine::Preferences prefs(root / "prefs.json");
    engine::Resources resources({root / "assets", VELMORA_SOURCE_ASSETS_DIR, VELMORA_GENERATED_ASSETS_DIR});
    Orvane::Velmora::ProgressStore::Bind(prefs, resources, "Velmora");
    prefs.SetInt("First", 1);
    prefs.SetInt("Immortal", 1);
    Orvane::Velmora::Settings::SetTargetTrackID(0);
    engine::LogCapture quiet;
    engine::World world;
    world.SetPreferences(&prefs);
    world.SetResources(&resources);
    world.RegisterScene(kLevelSceneIndex, BuildLevelScene);
    const double dt = 1.0 / 60.0;
    auto frame = [&] {
      world.Service<engine::AudioMixer>().AdvanceSeconds(dt);
      world.Frame(dt);
    };
    const auto buildStart = Clock::now();
    world.LoadScene(kLevelSceneIndex);
    frame();
    result.buildMillis = std::chrono::duration<double, std::milli>(Clock::now() - buildStart).count();
    if (!KoreoManager::instance || quiet.Count(engine::LogChannel::Error) > 0) {
      for (const auto& text : quiet.Texts(engine::LogChannel::Error)) std::fprintf(stderr, "%s\n", text.c_str());
      std::fprintf(stderr, "bench_level_frames: the level scene did not build cleanly (errors above)\n");
      std::exit(1);
    }
    KoreoManager& koreo = *KoreoManager::instance;
    result.objects = koreo.allObjectsOnRoad.size();
    world.input().SetPointer(true, {540, 700});
    frame();
    world.input().SetPointer(false, {540, 700});
    for (int i = 0; i < 150; ++i) frame();  // the count-in: the music starts after it
    const auto start = Clock::now();
    for (int i = 0; i < options.frames; ++i) frame();
    result.frameMicros = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / options.frames;
    result.chipsTaken = result.objects - koreo.allObjectsOnRoad.size();
    Orvane::Velmora::ProgressStore::Unbind();
  }
  fs::remove_all(root);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  engine::cli::CommandLine cli("bench_level_frames", kDescription);
  bench::AddCount(cli.App(), "--short", options.shortChips, 1'000'000, "chips of the short song");
  bench::AddCount(cli.App(), "--long", options.longChips, 1'000'000, "chips of the long song");
  bench::AddCount(cli.App(), "--frames", options.frames, 1'000'000, "frames measured once the music plays (30 s at 60 fps)");
  if (auto stop = cli.Parse(argc, argv)) return *stop;
  std::printf("%-10s %10s %12s %14s %12s\n", "chips", "objects", "build ms", "frame us", "taken");
  for (int chips : {options.shortChips, options.longChips}) {
    const Result r = Run(chips, options);
    std::printf("%-10d %10zu %12.1f %14.2f %12zu\n", chips, r.objects, r.buildMillis, r.frameMicros, r.chipsTaken);
  }
  return 0;
}
