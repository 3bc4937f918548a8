// Practice keeps the pitch and slows the tempo: plays a 20 s section of a tone song (a steady
// 440 Hz sine on the left, a click on every beat on the right, a chip on every beat) at 70 % through
// the real game (`velmora --headless --autoplay --render-audio --record-audio`), then measures the
// recording: the tone's frequency (rising zero crossings, per second and overall), the clicks'
// spacing and the chips' catch spacing in real time against the song's beat, and whether
// prefs.json kept every byte. Prints the figures; asserts nothing.
//   bench_practice_pitch [--speed 0.7] [--from 20] [--to 40] [--keep DIR]

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/Wav16Writer.h"
#include "engine/cli/CommandLine.h"
#include "support/RunCapture.h"
#include "support/ToneMeasure.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 44100;
constexpr double kHz = 440.0;
constexpr double kBpm = 120.0;
constexpr double kSongSeconds = 60.0;
const char* const kTitle = "Practice Tone";

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

bool WriteToneSong(const fs::path& folder, std::string& error) {
  fs::create_directories(folder);
  const double beat = 60.0 / kBpm;
  const std::vector<float> stereo = tone_measure::ToneWithClicks(kSongSeconds, kHz, beat, 0.0, kRate);
  engine::Wav16Writer wav;
  if (!wav.Open(folder / "music.wav", 2, kRate, error) || !wav.Write(stereo, error) || !wav.Close(error)) return false;
  nlohmann::ordered_json chips = nlohmann::ordered_json::array();
  int k = 0;
  for (double t = 4.0; t <= kSongSeconds - 4.0; t += beat, ++k) chips.push_back({{"time", t}, {"payload", k % 2}});
  nlohmann::ordered_json chart = {{"format", "velmora-song"},
                                  {"version", 2},
                                  {"title", kTitle},
                                  {"audio", "music.wav"},
                                  {"sampleRate", kRate},
                                  {"tempo", {{{"start", 0}, {"bpm", kBpm}}}},
                                  {"tracks",
                                   {{{"id", "Chips"}, {"events", chips}},
                                    {{"id", "SpecialEffect"}, {"events", {{{"time", 3.0}}}}}}}};
  std::ofstream(folder / "chart.json") << chart.dump(2) << "\n";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  engine::cli::CommandLine cli("bench_practice_pitch", "Measures pitch and tempo of a practice run of a tone song.");
  double speed = 0.7, from = 20, to = 40;
  std::string keep;
  cli.App().add_option("--speed", speed, "practice speed")->check(engine::cli::Number(0.5, 1.0))->capture_default_str();
  cli.App().add_option("--from", from, "section start, song seconds")->capture_default_str();
  cli.App().add_option("--to", to, "section end, song seconds")->capture_default_str();
  cli.App().add_option("--keep", keep, "work in DIR and keep the song and the recording there");
  if (auto stop = cli.Parse(argc, argv)) return *stop;

  const fs::path work = keep.empty() ? fs::temp_directory_path() / ("velmora-practice-pitch-" + std::to_string(getpid())) : fs::path(keep);
  fs::create_directories(work);
  std::string error;
  if (!WriteToneSong(work / "songs" / "tone", error)) {
    std::fprintf(stderr, "bench_practice_pitch: %s\n", error.c_str());
    return 1;
  }
  // Effects off so the recording holds the music alone; the file's bytes are checked afterwards.
  const std::string prefsBefore = "{\n  \"EffectsVolume\": 0,\n  \"Gold\": 12\n}\n";
  std::ofstream(work / "prefs.json") << prefsBefore;

  nlohmann::json report;
  int code = -1;
  // User songs follow the catalogue's: the first ID that plays the tone song is it.
  int song = -1;
  for (int id = 0; id < 64 && song < 0; ++id) {
    char args[512];
    std::snprintf(args, sizeof args,
                  " --headless --autoplay --render-audio --record-audio '%s' --song %d --song-dir '%s' --prefs '%s'"
                  " --practice-from %g --practice-to %g --practice-speed %g --practice-loops 1 2>/dev/null",
                  (work / "practice.wav").c_str(), id, (work / "songs").c_str(), (work / "prefs.json").c_str(), from, to, speed);
    const std::string out = testing_support::RunCapture("VELMORA_DATA_DIR='" + work.string() + "' '" VELMORA_BINARY "'" + args, code);
    if (out.find(kTitle) == std::string::npos) {
      if (out.find('{') == std::string::npos && code == 2 && id > 0) {
        // Past the last ID: the game refuses the song.
      }
      continue;
    }
    report = nlohmann::json::parse(out.substr(out.find('{')), nullptr, false);
    song = id;
  }
  if (song < 0 || !report.is_object()) {
    std::fprintf(stderr, "bench_practice_pitch: the game did not play the tone song (see %s)\n", work.c_str());
    return 1;
  }
  const bool prefsKept = ReadAll(work / "prefs.json") == prefsBefore;

  const engine::AudioLoadResult recording = engine::LoadAudioClip(work / "practice.wav");
  if (!recording) {
    std::fprintf(stderr, "bench_practice_pitch: %s\n", recording.error.c_str());
    return 1;
  }
  const std::vector<float>& out = recording.clip->Samples();
  const size_t frames = out.size() / 2;
  // Where the music sounds: the tone channel above a tenth of its level.
  size_t first = frames, last = 0;
  for (size_t i = 0; i < frames; ++i)
    if (std::fabs(out[2 * i]) > 0.05f) {
      first = std::min(first, i);
      last = i;
    }
  if (first >= last) {
    std::fprintf(stderr, "bench_practice_pitch: the recording holds no tone\n");
    return 1;
  }
  const size_t margin = kRate / 5;
  const double overall = tone_measure::ToneFrequency(out, 0, first + margin, last - margin, kRate);
  double lowest = 1e9, highest = 0;
  for (size_t at = first + margin; at + kRate < last - margin; at += kRate) {
    const double hz = tone_measure::ToneFrequency(out, 0, at, at + kRate, kRate);
    lowest = std::min(lowest, hz);
    highest = std::max(highest, hz);
  }
  // Clicks inside the music (the count-in before it is not the song).
  std::vector<size_t> clicks;
  for (size_t c : tone_measure::ClickStarts(out, 1, 0.2f, kRate / 10))
    if (c > first && c < last) clicks.push_back(c);
  const double beat = 60.0 / kBpm;
  const double clickSpacing =
      clicks.size() > 1 ? static_cast<double>(clicks.back() - clicks.front()) / kRate / static_cast<double>(clicks.size() - 1) : 0;
  const auto& catches = report["practice"]["catchRealSeconds"];
  const double catchSpacing =
      catches.size() > 1 ? (catches.back().get<double>() - catches.front().get<double>()) / static_cast<double>(catches.size() - 1) : 0;
  const double musicSeconds = static_cast<double>(last - first) / kRate;
  // Each catch against the click of its beat in the recording (the recording starts with the first
  // frame, as the run's real clock does): how far the road is from the stretched sound.
  double sumOffset = 0, lowOffset = 1e9, highOffset = -1e9;
  int paired = 0;
  for (const auto& c : catches) {
    const double at = c.get<double>();
    double nearest = 1e9;
    for (size_t click : clicks)
      if (std::fabs(static_cast<double>(click) / kRate - at) < std::fabs(nearest)) nearest = static_cast<double>(click) / kRate - at;
    if (std::fabs(nearest) > beat / speed / 2) continue;
    const double offset = -nearest;  // catch minus click
    sumOffset += offset;
    lowOffset = std::min(lowOffset, offset);
    highOffset = std::max(highOffset, offset);
    ++paired;
  }

  std::printf("practice of song %d (\"%s\", %.0f Hz tone, %.0f bpm) from %.1f s to %.1f s at %.0f %%\n", song, kTitle, kHz, kBpm,
              from, to, speed * 100);
  std::printf("  | figure | measured | expected | off by |\n  |---|---|---|---|\n");
  std::printf("  | tone frequency, whole section | %.2f Hz | %.2f Hz | %+.3f %% |\n", overall, kHz, (overall / kHz - 1) * 100);
  std::printf("  | tone frequency, 1 s windows (lowest / highest) | %.2f / %.2f Hz | %.2f Hz | %+.3f / %+.3f %% |\n", lowest, highest, kHz,
              (lowest / kHz - 1) * 100, (highest / kHz - 1) * 100);
  std::printf("  | click spacing in real time (%zu clicks) | %.4f s | %.4f s | tempo %.2f %% |\n", clicks.size(), clickSpacing,
              beat / speed, beat / clickSpacing * 100);
  std::printf("  | chip catch spacing in real time (%zu catches) | %.4f s | %.4f s | tempo %.2f %% |\n", catches.size(), catchSpacing,
              beat / speed, catchSpacing > 0 ? beat / catchSpacing * 100 : 0);
  if (paired > 0)
    std::printf("  | catch minus its click, real time (%d pairs): mean / lowest / highest | %+.1f / %+.1f / %+.1f ms | "
                "+16.7 ms (one frame) at 100 %% | |\n",
                paired, sumOffset / paired * 1000, lowOffset * 1000, highOffset * 1000);
  std::printf("  | music heard per loop | %.2f s | %.2f s | |\n", musicSeconds, (to - from) / speed);
  std::printf("  | prefs.json after the run | %s | byte-identical | |\n", prefsKept ? "byte-identical" : "CHANGED");
  std::printf("  | loops played, misses | %d, %d | 1, 0 | |\n", report["practice"]["loops"].get<int>(),
              report["practice"]["misses"].get<int>());
  if (keep.empty()) fs::remove_all(work);
  return 0;
}
