#include "music/autochart/BeatAnalysis.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>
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

// The tracker keeps its beat period in whole detection frames, which leaves its tempo a percent or
// so off. The onsets settle it: the period near the tracker's at which they line up best (the
// largest sum of their phases on the grid) is the song's, and that sum's angle gives the grid's phase.
void RefineWithOnsets(const std::vector<Onset>& onsets, BeatAnalysis& out) {
  if (!(out.bpm > 0) || onsets.size() < 16) return;
  const double rough = 60.0 / out.bpm;
  double bestPeriod = rough, bestMagnitude = -1, bestPhase = 0;
  for (int i = -400; i <= 400; ++i) {
    const double period = rough * (1 + i * 0.0001);
    double re = 0, im = 0;
    for (const Onset& o : onsets) {
      const double angle = 2 * M_PI * o.seconds / period;
      re += std::cos(angle);
      im += std::sin(angle);
    }
    const double magnitude = re * re + im * im;
    if (magnitude > bestMagnitude) bestMagnitude = magnitude, bestPeriod = period, bestPhase = std::atan2(im, re);
  }
  out.bpm = 60.0 / bestPeriod;
  double first = bestPhase / (2 * M_PI) * bestPeriod;
  while (first < 0) first += bestPeriod;
  out.firstBeatSeconds = first;
}

}  // namespace

BeatAnalysis Analyse(const engine::AudioClip& clip) {
  BeatAnalysis out;
  const uint_t rate = static_cast<uint_t>(clip.Frequency());
  const uint_t hop = HopFor(rate), window = 2 * hop;
  out.hopSeconds = static_cast<double>(hop) / rate;
  Owned<aubio_tempo_t> tempo(new_aubio_tempo("default", window, hop, rate));
  Owned<aubio_onset_t> onset(new_aubio_onset("complex", window, hop, rate));
  Owned<fvec_t> in(new_fvec(hop));
  Owned<fvec_t> beat(new_fvec(1));
  Owned<fvec_t> hit(new_fvec(1));
  if (!tempo || !onset || !in || !beat || !hit) return out;
  aubio_onset_set_minioi_ms(onset.get(), 60);
  std::vector<double> beats;
  const int channels = clip.Channels();
  const int frames = clip.FrameCount();
  for (int start = 0; start < frames; start += static_cast<int>(hop)) {
    double energy = 0;
    for (uint_t i = 0; i < hop; ++i) {
      const int f = start + static_cast<int>(i);
      float v = 0;
      if (f < frames)
        for (int c = 0; c < channels; ++c) v += clip.Sample(f, c);
      v /= static_cast<float>(channels);
      in->data[i] = v;
      energy += static_cast<double>(v) * v;
    }
    out.loudness.push_back(static_cast<float>(std::sqrt(energy / hop)));
    aubio_tempo_do(tempo.get(), in.get(), beat.get());
    if (beat->data[0] != 0) beats.push_back(aubio_tempo_get_last_s(tempo.get()));
    aubio_onset_do(onset.get(), in.get(), hit.get());
    if (hit->data[0] != 0)
      out.onsets.push_back({aubio_onset_get_last_s(onset.get()), aubio_onset_get_descriptor(onset.get())});
  }
  FitGrid(beats, out);
  RefineWithOnsets(out.onsets, out);
  return out;
}

}  // namespace music::autochart
