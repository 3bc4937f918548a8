// A component that plays clips through the world's AudioMixer: one main clip with play / pause /
// stop and a read/write position, plus overlapping one-shot voices. Its position is what the mixer
// has played of the main clip, so it follows the mixer's rendering (game time in headless runs,
// the device on desktop), never the wall clock.
//
// Threads (see AudioMixer.h): every method here is for the frame thread, except MixInto and
// AdvanceWithoutMixing, which the mixer calls from whichever thread renders. The two meet under
// this source's own lock, held for a few microseconds (one block's mix of this source); the
// position is also published atomically, so TimeSamples never waits at all.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioParam.h"
#include "engine/audio/AudioVoice.h"
#include "engine/audio/PlaybackTimeline.h"
#include "engine/audio/TimeStretch.h"
#include "engine/core/Component.h"

namespace engine {

class AudioMixerVoices;

class AudioSource : public ComponentOf<AudioSource> {
 public:
  static constexpr int kMaxOneShots = 8;

  // Designer-visible settings, read by the mixer at every render.
  AudioParam<float> volume = 1;     // 0..1 (values outside are clamped when mixing)
  AudioParam<float> pitch = 1;      // playback speed; 0.5 plays at half speed, 0 is silent and stops the position
  AudioParam<bool> loop = false;    // the main clip starts again at its end
  bool playOnAwake = false;  // Play() the first time the source is enabled

  AudioSource() = default;
  AudioSource(const AudioSource& other);  // copies clip and settings, not the playback state

  // Speed of the main clip without a change of pitch (time-stretched), 0.25..1; 1 (the default)
  // plays the clip directly. The position then moves tempo x pitch as fast, and is the position of
  // the stretched sound that comes out, so everything that follows the clock follows the slowed
  // song. Frame thread only; it allocates the stretcher when first asked. Returns false (and
  // stays at 1) when this build has no stretcher (TimeStretch::Available).
  bool SetTempo(double tempo);
  double Tempo() const { return tempo_; }

  // The main clip. Setting it stops playback and moves the position to 0. A streamed clip gets a
  // decoder of its own here (nothing is decoded until the mixer needs sound from it).
  void SetClip(ClipHandle clip);
  const ClipHandle& Clip() const { return clip_; }

  // Paused: resumes where it was. Playing: starts again from the beginning. Stopped: starts at the
  // current position (0 after Stop, wherever SetTimeSamples put it, 0 again once the clip had
  // played to its end). Without a clip nothing happens.
  void Play();
  // Plays `clip` once on its own voice, overlapping the main clip and earlier one-shots; when all
  // voices are busy the oldest one is replaced. volumeScale multiplies `volume`.
  void PlayOneShot(ClipHandle clip, float volumeScale = 1);
  // Holds the main clip and every one-shot where they are.
  void Pause();
  void UnPause();
  void Resume() { UnPause(); }
  // Ends the main clip (position back to 0) and every one-shot.
  void Stop();

  // The main clip is playing (false while paused, stopped, or after it played to its end).
  bool IsPlaying() const;
  // The main clip or a one-shot is sounding.
  bool IsSounding() const;
  bool IsPaused() const;

  // Position of the main clip in frames of its own rate ("samples" per channel). A clip that has
  // played to its end without looping stops with the position at its frame count.
  int TimeSamples() const;
  // Clamped to 0..frame count. Takes effect for the next render; a paused source stays paused.
  void SetTimeSamples(int frame);
  double Time() const;  // seconds
  void SetTime(double seconds);
  // Position of the main clip that the listener hears now (the mixer's heard frame, see
  // AudioMixer::HeardFrame), fractional; nothing while the main clip is not advancing there
  // (paused, stopped, or started so recently that the device has not played it yet).
  std::optional<double> HeardTimeSamples() const;

  // Called by the AudioMixer before MixInto: the next block starts at mixer output frame `outputFrame`.
  void RecordBlock(int64_t outputFrame, int outputRate);

  // Called by the AudioMixer: adds this source's sound for `frames` stereo frames to `out`.
  // `waitForStreams`: offline rendering, where a streamed clip's frames are waited for.
  void MixInto(float* out, int frames, int outputRate, bool waitForStreams = false);
  // Called by the AudioMixer when it advances without rendering: positions move as MixInto's would.
  void AdvanceWithoutMixing(int frames, int outputRate);

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool IsPlayingLocked() const { return !paused_ && playing_ && main_.active; }
  bool IsSoundingLocked() const;
  void PublishLocked() { published_.store(main_.position, std::memory_order_release); }
  // Lets a streamed main clip decode ahead from where it will play (only when the mixer renders,
  // so a run that never renders never decodes).
  void PrefetchLocked();
  bool StretchingLocked() const { return stretch_ && tempo_ != 1.0; }
  // The main clip through the stretcher: `feed_` reads ahead into it, `main_` keeps the position
  // of what comes out.
  void MixStretchedLocked(float* out, int frames, int outputRate, float pitch, float volume, bool loop, bool waitForStreams);

  mutable std::mutex mutex_;
  ClipHandle clip_;  // frame thread only; the voice holds its own reference for the renderer
  AudioVoice main_;
  std::array<AudioVoice, kMaxOneShots> oneShots_{};
  int nextOneShot_ = 0;
  bool playing_ = false;  // main voice
  bool paused_ = false;
  bool awakePlayed_ = false;
  std::atomic<double> published_{0};
  std::weak_ptr<AudioMixerVoices> registry_;
  PlaybackTimeline timeline_;
  double tempo_ = 1;  // frame thread writes under the lock
  std::unique_ptr<TimeStretch> stretch_;
  AudioVoice feed_;           // the stretcher's input reader (its own stream)
  bool stretchRestart_ = true;  // the output position moved: the stretcher starts again from it
  std::vector<float> feedScratch_, outScratch_;
};

}  // namespace engine
