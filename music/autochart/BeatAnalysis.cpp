#include "music/autochart/BeatAnalysis.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace music::autochart {

namespace {

// aubio's beat tracker counts its tempo range and its analysis window in detection frames, tuned
// for 512-frame hops at 44.1 kHz (11.6 ms). A fixed 512 at 8 kHz is 64 ms a frame, and its tempi
// come out near a fifth of the song's; so the hop is kept near 11.6 ms at every rate (a power of
// two, as aubio's FFT wants), with a window of two hops.
uint_t HopFor(uint_t rate) {
  const double wanted = 512.0 * rate / 44100;
  const auto offBy = [wanted](uint_t hop) { return std::fabs(std::log2(hop / wanted)); };
  uint_t hop = 64;
  while (hop < 4096 && offBy(2 * hop) < offBy(hop)) hop *= 2;
  return hop;
}

struct AubioDeleter {
  void operator()(aubio_tempo_t* t) const { del_aubio_tempo(t); }
  void operator()(aubio_onset_t* o) const { del_aubio_onset(o); }
  void operator()(fvec_t* v) const { del_fvec(v); }
};
template <class T>
using Owned = std::unique_ptr<T, AubioDeleter>;

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// Whether the sound was above the silence level (-70 dB, the detector's own) anywhere from two
// hops before `seconds` to the latest hop measured.
bool LoudNear(const std::vector<float>& loudness, double seconds, double hopSeconds) {
  constexpr float kSilence = 3.16e-4f;  // -70 dB
  const long from = std::max(0L, static_cast<long>(seconds / hopSeconds) - 2);
  for (size_t i = static_cast<size_t>(from); i < loudness.size(); ++i)
    if (loudness[i] > kSilence) return true;
  return false;
}

// The tracker's beats are whole hops apart at best: a straight line through all of them gives the
// tempo to a small fraction of a percent, where one interval alone is off by a hop.
void FitGrid(const std::vector<double>& beats, BeatAnalysis& out) {
  if (beats.size() < 8) return;
  std::vector<double> gaps;
  for (size_t i = 1; i < beats.size(); ++i) gaps.push_back(beats[i] - beats[i - 1]);
  const double period = Median(gaps);
  if (!(period > 0)) return;
  // Number the beats by the median period (a skipped or doubled beat keeps its place), then
  // fit t = a + b k, dropping beats far from the line and fitting again.
  std::vector<std::pair<double, double>> points;  // k, t
  for (double t : beats) points.push_back({std::round((t - beats.front()) / period), t});
  double a = beats.front(), b = period;
  for (int pass = 0; pass < 3; ++pass) {
    double n = 0, sk = 0, st = 0, skk = 0, skt = 0;
    for (const auto& [k, t] : points) {
      if (pass > 0 && std::fabs(t - (a + b * k)) > period * 0.15) continue;
      n += 1, sk += k, st += t, skk += k * k, skt += k * t;
    }
    const double d = n * skk - sk * sk;
    if (n < 8 || d == 0) break;
    b = (n * skt - sk * st) / d;
    a = (st - b * sk) / n;
  }
  out.bpm = 60.0 / b;
  // The grid's first beat: the earliest beat line at or after 0 s.
  out.firstBeatSeconds = a - std::floor(a / b) * b;
  out.trackedBeats = static_cast<int>(beats.size());
}

// How well the onsets line up on a grid of `period` seconds: the length of the mean of their
// phases on it, 1 when every onset sits on a grid line, near 0 when they fall anywhere. `phase`
// gets the mean's angle.
double Coherence(const std::vector<Onset>& onsets, double period, double& phase) {
  double re = 0, im = 0;
  for (const Onset& o : onsets) {
    const double angle = 2 * M_PI * o.seconds / period;
    re += std::cos(angle);
    im += std::sin(angle);
  }
  phase = std::atan2(im, re);
  return std::sqrt(re * re + im * im) / static_cast<double>(onsets.size());
}

// The best-aligned period within `span` (a fraction) of `rough`, in `steps` each way.
double BestPeriodNear(const std::vector<Onset>& onsets, double rough, double span, int steps, double& coherence, double& phase) {
  double best = rough;
  coherence = -1;
  for (int i = -steps; i <= steps; ++i) {
    const double period = rough * (1 + span * i / steps);
    double p = 0;
    const double c = Coherence(onsets, period, p);
    if (c > coherence) coherence = c, best = period, phase = p;
  }
  return best;
}

// The tracker keeps its beat period in whole detection frames, which leaves its tempo a percent or
// so off. The onsets settle it: the period near the tracker's at which they line up best is the
// song's, and their mean phase gives the grid's. A coarse search and then a fine one around its
// best: over a long song the peak is narrower than the coarse steps (an hour at 120 BPM is 7,200
// beats, a peak about 0.014 % wide).
//
// Over a plain track (a click) the tracker also loses its lock and settles on every second, third
// or fourth beat, or near it: below the usual range (70 to 180 BPM) the onsets are searched over
// that whole range, and a period there on which they line up about as well is the tempo.
void RefineWithOnsets(const std::vector<Onset>& onsets, BeatAnalysis& out) {
  if (!(out.bpm > 0) || onsets.size() < 16) return;
  double coherence = 0, phase = 0;
  double period = BestPeriodNear(onsets, 60.0 / out.bpm, 0.04, 400, coherence, phase);
  period = BestPeriodNear(onsets, period, 0.0002, 100, coherence, phase);
  constexpr double kSlowestUsualBpm = 70, kFastestUsualBpm = 180;
  if (60.0 / period < kSlowestUsualBpm) {
    // The whole usual range, in steps finer than a one-minute peak, then finely around the best.
    constexpr double kStep = 0.0005;
    double best = 0, bestCoherence = -1;
    for (double p = 60.0 / kFastestUsualBpm; p <= 60.0 / kSlowestUsualBpm; p *= 1 + kStep) {
      double unused = 0;
      const double c = Coherence(onsets, p, unused);
      if (c > bestCoherence) bestCoherence = c, best = p;
    }
    double c = 0, p = 0;
    best = BestPeriodNear(onsets, best, kStep, 50, c, p);
    if (c >= 0.8 * coherence) period = best, phase = p;
  }
  out.bpm = 60.0 / period;
  double first = phase / (2 * M_PI) * period;
  while (first < 0) first += period;
  out.firstBeatSeconds = first;
}

}  // namespace

struct BeatTracker::Detectors {
  BeatAnalysis out;
  uint_t hop = 0;
  Owned<aubio_tempo_t> tempo;
  Owned<aubio_onset_t> onset;
  Owned<fvec_t> in, beat, hit;
  uint_t filled = 0;  // frames of the current hop in `in`
  double energy = 0;
  uint32_t dither = 1;
  std::vector<double> beats;

  // A dither far below hearing keeps digital silence off minus infinity decibels, which the
  // detector's own silence gate would take as silent whatever its threshold.
  void Put(float v) {
    dither = dither * 1664525u + 1013904223u;
    in->data[filled++] = v + static_cast<float>(static_cast<int32_t>(dither)) * (1e-7f / 2147483648.0f);
    energy += static_cast<double>(v) * v;
  }

  void Hop() {
    out.loudness.push_back(static_cast<float>(std::sqrt(energy / hop)));
    aubio_tempo_do(tempo.get(), in.get(), beat.get());
    if (beat->data[0] != 0) beats.push_back(aubio_tempo_get_last_s(tempo.get()));
    aubio_onset_do(onset.get(), in.get(), hit.get());
    if (hit->data[0] != 0) {
      const double at = aubio_onset_get_last_s(onset.get());
      if (LoudNear(out.loudness, at, out.hopSeconds)) out.onsets.push_back({at, aubio_onset_get_descriptor(onset.get())});
    }
    filled = 0;
    energy = 0;
  }
};

BeatTracker::BeatTracker(int frequency) : detectors_(std::make_unique<Detectors>()) {
  Detectors& d = *detectors_;
  const uint_t rate = static_cast<uint_t>(frequency);
  d.hop = HopFor(rate);
  const uint_t window = 2 * d.hop;
  d.out.hopSeconds = static_cast<double>(d.hop) / rate;
  d.tempo.reset(new_aubio_tempo("default", window, d.hop, rate));
  d.onset.reset(new_aubio_onset("complex", window, d.hop, rate));
  d.in.reset(new_fvec(d.hop));
  d.beat.reset(new_fvec(1));
  d.hit.reset(new_fvec(1));
  if (d.onset) {
    aubio_onset_set_minioi_ms(d.onset.get(), 60);
    // The detector gates on the hop it reports from, some hops after the onset itself: a click
    // shorter than that, followed by silence, was gated away (a generated click track gave one
    // onset a minute). The gate is applied in Hop instead, to the loudness at the onset.
    aubio_onset_set_silence(d.onset.get(), -1000);
  }
}

BeatTracker::~BeatTracker() = default;

void BeatTracker::Feed(std::span<const float> interleaved, int channels) {
  Detectors& d = *detectors_;
  if (!d.tempo || !d.onset || !d.in || !d.beat || !d.hit || channels <= 0) return;
  const size_t frames = interleaved.size() / static_cast<size_t>(channels);
  for (size_t f = 0; f < frames; ++f) {
    float v = 0;
    for (int c = 0; c < channels; ++c) v += interleaved[f * static_cast<size_t>(channels) + static_cast<size_t>(c)];
    v /= static_cast<float>(channels);
    d.Put(v);
    if (d.filled == d.hop) d.Hop();
  }
}

BeatAnalysis BeatTracker::Finish() {
  Detectors& d = *detectors_;
  if (d.filled > 0) {
    while (d.filled < d.hop) d.Put(0);
    d.Hop();
  }
  FitGrid(d.beats, d.out);
  RefineWithOnsets(d.out.onsets, d.out);
  return std::move(d.out);
}

BeatAnalysis Analyse(const engine::AudioClip& clip) {
  BeatTracker tracker(clip.Frequency());
  tracker.Feed(clip.Samples(), clip.Channels());
  return tracker.Finish();
}

}  // namespace music::autochart
