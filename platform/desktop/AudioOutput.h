// Plays the world's mix through an SDL audio device.
//
// Device-thread mode (the game's): the mixer is rendered on the device's own thread, in SDL's
// callback, block by block as the device asks; the frame thread only changes sources (play,
// pause, seek, pitch, volume) and reads positions back, so a slow frame never starves the device
// and a sound effect is heard within one block. What the player hears is published for the frame
// thread: frames the device consumed, less the device's latency (one block: SDL reports none), at
// the moment the frame thread aims at (AimAt: when the frame being made is expected on screen);
// the mixer takes the player's audio offset off that (AudioMixer::HeardFrame). The frame thread
// beats a heartbeat every frame (Pump); when it stops for longer than `stallSeconds`, the device
// fades the mix out over one block and holds every source where it is, and fades back in when the
// frames come back, so nothing passes in the music while the picture is frozen.
//
// Queued mode: the main thread tops up a short queue (about 60 ms) once per frame, or renders
// exactly each frame's share (`followFrameTime`, for SDL's disk driver, which drains as fast as it
// can). Without a usable device the silent 'dummy' driver takes over with one log line; without
// even that, the mix advances by frame time as in headless runs.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/PlaybackTimeline.h"

namespace engine {
class AudioMixer;
class AudioMixerVoices;
}  // namespace engine

namespace desktop {

struct AudioOutputOptions {
  bool deviceThread = false;   // mix in the device's callback (the game sets this)
  double queueSeconds = 0.06;  // queued mode: how much sound is kept ahead of the device
  // Queued mode: render exactly each frame's share of time instead of topping up the queue.
  bool followFrameTime = false;
  int blockFrames = 512;       // frames the device asks for at a time (about 11.6 ms)
  double stallSeconds = 0.1;   // device-thread mode: a frame thread silent this long holds the music
};

// What the device-thread output has seen, for the debug overlay and sync reports.
struct AudioOutputStats {
  double latencySeconds = 0;   // assumed: a frame is heard this long after the device asked for it
  double bufferedSeconds = 0;  // handed to the device and not heard yet
  long stalls = 0;             // times the music was held for a frame thread that stopped
  bool holding = false;        // held right now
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
  bool DeviceThread() const { return options_.deviceThread && device_ != 0; }

  // Once per frame after the world's frame. Device-thread mode: beats the heartbeat and (the first
  // time, or for another world) hands `mixer` to the device and tells it where the listener is.
  // Queued mode: tops the device queue up from the mixer.
  void Pump(engine::AudioMixer& mixer, double frameSeconds);
  // Takes the mixer away from the device (before the world that owns it goes).
  void Detach();

  // Device-thread mode: heard positions are read for `secondsFromNow` after now (the moment the
  // frame being made is expected on screen) until the next call. Frame thread only.
  void AimAt(double secondsFromNow);
  // Device-thread mode: the mixer output frame the device plays out at the aimed moment
  // (fractional), before the player's own offset (the mixer takes that off,
  // AudioMixer::SetHeardOffsetSeconds).
  double HeardMixerFrame() const;
  // The device frame heard `secondsSinceBlock` after the device asked for the block that starts at
  // `blockFrame`, `secondsToAim` later still: a device that stopped asking is not believed to play
  // on beyond one block; the aim moves the reading as the device's clock would.
  static double HeardDeviceFrame(int64_t blockFrame, double secondsSinceBlock, double secondsToAim, int block,
                                 double latencyFrames);
  AudioOutputStats Stats() const;

  // Queued mode: frames of sound waiting in the device queue.
  int QueuedFrames() const;
  int TargetFrames() const { return targetFrames_; }

  // How many frames to render now: enough to bring `queued` up to `target`, at most `capacity`.
  static int FramesToTopUp(int queued, int target, int capacity);

 private:
  bool OpenWithCurrentDriver(std::string* error);
  void Queue(engine::AudioMixer& mixer, int frames);
  static void Callback(void* self, uint8_t* stream, int length);
  void RenderBlock(float* out, int frames);

  AudioOutputOptions options_;
  uint32_t device_ = 0;
  bool subsystemUp_ = false;
  std::string driver_;
  int targetFrames_;
  double frameFraction_ = 0;  // followFrameTime: the part of a frame carried to the next pump
  std::vector<float> buffer_;

  // Device-thread mode. The mixer is changed only with the device locked.
  engine::AudioMixer* mixer_ = nullptr;
  int deviceBlock_ = 512;        // the block the device really asks for
  double latencyFrames_ = 0;
  int64_t aimNs_ = 0;            // frame thread only; 0: now
  std::atomic<int64_t> heartbeatNs_{0};
  std::atomic<long> stalls_{0};
  std::atomic<bool> holding_{false};
  // Device frames handed over -> mixer output frames (standing still while held), and when the
  // latest block was asked for.
  engine::PlaybackTimeline deviceToMixer_;
  std::atomic<int64_t> deviceFrames_{0};   // handed over so far (audio thread writes)
  std::atomic<int64_t> lastBlockNs_{0};
  std::atomic<int64_t> lastBlockFrame_{0};  // device frame at which the latest block starts
  std::atomic<uint64_t> blockSequence_{0};  // odd while the two above are being written
};

}  // namespace desktop
