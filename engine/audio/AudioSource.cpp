#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioMixer.h"

namespace engine {

AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource>(other),
      volume(other.volume),
      pitch(other.pitch),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      clip_(other.clip_) {
  main_.SetClip(clip_);
}

void AudioSource::SetClip(ClipHandle clip) {
  // The old voice (and its decoder) goes outside the lock, so the renderer never waits for it.
  AudioVoice old;
  {
    std::lock_guard lock(mutex_);
    clip_ = std::move(clip);
    std::swap(old, main_);
    main_.SetClip(clip_);
    playing_ = false;
    paused_ = false;
    PublishLocked();
    PrefetchLocked();  // the first sound is ready long before Play
  }
}

void AudioSource::PrefetchLocked() {
  if (!main_.stream) return;
  const auto voices = registry_.lock();
  if (voices && voices->Rendering()) main_.stream->Prefetch(static_cast<int64_t>(main_.position));
}

void AudioSource::Play() {
  if (!clip_) return;
  std::lock_guard lock(mutex_);
  if (paused_) {
    paused_ = false;
    if (playing_) return;
  }
  if (playing_ || main_.position >= clip_->FrameCount()) main_.position = 0;
  main_.gain = 1;
  main_.active = true;
  playing_ = true;
  paused_ = false;
  PublishLocked();
  PrefetchLocked();
}

void AudioSource::PlayOneShot(ClipHandle clip, float volumeScale) {
  if (!clip) return;
  AudioVoice old;
  std::lock_guard lock(mutex_);
  AudioVoice& voice = oneShots_[static_cast<size_t>(nextOneShot_)];
  nextOneShot_ = (nextOneShot_ + 1) % kMaxOneShots;
  if (voice.clip != clip) {
    std::swap(old, voice);
    voice.SetClip(std::move(clip));
  }
  voice.position = 0;
  voice.gain = std::max(0.0f, volumeScale);
  voice.active = true;
  if (voice.stream) voice.stream->Prefetch(0);
  paused_ = false;
}

void AudioSource::Pause() {
  std::lock_guard lock(mutex_);
  if (IsSoundingLocked()) paused_ = true;
}

void AudioSource::UnPause() {
  std::lock_guard lock(mutex_);
  paused_ = false;
}

void AudioSource::Stop() {
  std::lock_guard lock(mutex_);
  main_.active = false;
  main_.position = 0;
  playing_ = false;
  paused_ = false;
  for (auto& v : oneShots_) v.active = false;
  PublishLocked();
}

bool AudioSource::IsPlaying() const {
  std::lock_guard lock(mutex_);
  return IsPlayingLocked();
}

bool AudioSource::IsSoundingLocked() const {
  if (paused_) return false;
  return IsPlayingLocked() || std::any_of(oneShots_.begin(), oneShots_.end(), [](const AudioVoice& v) { return v.active; });
}

bool AudioSource::IsSounding() const {
  std::lock_guard lock(mutex_);
  return IsSoundingLocked();
}

bool AudioSource::IsPaused() const {
  std::lock_guard lock(mutex_);
  return paused_;
}

int AudioSource::TimeSamples() const { return static_cast<int>(published_.load(std::memory_order_acquire)); }

void AudioSource::SetTimeSamples(int frame) {
  const int length = clip_ ? clip_->FrameCount() : 0;
  std::lock_guard lock(mutex_);
  main_.position = std::clamp(frame, 0, length);
  PublishLocked();
  PrefetchLocked();
}

double AudioSource::Time() const { return clip_ ? published_.load(std::memory_order_acquire) / clip_->Frequency() : 0.0; }

void AudioSource::SetTime(double seconds) {
  if (!clip_) return;
  SetTimeSamples(static_cast<int>(std::clamp(seconds * clip_->Frequency(), 0.0, static_cast<double>(clip_->FrameCount()))));
}

std::optional<double> AudioSource::HeardTimeSamples() const {
  const auto* mixer = GetWorld().FindService<AudioMixer>();
  if (!mixer) return std::nullopt;
  return timeline_.ClipFrameAt(mixer->HeardFrame());
}

void AudioSource::RecordBlock(int64_t outputFrame, int outputRate) {
  const float p = pitch;
  std::lock_guard lock(mutex_);
  const bool advancing = IsPlayingLocked() && main_.clip && p > 0;
  const double step = advancing ? static_cast<double>(p) * main_.clip->Frequency() / outputRate : 0.0;
  timeline_.Record(outputFrame, main_.position, step);
}

void AudioSource::MixInto(float* out, int frames, int outputRate, bool waitForStreams) {
  const float p = pitch, v = volume;
  const bool l = loop;
  std::lock_guard lock(mutex_);
  if (paused_) return;
  if (playing_) {
    main_.MixInto(out, frames, outputRate, p, v, l, waitForStreams);
    if (!main_.active) playing_ = false;
    PublishLocked();
  }
  for (auto& voice : oneShots_) voice.MixInto(out, frames, outputRate, p, v, false, waitForStreams);
}

void AudioSource::AdvanceWithoutMixing(int frames, int outputRate) {
  const float p = pitch;
  const bool l = loop;
  std::lock_guard lock(mutex_);
  if (paused_) return;
  if (playing_) {
    main_.Advance(frames, outputRate, p, l);
    if (!main_.active) playing_ = false;
    PublishLocked();
  }
  for (auto& voice : oneShots_) voice.Advance(frames, outputRate, p, false);
}

void AudioSource::OnEnable() {
  if (auto voices = GetWorld().Service<AudioMixer>().Registry().lock()) {
    voices->Add(this);
    registry_ = voices;
  }
  if (playOnAwake && !awakePlayed_) {
    awakePlayed_ = true;
    Play();
  }
}

void AudioSource::OnDisable() {
  if (auto voices = registry_.lock()) voices->Remove(this);
  registry_.reset();
  timeline_.Clear();
}

}  // namespace engine
