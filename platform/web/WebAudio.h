// Plays the world's mix through the page's Web Audio context (made and resumed by the page on the
// player's first tap; the game never starts sound before that).
//
// The context pulls blocks on the browser's main thread, between frames: each block renders the
// mixer straight into the context's buffer, as the desktop's device thread does. What the player
// hears is told by the context's own clock: getOutputTimestamp() says which context time is at
// the speakers at which page time (the output latency included; a line fitted through its
// readings, as they come once per audio callback with its jitter), each block's playbackTime says
// where its first frame sits on that clock, so the heard mixer frame at the moment the frame being
// made is expected on screen (AimAt) is read off the recorded blocks, never off the frames
// rendered.
//
// The frame thread beats a heartbeat every frame (Pump); when frames stop (a hidden tab) for longer
// than kStallSeconds, one block fades out, then the blocks go out silent and every source is held
// where it is; the first block after frames come back fades in, as on the desktop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/ClockFit.h"
#include "engine/audio/PlaybackTimeline.h"

namespace engine {
class AudioMixer;
}

namespace web {

class WebAudio {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kChannels = 2;
  static constexpr int kBlockFrames = 1024;  // what the context asks for at a time (about 23 ms)
  static constexpr double kStallSeconds = 0.25;

  WebAudio() = default;
  ~WebAudio();
  WebAudio(const WebAudio&) = delete;
  WebAudio& operator=(const WebAudio&) = delete;

  // Connects to the page's audio context; false (with `report` saying why) when the page has none,
  // and the mix then follows frame time as in headless runs.
  bool Open(std::string* report);
  void Close();
  bool Playing() const { return open_; }

  // Once per frame after the world's frame; hands `mixer` over the first time.
  void Pump(engine::AudioMixer& mixer, double frameSeconds);
  void Detach();
  // Once per frame, before the world's frame: heard positions are read for page time `pageMs`
  // (performance.now(), when the frame being made is expected on screen) until the next call.
  // Takes one reading of the context's output clock.
  void AimAt(double pageMs);
  // The mixer output frame heard at the aimed moment; -1 before anything was handed over.
  double HeardMixerFrame() const;

  // Called by the page's audio node: renders `frames` into the block buffer (interleaved stereo)
  // for the block that starts playing at context time `playbackTime`; returns the buffer.
  float* RenderBlock(int frames, double playbackTime);
  long Stalls() const { return stalls_; }

 private:
  bool open_ = false;
  engine::AudioMixer* mixer_ = nullptr;
  std::vector<float> block_;
  engine::PlaybackTimeline contextToMixer_;
  // The context's seconds at the speakers against the page's: a line through its readings, so
  // the heard position moves evenly between the audio callbacks.
  engine::ClockFit outputClock_;
  // Context time at which each block starts against the frames handed to the node before it.
  engine::ClockFit blockStarts_;
  int64_t framesHanded_ = 0;
  bool contextRunning_ = false;
  double aimMs_ = 0;
  double heartbeat_ = 0;  // performance.now() of the latest frame, ms
  bool holding_ = false;
  long stalls_ = 0;
};

}  // namespace web
