/*
 * Sums the registered sources into clamped stereo and counts the frames rendered. Render mixes for
 * a device without waiting for decoders, while AdvanceSeconds turns game time into frames and
 * either mixes them in slices or just moves positions. On both paths the count grows only after
 * every source has handled the block.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"

namespace engine {

void AudioMixerVoices::Add(AudioSource* source) {
  std::lock_guard lock(mutex_);
  // A source listed twice would be mixed, and moved on, twice per block.
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioMixerVoices::Remove(AudioSource* source) {
  // ForEach holds this lock for its whole walk, so once Remove returns no walk is still using the
  // source.
  std::lock_guard lock(mutex_);
  std::erase(sources_, source);
}

size_t AudioMixerVoices::Count() const {
  std::lock_guard lock(mutex_);
  return sources_.size();
}

AudioMixer::AudioMixer(World& /*world*/) : voices_(std::make_shared<AudioMixerVoices>()) {
  // One second of stereo is far more than a frame asks for; AdvanceSeconds renders in slices of it.
  scratch_.resize(static_cast<size_t>(kOutputRate) * kChannels);
}

void AudioMixer::Mix(float* out, int frames, bool waitForStreams) {
  if (frames <= 0) return;
  std::fill(out, out + static_cast<size_t>(frames) * kChannels, 0.0f);
  const int64_t blockStart = framesRendered_.load(std::memory_order_relaxed);
  voices_->ForEach([&](AudioSource& source) {
    // Must precede MixInto, which moves the position that RecordBlock stores for the block's
    // start.
    source.RecordBlock(blockStart, kOutputRate);
    source.MixInto(out, frames, kOutputRate, waitForStreams);
  });
  const float master = std::clamp(masterVolume.Get(), 0.0f, 1.0f);
  // Clamped after summing: two samples of 0.8 make 1.6, which leaves as 1.0 at full master volume.
  for (size_t i = 0; i < static_cast<size_t>(frames) * kChannels; ++i) out[i] = std::clamp(out[i] * master, -1.0f, 1.0f);
  framesRendered_.fetch_add(frames, std::memory_order_acq_rel);
}

void AudioMixer::Render(float* out, int frames) { Mix(out, frames, false); }

void AudioMixer::AdvanceSeconds(double seconds) {
  int frames = clock_.FramesFor(seconds);
  const int slice = static_cast<int>(scratch_.size() / kChannels);
  // Read once, so all slices of a call go the same way.
  const bool rendering = Rendering();
  while (frames > 0) {
    // With a slice of 44100 frames, 110250 go as 44100, 44100 and 22050.
    const int n = std::min(frames, slice);
    if (rendering) {
      Mix(scratch_.data(), n, true);
      if (capture_) capture_->insert(capture_->end(), scratch_.begin(), scratch_.begin() + static_cast<ptrdiff_t>(n) * kChannels);
    } else {
      const int64_t blockStart = framesRendered_.load(std::memory_order_relaxed);
      voices_->ForEach([&](AudioSource& source) {
        source.RecordBlock(blockStart, kOutputRate);
        source.AdvanceWithoutMixing(n, kOutputRate);
      });
      framesRendered_.fetch_add(n, std::memory_order_acq_rel);
    }
    frames -= n;
  }
}

}  // namespace engine
