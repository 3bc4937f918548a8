// The world's audio mixer: renders every enabled AudioSource into interleaved stereo float frames
// at a fixed output rate. Obtained with world.Service<AudioMixer>(); sources join it when enabled
// and leave it when disabled.
//
// Who calls Render decides how time passes for audio:
//  - headless: the frame loop renders this frame's share of game time (AdvanceSeconds, which keeps
//    a MixerClock so uneven frames add up exactly) and discards the sound or captures it;
//  - desktop: the backend renders on the main thread as much as the device queue needs.
// Sources' positions are what has been rendered, in both cases.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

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
  const std::vector<AudioSource*>& Sources() const { return sources_; }

 private:
  std::vector<AudioSource*> sources_;
};

class AudioMixer : public WorldService {
 public:
  static constexpr int kOutputRate = 44100;
  static constexpr int kChannels = 2;

  explicit AudioMixer(World& world);

  // Fills `out` with frames * 2 floats (L, R), the sum of every registered source, clamped to -1..1.
  // Allocates nothing.
  void Render(float* out, int frames);
  // Renders `seconds` of sound (converted to whole frames by the mixer's clock) and drops it, or
  // appends it to the capture buffer when one is set. For the headless frame loop and tests.
  void AdvanceSeconds(double seconds);
  // While set, AdvanceSeconds appends what it renders here (tests and offline captures).
  void SetCapture(std::vector<float>* capture) { capture_ = capture; }

  float masterVolume = 1;

  // Where the listener is on the output timeline, in output frames (fractional). The device output
  // sets a source (frames the device consumed minus its latency and the player's offset); without
  // one the listener hears exactly what has been rendered, as in headless runs.
  void SetHeardFrameSource(std::function<double()> source) { heardFrame_ = std::move(source); }
  double HeardFrame() const { return heardFrame_ ? heardFrame_() : static_cast<double>(framesRendered_); }

  int64_t FramesRendered() const { return framesRendered_; }
  MixerClock& Clock() { return clock_; }
  size_t SourceCount() const { return voices_->Sources().size(); }
  std::weak_ptr<AudioMixerVoices> Registry() const { return voices_; }

 private:
  std::shared_ptr<AudioMixerVoices> voices_;
  MixerClock clock_{kOutputRate};
  std::vector<float> scratch_;
  std::vector<float>* capture_ = nullptr;
  int64_t framesRendered_ = 0;
  std::function<double()> heardFrame_;
};

}  // namespace engine
