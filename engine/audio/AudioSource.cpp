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
  main_.clip = clip_;
}

void AudioSource::SetClip(ClipHandle clip) {
  clip_ = std::move(clip);
  main_ = AudioVoice{};
  main_.clip = clip_;
  playing_ = false;
  paused_ = false;
}

void AudioSource::Play() {
  if (!clip_) return;
  if (paused_) {
    UnPause();
    if (playing_) return;
  }
  if (playing_ || main_.position >= clip_->FrameCount()) main_.position = 0;
  main_.clip = clip_;
  main_.gain = 1;
  main_.active = true;
  playing_ = true;
  paused_ = false;
}

void AudioSource::PlayOneShot(ClipHandle clip, float volumeScale) {
  if (!clip) return;
  AudioVoice& voice = oneShots_[static_cast<size_t>(nextOneShot_)];
  nextOneShot_ = (nextOneShot_ + 1) % kMaxOneShots;
  voice.clip = std::move(clip);
  voice.position = 0;
  voice.gain = std::max(0.0f, volumeScale);
  voice.active = true;
  paused_ = false;
}

void AudioSource::Pause() {
  if (IsSounding()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::Stop() {
  main_.active = false;
  main_.position = 0;
  playing_ = false;
  paused_ = false;
  for (auto& v : oneShots_) v.active = false;
}

bool AudioSource::IsPlaying() const { return !paused_ && playing_ && main_.active; }

bool AudioSource::IsSounding() const {
  if (paused_) return false;
  return IsPlaying() || std::any_of(oneShots_.begin(), oneShots_.end(), [](const AudioVoice& v) { return v.active; });
}

int AudioSource::TimeSamples() const { return static_cast<int>(main_.position); }

void AudioSource::SetTimeSamples(int frame) {
  const int length = clip_ ? clip_->FrameCount() : 0;
  main_.position = std::clamp(frame, 0, length);
}

double AudioSource::Time() const { return clip_ ? main_.position / clip_->Frequency() : 0.0; }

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
  const bool advancing = !paused_ && playing_ && main_.active && clip_ && pitch > 0;
  const double step = advancing ? static_cast<double>(pitch) * clip_->Frequency() / outputRate : 0.0;
  timeline_.Record(outputFrame, main_.position, step);
}

void AudioSource::MixInto(float* out, int frames, int outputRate) {
  if (paused_) return;
  if (playing_) {
    main_.MixInto(out, frames, outputRate, pitch, volume, loop);
    if (!main_.active) playing_ = false;
  }
  for (auto& v : oneShots_) v.MixInto(out, frames, outputRate, pitch, volume, false);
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
