// The level's costs as a song grows: per-frame logic and physics at several road sizes (median and
// p99 of single frames), the lay-out of the road per event, and the mixer's cost for 8 voices.
// Prints one tab-separated line per figure for bench/run to tabulate; --help lists the options.
// The lay-out's first frame is timed whole (song loading comes before it) with its allocations.
//
// Songs are synthetic (bench/BenchSong.h, the dense mix) and written once into a scratch folder under TMPDIR;
// every size is built again in each round and the rounds are interleaved, so a burst of load on a
// shared machine lands on every size alike. The developer switch "Immortal" lets the catcher take
// every chip and spin zone without input.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <new>
#include <random>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include "bench/BenchArgs.h"
#include "bench/BenchSong.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/BlockPool.h"
#include "engine/core/HeapSettings.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Resources.h"
#include "game/level/KoreoManager.h"
#include "game/progress/ProgressStore.h"
#include "game/progress/Settings.h"
#include "game/scenes/LevelScene.h"

// Every allocation of the program is counted, so the lay-out can report its allocations per event.
namespace {
std::atomic<uint64_t> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// The replaced new takes its memory from malloc, so free is the matching release; GCC cannot see
// that through the replacement.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Options {
  std::vector<int> frameSizes{100, 10000, 100000};
  std::vector<int> layoutSizes{1000, 10000, 100000};
  int frames = 900;
  int rounds = 2;
  fs::path writeSong;
  int songSeconds = 0;
  int songEvents = 0;
  bool dense = false;
};

constexpr const char* kDescription =
    "Per-frame cost of the level scene (logic and physics) at several road sizes, the road's lay-out\n"
    "per event, and the mixer's cost for 8 voices of 48 kHz audio. Output lines (tab-separated):\n"
    "  frame OBJECTS MEDIAN_US P99_US\n"
    "  layout EVENTS TOTAL_MS PER_EVENT_US ALLOCATIONS_PER_EVENT PAGE_FAULTS_PER_EVENT POOL_BLOCKS_PER_EVENT\n"
    "         CPU_US_PER_EVENT\n"
    "  mixer VOICES US_PER_AUDIO_SECOND\n"
    "With --write-song it only writes an asset folder whose song 0 lasts --seconds (44.1 kHz stereo\n"
    "audio) or has --events road objects (8 kHz mono audio), spread like the demo songs (or --dense).";

// On a machine with more runnable threads than cores a frame of 100 ms is preempted far more often
// than one of 1 ms; the thread's CPU time is shown beside the wall-clock time for that reason.
double ThreadCpuMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

long MinorPageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  const size_t index = std::min(values.size() - 1, static_cast<size_t>(std::ceil(fraction * values.size())) - 1);
  return values[index];
}

struct Measured {
  double layoutMicros = 0;
  uint64_t layoutAllocations = 0;
  uint64_t layoutPoolBlocks = 0;  // object and component blocks from the engine's pool
  long layoutPageFaults = 0;  // minor faults: fresh memory touched for the first time
  double layoutCpuMicros = 0;  // the lay-out thread's own CPU time (user and kernel)
  std::vector<double> frameMicros;
  int objects = 0;
  int passed = 0;  // road objects that left the road while frames were timed
};

// Builds the level on the song in `assets`, times its first frame (the road's lay-out happens in
// it) and then `frames` single frames once the music plays.
Measured Run(const fs::path& assets, const fs::path& scratch, int frames) {
  Measured result;
  engine::Preferences prefs(scratch / "prefs.json");
  engine::Resources resources({assets, VELMORA_SOURCE_ASSETS_DIR, VELMORA_GENERATED_ASSETS_DIR});
  prefs.StartBackgroundSaving();  // as the game runs: scoring never waits for the disk
  Orvane::Velmora::ProgressStore::Bind(prefs, resources, "Velmora");
  prefs.SetInt("First", 1);
  prefs.SetInt("Immortal", 1);
  Orvane::Velmora::Settings::SetTargetTrackID(0);
  {
    engine::LogCapture quiet;
    engine::World world;
    world.SetPreferences(&prefs);
    world.SetResources(&resources);
    world.RegisterScene(kLevelSceneIndex, BuildLevelScene);
    const double dt = 1.0 / 60.0;
    engine::AudioMixer& mixer = world.Service<engine::AudioMixer>();
    auto timedFrame = [&] {
      mixer.AdvanceSeconds(dt);
      const auto start = Clock::now();
      world.Frame(dt);
      return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    };
    world.LoadScene(kLevelSceneIndex);
    const uint64_t allocationsBefore = allocations.load();
    const uint64_t blocksBefore = engine::PooledBlocksHandedOut();
    const long faultsBefore = MinorPageFaults();
    const double cpuBefore = ThreadCpuMicros();
    result.layoutMicros = timedFrame();
    result.layoutCpuMicros = ThreadCpuMicros() - cpuBefore;
    result.layoutAllocations = allocations.load() - allocationsBefore;
    result.layoutPoolBlocks = engine::PooledBlocksHandedOut() - blocksBefore;
    result.layoutPageFaults = MinorPageFaults() - faultsBefore;
    if (!KoreoManager::instance || quiet.Count(engine::LogChannel::Error) > 0) {
      for (const auto& text : quiet.Texts(engine::LogChannel::Error)) std::fprintf(stderr, "%s\n", text.c_str());
      std::fprintf(stderr, "bench_level_costs: the level scene did not build cleanly (errors above)\n");
      std::exit(1);
    }
    world.input().SetPointer(true, {540, 700});
    timedFrame();
    world.input().SetPointer(false, {540, 700});
    for (int i = 0; i < 150; ++i) timedFrame();  // the count-in: the music starts after it
    result.frameMicros.reserve(static_cast<size_t>(frames));
    const size_t before = KoreoManager::instance->allObjectsOnRoad.size();
    for (int i = 0; i < frames; ++i) result.frameMicros.push_back(timedFrame());
    result.objects = static_cast<int>(KoreoManager::instance->allObj);
    result.passed = static_cast<int>(before - KoreoManager::instance->allObjectsOnRoad.size());
  }
  Orvane::Velmora::ProgressStore::Unbind();
  return result;
}

// Eight looping voices of 48 kHz stereo noise resampled into the 44.1 kHz mix, rendered in 10 ms
// blocks as the desktop backend does; the fastest of several passes, as CPU time per audio second.
double MixerMicrosPerAudioSecond() {
  engine::World world;
  engine::AudioMixer& mixer = world.Service<engine::AudioMixer>();
  std::mt19937 random(7);
  std::uniform_real_distribution<float> noise(-0.2f, 0.2f);
  for (int v = 0; v < 8; ++v) {
    std::vector<float> samples(48000 * 2);
    for (float& s : samples) s = noise(random);
    auto clip = std::make_shared<engine::AudioClip>("voice" + std::to_string(v), 2, 48000, std::move(samples));
    engine::GameObject& object = world.CreateObject("Voice " + std::to_string(v));
    auto& source = object.AddComponent<engine::AudioSource>();
    source.SetClip(clip);
    source.loop = true;
    source.Play();
  }
  world.Frame(0);
  constexpr int block = engine::AudioMixer::kOutputRate / 100;
  std::vector<float> out(static_cast<size_t>(block) * engine::AudioMixer::kChannels);
  double best = 1e300;
  for (int pass = 0; pass < 7; ++pass) {
    const auto start = Clock::now();
    for (int i = 0; i < 500; ++i) mixer.Render(out.data(), block);  // 5 s of audio
    best = std::min(best, std::chrono::duration<double, std::micro>(Clock::now() - start).count() / 5.0);
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  engine::KeepLargeBlocksMapped();  // as the game does
  Options options;
  engine::cli::CommandLine cli("bench_level_costs", kDescription);
  CLI::App& app = cli.App();
  app.add_option("--frame-sizes", options.frameSizes, "road objects of the songs whose frames are timed")
      ->delimiter(',')
      ->check(engine::cli::Number(1, 10'000'000))
      ->capture_default_str();
  app.add_option("--layout-sizes", options.layoutSizes, "road objects of the songs whose lay-out is timed")
      ->delimiter(',')
      ->check(engine::cli::Number(1, 10'000'000))
      ->capture_default_str();
  bench::AddCount(app, "--frames", options.frames, 1'000'000, "frames timed per song and round once the music plays");
  bench::AddCount(app, "--rounds", options.rounds, 1'000, "rounds over every size");
  app.add_option("--write-song", options.writeSong, "only write an asset folder with a song 0 (see above)");
  bench::AddCount(app, "--seconds", options.songSeconds, 1'000'000, "length of the written song");
  bench::AddCount(app, "--events", options.songEvents, 10'000'000, "road objects of the written song");
  app.add_flag("--dense", options.dense, "the written song uses the dense mix");
  if (auto stop = cli.Parse(argc, argv)) return *stop;
  if (!options.writeSong.empty()) {
    if ((options.songSeconds > 0) == (options.songEvents > 0)) {
      std::fprintf(stderr, "bench_level_costs: --write-song needs one of --seconds N and --events N\n");
      return 2;
    }
    const bench::Mix mix = options.dense ? bench::Mix::Dense : bench::Mix::DemoLike;
    const auto song = options.songEvents > 0
                          ? bench::WriteSong(options.writeSong, options.songEvents, {.mix = mix})
                          : bench::WriteSong(options.writeSong, 0, {.sampleRate = 44100, .channels = 2, .mix = mix},
                                             options.songSeconds);
    std::printf("song\t%d\t%.1f\n", song.events, song.seconds);
    return 0;
  }

  const fs::path scratch = fs::temp_directory_path() / ("velmora-bench-costs-" + std::to_string(::getpid()));
  std::vector<int> sizes = options.frameSizes;
  sizes.insert(sizes.end(), options.layoutSizes.begin(), options.layoutSizes.end());
  std::sort(sizes.begin(), sizes.end());
  sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
  std::map<int, fs::path> songs;
  for (const int size : sizes) {
    songs[size] = scratch / ("song-" + std::to_string(size));
    bench::WriteSong(songs[size], size);
  }

  std::map<int, std::vector<double>> frames;
  std::map<int, double> layout;
  std::map<int, double> layoutCpu;
  std::map<int, uint64_t> layoutAllocations;
  std::map<int, long> layoutFaults;
  std::map<int, uint64_t> layoutBlocks;
  for (int round = 0; round < options.rounds; ++round) {
    for (const int size : sizes) {
      const bool timeFrames =
          std::find(options.frameSizes.begin(), options.frameSizes.end(), size) != options.frameSizes.end();
      std::fprintf(stderr, "bench_level_costs: round %d of %d, %d road objects\n", round + 1, options.rounds, size);
      Measured m = Run(songs[size], scratch, timeFrames ? options.frames : 1);
      if (m.objects != size) {
        std::fprintf(stderr, "bench_level_costs: the level laid out %d road objects, not %d\n", m.objects, size);
        return 1;
      }
      if (timeFrames && m.passed == 0) {
        std::fprintf(stderr, "bench_level_costs: no road object was passed while frames were timed\n");
        return 1;
      }
      layout[size] = round == 0 ? m.layoutMicros : std::min(layout[size], m.layoutMicros);
      layoutCpu[size] = round == 0 ? m.layoutCpuMicros : std::min(layoutCpu[size], m.layoutCpuMicros);
      layoutAllocations[size] = m.layoutAllocations;
      layoutFaults[size] = m.layoutPageFaults;
      layoutBlocks[size] = m.layoutPoolBlocks;
      if (timeFrames) frames[size].insert(frames[size].end(), m.frameMicros.begin(), m.frameMicros.end());
    }
  }
  fs::remove_all(scratch);

  for (const int size : options.frameSizes)
    std::printf("frame\t%d\t%.2f\t%.2f\n", size, Percentile(frames[size], 0.5), Percentile(frames[size], 0.99));
  for (const int size : options.layoutSizes)
    std::printf("layout\t%d\t%.2f\t%.3f\t%.1f\t%.2f\t%.1f\t%.3f\n", size, layout[size] / 1000.0, layout[size] / size,
                static_cast<double>(layoutAllocations[size]) / size, static_cast<double>(layoutFaults[size]) / size,
                static_cast<double>(layoutBlocks[size]) / size, layoutCpu[size] / size);
  std::printf("mixer\t8\t%.1f\n", MixerMicrosPerAudioSecond());
  return 0;
}
