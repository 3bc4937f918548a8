// Plays the world's mix through an SDL audio device. The mixer is rendered on the main thread,
// once per frame, just enough to keep a short, steady queue in the device (about 60 ms): the
// music's position is what has been rendered, so a long queue would put the sound behind the
// picture by that much. Without a usable device (no sound card) the silent 'dummy' driver takes
// over with one log line; without even that, the mix advances by frame time as in headless runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class AudioMixer;
}

namespace desktop {

struct AudioOutputOptions {
  double queueSeconds = 0.06;  // how much sound is kept ahead of the device
  // Render exactly each frame's share of time instead of topping up the queue: for the 'disk'
  // driver, which drains the queue as fast as it can, so a capture keeps the game's timing.
  bool followFrameTime = false;
};

class AudioOutput {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kChannels = 2;

  explicit AudioOutput(AudioOutputOptions options = {});
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // Opens the default device, or the 'dummy' driver when that fails. Returns false only when no
  // device could be opened at all; `report` says what was opened or why nothing was.
  bool Open(std::string* report = nullptr);
  void Close();
  bool HasDevice() const { return device_ != 0; }
  const std::string& DriverName() const { return driver_; }

  // Once per frame after the world's frame: tops the device queue up from the mixer.
  void Pump(engine::AudioMixer& mixer, double frameSeconds);

  // Frames of sound waiting in the device queue.
  int QueuedFrames() const;
  int TargetFrames() const { return targetFrames_; }

  // How many frames to render now: enough to bring `queued` up to `target`, at most `capacity`.
  static int FramesToTopUp(int queued, int target, int capacity);

 private:
  bool OpenWithCurrentDriver(std::string* error);
  void Queue(engine::AudioMixer& mixer, int frames);

  AudioOutputOptions options_;
  uint32_t device_ = 0;
  bool subsystemUp_ = false;
  std::string driver_;
  int targetFrames_;
  double frameFraction_ = 0;  // followFrameTime: the part of a frame carried to the next pump
  std::vector<float> buffer_;
};

}  // namespace desktop
