#include "engine/audio/AudioMixer.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"

namespace engine {

void AudioMixerVoices::Add(AudioSource* source) {
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioMixerVoices::Remove(AudioSource* source) { std::erase(sources_, source); }

AudioMixer::AudioMixer(World& /*world*/) : voices_(std::make_shared<AudioMixerVoices>()) {
  // One second of stereo is far more than a frame asks for; AdvanceSeconds renders in slices of it.
  scratch_.resize(static_cast<size_t>(kOutputRate) * kChannels);
}

void AudioMixer::Render(float* out, int frames) {
  if (frames <= 0) return;
  std::fill(out, out + static_cast<size_t>(frames) * kChannels, 0.0f);
  for (AudioSource* source : voices_->Sources()) {
    source->RecordBlock(framesRendered_, kOutputRate);
    source->MixInto(out, frames, kOutputRate);
  }
  const float master = std::clamp(masterVolume, 0.0f, 1.0f);
  for (size_t i = 0; i < static_cast<size_t>(frames) * kChannels; ++i) out[i] = std::clamp(out[i] * master, -1.0f, 1.0f);
  framesRendered_ += frames;
}

void AudioMixer::AdvanceSeconds(double seconds) {
  int frames = clock_.FramesFor(seconds);
  const int slice = static_cast<int>(scratch_.size() / kChannels);
  while (frames > 0) {
    const int n = std::min(frames, slice);
    Render(scratch_.data(), n);
    if (capture_) capture_->insert(capture_->end(), scratch_.begin(), scratch_.begin() + static_cast<ptrdiff_t>(n) * kChannels);
    frames -= n;
  }
}

}  // namespace engine
