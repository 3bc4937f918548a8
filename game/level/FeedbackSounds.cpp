/*
 * Builds a mono clip sample by sample: averaged sine partials are blended with seeded noise,
 * shaped by an exponential decay and linear edge fades, then clamped. Phases and noise state carry
 * over between samples, so the loop must run in order.
 */
#include "game/level/FeedbackSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"

namespace level_feedback {

namespace {
constexpr float kEdgeSeconds = 0.003f;
}  // namespace

engine::ClipHandle Synthesize(const char* name, const ToneSpec& spec, int sampleRate) {
  const float rate = static_cast<float>(sampleRate);
  const size_t length = static_cast<size_t>(std::max(0.0f, spec.seconds) * rate);
  std::vector<float> samples(length, 0.0f);
  std::vector<double> phase(spec.hz.size(), 0.0);
  uint32_t noiseState = 0x9e3779b9u;  // the same noise every time: the same bytes for the same spec
  const float partials = static_cast<float>(std::max<size_t>(1, spec.hz.size()));
  for (size_t n = 0; n < length; ++n) {
    const float t = static_cast<float>(n) / rate;
    const float along = spec.seconds > 0 ? t / spec.seconds : 0;
    const float glide = spec.sweepTo > 0 ? std::pow(spec.sweepTo, along) : 1.0f;
    float tone = 0;
    for (size_t k = 0; k < spec.hz.size(); ++k) {
      // Phase is accumulated because the glide changes the pitch at each sample; multiplying the
      // current pitch by the elapsed time would bend the sweep wrongly.
      phase[k] += 2.0 * engine::kPi * spec.hz[k] * glide / rate;
      tone += static_cast<float>(std::sin(phase[k]));
    }
    tone /= partials;
    noiseState = noiseState * 1664525u + 1013904223u;
    const float noise = static_cast<float>(noiseState >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    const float mixed = tone * (1 - spec.noise) + noise * spec.noise;
    const float envelope = spec.decay > 0 ? std::exp(-t / spec.decay) : 1.0f;
    // The fade is 0 at the first sample, 0.5 after 1.5 ms and 1 from 3 ms; a clip under 6 ms never
    // reaches 1.
    const float edge = std::min({1.0f, t / kEdgeSeconds, (spec.seconds - t) / kEdgeSeconds});
    samples[n] = std::clamp(spec.volume * envelope * std::max(0.0f, edge) * mixed, -1.0f, 1.0f);
  }
  return std::make_shared<engine::AudioClip>(name, 1, sampleRate, std::move(samples));
}

}  // namespace level_feedback
