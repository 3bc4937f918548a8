// The world's audio mixer: renders every enabled AudioSource into interleaved stereo float frames
// at a fixed output rate. Obtained with world.Service<AudioMixer>(); sources join it when enabled
// and leave it when disabled.
//
// Threading contract
//  - The frame thread owns the world: it creates, enables, disables and destroys sources, and
//    calls every AudioSource method (play, pause, stop, seek, pitch, volume) and AdvanceSeconds.
//  - Render may be called from one other thread at a time (an audio device's callback) while the
//    frame thread runs. It takes the mixer's source list under a lock that enabling and disabling
//    take too, and each source's lock while it mixes that source: the frame thread can wait at
//    most one source's mix of one block (microseconds), never for a decoder.
//  - Streamed clips are decoded ahead by a worker per playing voice (AudioStream.h). Render takes
//    only frames already decoded; a frame not ready yet is played as silence while the position
//    moves on, so the music clock never depends on the decoder. AdvanceSeconds renders offline and
//    waits for the decoder instead, so offline captures are exact.
//  - Positions are published atomically: FramesRendered and AudioSource::TimeSamples can be read
//    by the frame thread at any moment without a lock.
//  - Settings the renderer reads (volume, pitch, loop, masterVolume) are atomics (AudioParam).
//
// Who calls Render decides how time passes for audio:
//  - headless: the frame loop advances this frame's share of game time (AdvanceSeconds, which keeps
//    a MixerClock so uneven frames add up exactly). Unless rendering is asked for (SetRendering),
//    it only moves the positions, exactly as mixing would, and neither decodes nor mixes;
//  - desktop: the backend renders as much as the device needs.
// Sources' positions are what has been rendered, in both cases.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioParam.h"
#include "engine/audio/MixerClock.h"
#include "engine/core/World.h"

namespace engine {

class AudioSource;

// The list of sources registered with one mixer. Sources hold it weakly, so a source that is
// disabled after the mixer is gone (world shutdown) has nothing to leave.
class AudioMixerVoices {
 public:
  void Add(AudioSource* source);
  void Remove(AudioSource* source);
  size_t Count() const;
  // Calls `each` for every source with the list locked (the renderer's walk).
  template <typename Each>
  void ForEach(Each&& each) {
    std::lock_guard lock(mutex_);
    for (AudioSource* source : sources_) each(*source);
  }
  // Whether the mixer makes sound (sources decode ahead only then).
  bool Rendering() const { return rendering_.load(std::memory_order_relaxed); }
  void SetRendering(bool on) { rendering_.store(on, std::memory_order_relaxed); }

 private:
  mutable std::mutex mutex_;
  std::vector<AudioSource*> sources_;
  std::atomic<bool> rendering_{true};
};

class AudioMixer : public WorldService {
 public:
  static constexpr int kOutputRate = 44100;
  static constexpr int kChannels = 2;

  explicit AudioMixer(World& world);

  // Fills `out` with frames * 2 floats (L, R), the sum of every registered source, clamped to -1..1.
  // Allocates nothing and never waits for a decoder (see the contract above).
  void Render(float* out, int frames);
  // Advances `seconds` of sound (converted to whole frames by the mixer's clock). While rendering,
  // the sound is made (waiting for decoders) and dropped, or appended to the capture buffer when
  // one is set; otherwise only the positions move. For the headless frame loop and tests.
  void AdvanceSeconds(double seconds);
  // While set, AdvanceSeconds appends what it renders here (tests and offline captures).
  void SetCapture(std::vector<float>* capture) { capture_ = capture; }
  // Off: AdvanceSeconds moves positions without decoding or mixing (headless runs that nobody
  // hears). On by default.
  void SetRendering(bool on) { voices_->SetRendering(on); }
  bool Rendering() const { return voices_->Rendering(); }

  AudioParam<float> masterVolume = 1;

  // Where the listener is on the output timeline, in output frames (fractional). The device output
  // sets a source (frames the device consumed minus its latency, read for the moment the frame
  // being made is expected on screen, so it holds still through the frame); without one the
  // listener hears exactly what has been rendered, as in headless runs. Either way the player's
  // audio offset is taken off: a player whose sound comes late hears an earlier frame. Frame
  // thread only.
  void SetHeardFrameSource(std::function<double()> source) { heardFrame_ = std::move(source); }
  // Seconds the player's sound comes late (calibration), positive when it comes late.
  void SetHeardOffsetSeconds(double seconds) { heardOffsetSeconds_ = seconds; }
  double HeardOffsetSeconds() const { return heardOffsetSeconds_; }
  double HeardFrame() const {
    const double device = heardFrame_ ? heardFrame_() : static_cast<double>(FramesRendered());
    return device - heardOffsetSeconds_ * kOutputRate;
  }

  int64_t FramesRendered() const { return framesRendered_.load(std::memory_order_acquire); }
  MixerClock& Clock() { return clock_; }
  size_t SourceCount() const { return voices_->Count(); }
  std::weak_ptr<AudioMixerVoices> Registry() const { return voices_; }

 private:
  void Mix(float* out, int frames, bool waitForStreams);

  std::shared_ptr<AudioMixerVoices> voices_;
  MixerClock clock_{kOutputRate};
  std::vector<float> scratch_;
  std::vector<float>* capture_ = nullptr;
  std::atomic<int64_t> framesRendered_{0};
  std::function<double()> heardFrame_;  // frame thread only
  double heardOffsetSeconds_ = 0;
};

}  // namespace engine
