// Peak memory and start-up of a streamed song against its length: writes a FLAC song of
// --minutes M (default 2) to the temporary folder, opens it as the game does, plays 20 s through
// the mixer (decoding and mixing), seeks near the end and plays 10 s more. Prints one line with the
// open time, the render speed and the process's peak resident memory; run it for 2 and 60 minutes
// and compare (each run is its own process, so the peaks do not mix).
#include <sndfile.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchArgs.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace {

constexpr int kRate = 44100;

bool WriteSong(const std::filesystem::path& path, int minutes) {
  SF_INFO info{};
  info.channels = 2;
  info.samplerate = kRate;
  info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) return false;
  std::vector<float> block(static_cast<size_t>(kRate) * 2);
  bool ok = true;
  for (int second = 0; second < minutes * 60 && ok; ++second) {
    for (int i = 0; i < kRate; ++i) {
      const double t = second + static_cast<double>(i) / kRate;
      block[2 * static_cast<size_t>(i)] = 0.3f * static_cast<float>(std::sin(2 * M_PI * (220 + second % 7 * 55) * t));
      block[2 * static_cast<size_t>(i) + 1] = 0.2f * static_cast<float>(std::sin(2 * M_PI * 330 * t));
    }
    ok = sf_writef_float(file, block.data(), kRate) == kRate;
  }
  return sf_close(file) == 0 && ok;
}

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  int minutes = 2;
  engine::cli::CommandLine cli("bench_audio_stream_memory",
                               "Peak memory and start-up of a streamed song of M minutes (run it for 2 and 60).");
  bench::AddCount(cli.App(), "--minutes", minutes, 600, "the song's length in minutes");
  if (auto stop = cli.Parse(argc, argv)) return *stop;
  const auto path = std::filesystem::temp_directory_path() / ("velmora-bench-song-" + std::to_string(minutes) + "min.flac");
  if (!std::filesystem::exists(path) && !WriteSong(path, minutes)) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
    return 1;
  }
  rusage before{};
  getrusage(RUSAGE_SELF, &before);

  const auto openStart = std::chrono::steady_clock::now();
  const engine::AudioLoadResult song = engine::OpenStreamedClip(path);
  const double openSeconds = Since(openStart);
  if (!song) {
    std::fprintf(stderr, "%s: %s\n", argv[0], song.error.c_str());
    return 1;
  }
  engine::World world;
  auto& source = world.CreateObject("music").AddComponent<engine::AudioSource>();
  source.SetClip(song.clip);
  world.FlushAwake();
  auto& mixer = world.Service<engine::AudioMixer>();
  source.Play();
  const auto renderStart = std::chrono::steady_clock::now();
  for (int frame = 0; frame < 20 * 60; ++frame) mixer.AdvanceSeconds(1.0 / 60);
  source.SetTimeSamples(song.clip->FrameCount() - 15 * kRate);
  for (int frame = 0; frame < 10 * 60; ++frame) mixer.AdvanceSeconds(1.0 / 60);
  const double renderSeconds = Since(renderStart);

  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  std::printf("streamed song of %d min: open %.2f ms, 30 s rendered in %.3f s (%.0fx real time), peak memory %.1f MB "
              "(%.1f MB before opening)\n",
              minutes, openSeconds * 1000, renderSeconds, 30 / renderSeconds, after.ru_maxrss / 1024.0,
              before.ru_maxrss / 1024.0);
  return 0;
}
