#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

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
    if (stretch_) feed_.SetClip(clip_);
    stretchRestart_ = true;
    playing_ = false;
    paused_ = false;
    PublishLocked();
    PrefetchLocked();  // the first sound is ready long before Play
  }
}

void AudioSource::PrefetchLocked() {
  // While stretching only the feed reads the clip; it starts again where the output stands.
  const bool stretching = StretchingLocked();
  AudioVoice& reader = stretching ? feed_ : main_;
  if (!reader.stream) return;
  // The feed starts the stretcher's lead before the position (MixStretchedLocked).
  const double lead = stretching && main_.clip ? stretch_->LeadFrames() * main_.clip->Frequency() / AudioMixer::kOutputRate : 0.0;
  const auto voices = registry_.lock();
  if (voices && voices->Rendering()) reader.stream->Prefetch(static_cast<int64_t>(std::max(0.0, main_.position - lead)));
}

namespace {
constexpr int kStretchBlock = 512;   // frames fed to or taken from the stretcher at a time
// The stretcher holds back up to this many frames before its first output (its windows at the
// slowest tempo, with room): a block never feeds more than this plus what it plays.
constexpr int kStretchLead = 16384;
}  // namespace

bool AudioSource::SetTempo(double tempo) {
  tempo = std::clamp(tempo, 0.25, 1.0);
  if (tempo != 1.0 && !TimeStretch::Available()) return false;
  // A stretcher for a new tempo is made and warmed up here, outside the lock, so the renderer
  // never waits for it; only the frame thread changes stretch_, so reading it here is safe.
  std::unique_ptr<TimeStretch> made;
  if (tempo != 1.0 && (!stretch_ || stretch_->Tempo() != tempo)) {
    made = std::make_unique<TimeStretch>(AudioMixer::kOutputRate);
    made->SetTempo(tempo);
  }
  AudioVoice oldFeed;
  {
    std::lock_guard lock(mutex_);
    if (made) {
      std::swap(stretch_, made);
      if (feed_.clip != clip_ || !feed_.clip) {
        std::swap(oldFeed, feed_);
        feed_.SetClip(clip_);
      }
      if (feedScratch_.empty()) {
        feedScratch_.assign(static_cast<size_t>(kStretchBlock) * 2, 0.0f);
        outScratch_.assign(static_cast<size_t>(kStretchBlock) * 2, 0.0f);
      }
    }
    tempo_ = tempo;
    stretchRestart_ = true;
    PrefetchLocked();
  }
  return true;  // the old stretcher and feed go here, outside the lock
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
  stretchRestart_ = true;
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
  stretchRestart_ = true;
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
  stretchRestart_ = true;
  PublishLocked();
  PrefetchLocked();
}

double AudioSource::Time() const { return clip_ ? published_.load(std::memory_order_acquire) / clip_->Frequency() : 0.0; }

void AudioSource::SetTime(double seconds) {
  if (!clip_) return;
  // Clamped as a double before the cast, since a very large time would not fit in an int.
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
  const double speed = StretchingLocked() ? static_cast<double>(static_cast<float>(p * tempo_)) : static_cast<double>(p);
  const double step = advancing ? speed * main_.clip->Frequency() / outputRate : 0.0;
  timeline_.Record(outputFrame, main_.position, step);
}

void AudioSource::MixInto(float* out, int frames, int outputRate, bool waitForStreams) {
  const float p = pitch, v = volume;
  const bool l = loop;
  std::lock_guard lock(mutex_);
  if (paused_) return;
  if (playing_) {
    if (StretchingLocked())
      MixStretchedLocked(out, frames, outputRate, p, v, l, waitForStreams);
    else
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
    main_.Advance(frames, outputRate, StretchingLocked() ? static_cast<float>(p * tempo_) : p, l);
    stretchRestart_ = true;  // nothing was fed: whoever mixes next starts from the position
    if (!main_.active) playing_ = false;
    PublishLocked();
  }
  for (auto& voice : oneShots_) voice.Advance(frames, outputRate, p, false);
}

void AudioSource::MixStretchedLocked(float* out, int frames, int outputRate, float pitch, float volume, bool loop,
                                     bool waitForStreams) {
  if (!(pitch > 0)) return;  // as unstretched: a held note of nothing
  if (stretchRestart_) {
    // The stretcher's output runs LeadFrames ahead of its input: feeding starts that much earlier
    // (silence before the clip's start), so what comes out is what the position says.
    stretch_->Reset();
    const double lead = stretch_->LeadFrames() * pitch * main_.clip->Frequency() / outputRate;
    feed_.position = main_.position - lead;
    feed_.active = main_.active;
    feed_.gain = 1;
    stretchRestart_ = false;
    if (feed_.position < 0) {
      int silent = static_cast<int>(std::lround(-feed_.position * outputRate / (pitch * main_.clip->Frequency())));
      feed_.position = 0;
      std::fill(feedScratch_.begin(), feedScratch_.end(), 0.0f);
      while (silent > 0) {
        const int n = std::min(silent, kStretchBlock);
        stretch_->Put(feedScratch_.data(), n);
        silent -= n;
      }
    }
  }
  const float level = std::clamp(volume, 0.0f, 1.0f) * main_.gain;
  // Bounded work per block: what this block plays at this tempo, plus the stretcher's lead.
  int feedBudget = static_cast<int>(frames * tempo_ * pitch) + kStretchLead;
  for (int done = 0; done < frames;) {
    const int want = std::min(kStretchBlock, frames - done);
    while (stretch_->Ready() < want && feed_.active && feedBudget > 0) {
      std::fill(feedScratch_.begin(), feedScratch_.end(), 0.0f);
      feed_.MixInto(feedScratch_.data(), kStretchBlock, outputRate, pitch, 1.0f, loop, waitForStreams);
      stretch_->Put(feedScratch_.data(), kStretchBlock);
      feedBudget -= kStretchBlock;
    }
    // What the stretcher cannot give yet (the clip's end, or the budget spent) is silence; the
    // position moves on regardless, as for a stream that has not decoded yet.
    const int got = stretch_->Take(outScratch_.data(), want);
    float* to = out + 2 * static_cast<size_t>(done);
    for (int k = 0; k < 2 * got; ++k) to[k] += outScratch_[static_cast<size_t>(k)] * level;
    done += want;
  }
  main_.Advance(frames, outputRate, static_cast<float>(pitch * tempo_), loop);
}

void AudioSource::OnEnable() {
  if (auto voices = GetWorld().Service<AudioMixer>().Registry().lock()) {
    voices->Add(this);
    registry_ = voices;
  }
  // The flag outlives a disable, so enabling the source again does not restart the clip.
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
