#include "engine/audio/TimeStretch.h"

#include <algorithm>
#include <cmath>
#include <vector>

#if VELMORA_HAVE_SOUNDTOUCH
#include <SoundTouch.h>
#endif

namespace engine {

namespace {
// Enough sound to fill every internal buffer of the stretcher at the slowest practice speed.
constexpr int kWarmUpFrames = 32768;
}  // namespace

#if VELMORA_HAVE_SOUNDTOUCH

struct TimeStretch::Impl {
  soundtouch::SoundTouch touch;
  int sampleRate = 0;
};

bool TimeStretch::Available() { return true; }

TimeStretch::TimeStretch(int sampleRate) : impl_(std::make_unique<Impl>()) {
  impl_->sampleRate = sampleRate;
  impl_->touch.setSampleRate(static_cast<unsigned>(sampleRate));
  impl_->touch.setChannels(kChannels);
  // Music rather than speech: the library's defaults pick the sequence length from the tempo.
  impl_->touch.setSetting(SETTING_USE_QUICKSEEK, 0);
  SetTempo(1);
}

TimeStretch::~TimeStretch() = default;

void TimeStretch::SetTempo(double tempo) {
  tempo_ = tempo;
  impl_->touch.setTempo(tempo);
  impl_->touch.clear();
  // A click train through once: it grows the buffers to their full size before the renderer uses
  // them, and tells where a fresh stream's output lies against its input. The clicks are spaced
  // unevenly against the library's splices, so their mean offset is the steady lead, not one
  // splice's phase.
  constexpr int kClicks = 12;
  constexpr double kSpacing = 0.437;  // seconds
  const int rate = impl_->sampleRate;
  const int clickEvery = static_cast<int>(kSpacing * rate);
  const int firstClick = rate / 4;
  const int frames = firstClick + kClicks * clickEvery;
  std::vector<float> input(static_cast<size_t>(frames) * kChannels, 0.0f);
  for (int c = 0; c < kClicks; ++c) input[static_cast<size_t>(firstClick + c * clickEvery) * kChannels] = 1.0f;
  std::vector<float> output;
  std::vector<float> block(static_cast<size_t>(kWarmUpFrames) * kChannels);
  for (int at = 0; at < frames; at += 512) {
    impl_->touch.putSamples(input.data() + static_cast<size_t>(at) * kChannels, static_cast<unsigned>(std::min(512, frames - at)));
    while (const unsigned got = impl_->touch.receiveSamples(block.data(), kWarmUpFrames))
      output.insert(output.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(got * kChannels));
  }
  impl_->touch.clear();
  // Each click comes out as a short burst; its loudest frame marks it.
  double sum = 0;
  int found = 0;
  const size_t outFrames = output.size() / kChannels;
  for (int c = 0; c < kClicks; ++c) {
    const double expected = (firstClick + c * clickEvery) / tempo;
    const size_t from = static_cast<size_t>(std::max(0.0, expected - 0.15 * rate / tempo));
    const size_t to = std::min(outFrames, static_cast<size_t>(expected + 0.15 * rate / tempo));
    size_t loudest = to;
    float peak = 0.1f;
    for (size_t i = from; i < to; ++i)
      if (std::fabs(output[i * kChannels]) > peak) peak = std::fabs(output[i * kChannels]), loudest = i;
    if (loudest == to) continue;
    sum += (expected - static_cast<double>(loudest)) * tempo;
    ++found;
  }
  leadFrames_ = found > 0 ? sum / found : 0;
}

void TimeStretch::Reset() { impl_->touch.clear(); }

void TimeStretch::Put(const float* frames, int count) {
  if (count > 0) impl_->touch.putSamples(frames, static_cast<unsigned>(count));
}

int TimeStretch::Ready() const { return static_cast<int>(impl_->touch.numSamples()); }

int TimeStretch::Take(float* out, int count) {
  if (count <= 0) return 0;
  return static_cast<int>(impl_->touch.receiveSamples(out, static_cast<unsigned>(count)));
}

#else

// Without the library: frames pass through unchanged (the caller checks Available() first).
struct TimeStretch::Impl {
  std::vector<float> fifo;
  size_t head = 0;
};

bool TimeStretch::Available() { return false; }

TimeStretch::TimeStretch(int) : impl_(std::make_unique<Impl>()) {
  impl_->fifo.reserve(static_cast<size_t>(kWarmUpFrames) * kChannels);
}

TimeStretch::~TimeStretch() = default;

void TimeStretch::SetTempo(double tempo) {
  tempo_ = tempo;
  Reset();
}

void TimeStretch::Reset() {
  impl_->fifo.clear();
  impl_->head = 0;
}

void TimeStretch::Put(const float* frames, int count) {
  if (count > 0) impl_->fifo.insert(impl_->fifo.end(), frames, frames + static_cast<size_t>(count) * kChannels);
}

int TimeStretch::Ready() const { return static_cast<int>((impl_->fifo.size() - impl_->head) / kChannels); }

int TimeStretch::Take(float* out, int count) {
  const int n = std::min(count, Ready());
  std::copy_n(impl_->fifo.begin() + static_cast<std::ptrdiff_t>(impl_->head), static_cast<size_t>(n) * kChannels, out);
  impl_->head += static_cast<size_t>(n) * kChannels;
  if (impl_->head == impl_->fifo.size()) Reset();
  return n;
}

#endif

}  // namespace engine
