#include "music/autochart/AutoCharter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "engine/audio/AudioDecoder.h"
#include "engine/core/Printable.h"
#include "music/SongLoader.h"
#include "music/check/ChartRules.h"

namespace music::autochart {

namespace {

using import::Difficulty;
using import::Note;

struct Density {
  double step;            // grid step in beats
  double chipsPerSecond;  // at most, on average over a bar
};

Density DensityOf(Difficulty d) {
  switch (d) {
    case Difficulty::easy: return {1.0, 1.2};
    case Difficulty::normal: return {0.5, 2.2};
    default: return {0.25, 3.5};
  }
}

// Stretches of at least `minSeconds` where the music is quiet (well under its usual loudness) or
// held (loud, but no onset starts): the player spins through them.
std::vector<std::pair<double, double>> SpinStretches(const BeatAnalysis& a, double seconds, double minSeconds) {
  std::vector<std::pair<double, double>> out;
  if (a.loudness.empty()) return out;
  std::vector<float> sorted = a.loudness;
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
  const float quiet = sorted[sorted.size() / 2] * 0.2f;
  // Quiet runs of hops.
  double runStart = -1;
  for (size_t i = 0; i <= a.loudness.size(); ++i) {
    const bool isQuiet = i < a.loudness.size() && a.loudness[i] < quiet;
    const double t = static_cast<double>(i) * a.hopSeconds;
    if (isQuiet && runStart < 0) runStart = t;
    if (!isQuiet && runStart >= 0) {
      if (t - runStart >= minSeconds) out.push_back({runStart, t});
      runStart = -1;
    }
  }
  // Held passages: long gaps between onsets.
  double previous = 0;
  for (size_t i = 0; i <= a.onsets.size(); ++i) {
    const double t = i < a.onsets.size() ? a.onsets[i].seconds : seconds;
    if (t - previous >= minSeconds) out.push_back({previous, t});
    previous = t;
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

const char* NameOf(Difficulty d) { return d == Difficulty::easy ? "easy" : d == Difficulty::normal ? "normal" : "hard"; }

bool ChartFromAnalysis(const BeatAnalysis& a, double seconds, Difficulty difficulty, import::ImportedChart& chart, std::string& error) {
  constexpr double kShortestSong = 20;
  if (seconds < kShortestSong) {
    error = "only " + std::to_string(static_cast<int>(seconds)) + " s long; a song to chart needs at least " +
            std::to_string(static_cast<int>(kShortestSong)) + " s (is it a loop or a sound effect?)";
    return false;
  }
  if (!(a.bpm > 0) || a.trackedBeats < 8) {
    error = "no steady beat found (" + std::to_string(a.trackedBeats) + " beats tracked); chart this song by hand or import a chart";
    return false;
  }
  const Density density = DensityOf(difficulty);
  const double beat = 60.0 / a.bpm;
  const double step = density.step * beat;
  chart.tempo = {{0, a.bpm}};

  // Each onset goes to its nearest grid point when it is close enough; the strongest one wins.
  std::map<long long, double> snapped;  // grid index -> strength
  for (const Onset& o : a.onsets) {
    const double k = (o.seconds - a.firstBeatSeconds) / step;
    const long long nearest = std::llround(k);
    if (nearest < 0 || std::fabs(k - static_cast<double>(nearest)) > 0.3) continue;
    double& s = snapped[nearest];
    s = std::max(s, o.strength + 1e-9);
  }
  // Per bar of four beats, the strongest onsets up to the difficulty's density; on-beat ones first
  // on a tie, so easier charts keep to the beat.
  const double barSeconds = 4 * beat;
  const size_t perBar = std::max<size_t>(1, static_cast<size_t>(std::floor(density.chipsPerSecond * barSeconds)));
  std::map<long long, std::vector<std::pair<double, long long>>> bars;
  const long long stepsPerBar = std::llround(4 / density.step);
  for (const auto& [k, strength] : snapped) {
    const bool onBeat = k % std::llround(1 / density.step) == 0;
    bars[k / stepsPerBar].push_back({strength * (onBeat ? 1.25 : 1.0), k});
  }
  std::vector<long long> kept;
  for (auto& [bar, list] : bars) {
    std::sort(list.begin(), list.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
    for (size_t i = 0; i < list.size() && i < perBar; ++i) kept.push_back(list[i].second);
  }
  std::sort(kept.begin(), kept.end());
  // A lone onset is the sound starting: a tone, a hum or noise holds nothing to catch.
  if (kept.size() < 2) {
    error = "no distinct notes found (" + std::to_string(kept.size()) + " of " + std::to_string(a.onsets.size()) +
            " onsets near the beat grid): a steady tone, silence or noise has nothing to catch; chart it by hand or import a chart";
    return false;
  }

  // Spin zones on whole beats inside each stretch, a beat clear of its edges.
  std::vector<std::pair<double, double>> zones;
  for (const auto& [from, to] : SpinStretches(a, seconds, std::max(4.5, 8 * beat))) {
    const double start = a.Beat(std::ceil((from - a.firstBeatSeconds) / beat + 0.5));
    const double end = a.Beat(std::floor((to - a.firstBeatSeconds) / beat - 1.5));
    if (end - start >= 3.6 && (zones.empty() || start > zones.back().second + 2 * beat)) zones.push_back({start, end});
  }
  for (const auto& [start, end] : zones) chart.notes.push_back({start, end, 0, Note::spin, -1});

  // Colours: a run of close chips alternates sides; after a pause the next run starts on the side
  // the last one did not end on, so the ring always turns.
  int colour = chartcheck::kBlueChip;
  for (long long k : kept) {
    const double t = a.firstBeatSeconds + static_cast<double>(k) * step;
    bool inZone = false;
    for (const auto& [start, end] : zones) inZone = inZone || (t > start - 0.5 * beat && t < end + 1.5 * beat);
    if (inZone) continue;
    colour = colour == chartcheck::kRedChip ? chartcheck::kBlueChip : chartcheck::kRedChip;
    chart.notes.push_back({t, 0, 0, Note::tap, colour});
  }
  chart.notices.push_back("tempo " + std::to_string(a.bpm) + " BPM from " + std::to_string(a.trackedBeats) + " tracked beats; " +
                          std::to_string(a.onsets.size()) + " onsets, " + std::to_string(kept.size()) + " on the " +
                          NameOf(difficulty) + " grid; " + std::to_string(zones.size()) + " spin zones");
  return true;
}

import::ImportResult AutoChart(const std::filesystem::path& audio, const std::filesystem::path& outDir, const AutoChartOptions& options) {
  // The headers first (length, rate), then one streamed decode into the beat tracker: memory stays
  // the same for any length of song, and a song over the limit costs nothing to refuse.
  const engine::AudioLoadResult opened = engine::OpenStreamedClip(audio);
  if (!opened) return import::AudioFailure(opened.error);
  if (const std::string tooLong = SongLengthProblem(*opened.clip, audio); !tooLong.empty()) return import::ImportFailure(tooLong);
  std::unique_ptr<BeatTracker> tracker;
  int channels = 0;
  bool cancelled = false;
  std::string decodeError;
  const bool decoded = engine::DecodeFileInBlocks(
      audio,
      [&](const engine::AudioFileInfo& info) {
        tracker = std::make_unique<BeatTracker>(info.frequency);
        channels = info.channels;
      },
      [&](std::span<const float> block) {
        if (cancelled || (options.cancelled && (cancelled = options.cancelled()))) return;
        tracker->Feed(block, channels);
      },
      decodeError);
  if (cancelled) return import::ImportFailure(engine::Printable(audio.string()) + ": charting stopped (the game is closing)");
  if (!decoded) return import::AudioFailure(decodeError);
  const BeatAnalysis analysis = tracker->Finish();
  import::ImportedChart chart;
  chart.title = options.title.empty() ? engine::Printable(audio.stem().string()) : options.title;
  std::string error;
  if (!ChartFromAnalysis(analysis, opened.clip->LengthSeconds(), options.difficulty, chart, error))
    return import::ImportFailure(engine::Printable(audio.string()) + ": " + error);
  ChartSource source;
  source.file = audio.filename().string();
  source.how = std::string("autochart ") + NameOf(options.difficulty);
  StampOf(audio, source.size, source.mtime);
  return import::WriteRoadChart(chart, *opened.clip, audio, outDir, source, options.road, options.placement);
}

}  // namespace music::autochart
