// Plays the world's mix through an audio device.
//
// Device-thread mode (the game's): a device stream (OutputStream) renders the mix on its own
// thread as the device asks; the frame thread only changes sources (play, pause, seek, pitch,
// volume) and reads positions back, so a slow frame never starves the device. On Linux the stream
// is our own PulseAudio stream, whose server says when each frame is heard (read index less the
// sink's latency); elsewhere, or when asked (`preferSdl`), SDL's output, which says nothing and is
// taken to be heard one block after its callback. What the player hears is published for the frame
// thread at the moment it aims at (AimAt: when the frame being made is expected on screen); the
// mixer takes the player's audio offset off that (AudioMixer::HeardFrame). The frame thread beats a
// heartbeat every frame (Pump); when it stops for longer than `stallSeconds`, the mix fades out over
// one block and every source holds where it is, and fades back in when the frames come back.
//
// When the device goes away (its server stopped, the card unplugged) or none opens, SDL's silent
// 'dummy' driver keeps the music's clock going and a worker thread tries the preferred device again
// (ReconnectPlan); the status (Status) says so for the game to show. Each change is one log line.
//
// Queued mode: the main thread tops up a short SDL queue (about 60 ms) once per frame, or renders
// exactly each frame's share (`followFrameTime`, for SDL's disk driver, which drains as fast as it
// can). Without a usable device the silent 'dummy' driver takes over with one log line; without
// even that, the mix advances by frame time as in headless runs.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioDeviceStatus.h"
#include "engine/audio/PlaybackTimeline.h"
#include "platform/desktop/HeardClock.h"
#include "platform/desktop/OutputStream.h"
#include "platform/desktop/ReconnectPlan.h"

namespace engine {
class AudioMixer;
}  // namespace engine

namespace desktop {

struct AudioOutputOptions {
  bool deviceThread = false;   // mix on the device's thread (the game sets this)
  double queueSeconds = 0.06;  // queued mode: how much sound is kept ahead of the device
  // Queued mode: render exactly each frame's share of time instead of topping up the queue.
  bool followFrameTime = false;
  double stallSeconds = 0.1;   // device-thread mode: a frame thread silent this long holds the music
  // Device-thread mode: sound handed to the device ahead of it. The heard position is read from
  // the device, so a deeper buffer costs no sync, only the delay of a sound effect.
  double bufferSeconds = 0.08;
  bool preferSdl = false;      // play through SDL even where our PulseAudio stream could
  bool reconnectThread = true; // false: the owner calls ServiceDevice itself (tests)
};

// What the device-thread output has seen, for the debug overlay and sync reports.
struct AudioOutputStats {
  double latencySeconds = 0;   // the device's own: a frame handed over is heard this long after it left the buffer
  double bufferedSeconds = 0;  // handed to the device and not heard yet
  long stalls = 0;             // times the music was held for a frame thread that stopped
  long underflows = 0;         // times the device ran dry (the stream's own count)
  long reconnects = 0;         // times the output changed device after the first
  bool holding = false;        // held right now
  bool measured = false;       // the latency is the device's word, not assumed
};

class AudioOutput {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kChannels = 2;
  // Builds the streams the output may play through: the preferred ones in order, and (with
  // `silent` true) the silent fallback. Tests give fakes.
  using StreamMaker = std::function<std::vector<std::unique_ptr<OutputStream>>(bool silent)>;

  explicit AudioOutput(AudioOutputOptions options = {}, StreamMaker maker = {});
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // Opens the preferred device, or the 'dummy' driver when none opens. Returns false only when
  // nothing could be opened at all; `report` says what was opened or why nothing was.
  bool Open(std::string* report = nullptr);
  void Close();
  bool HasDevice() const;
  const std::string& DriverName() const { return driver_; }
  bool DeviceThread() const { return options_.deviceThread && HasDevice(); }
  // What the player can hear, for the game's notice.
  engine::AudioDeviceState State() const;
  std::string DeviceName() const;

  // Once per frame after the world's frame. Device-thread mode: beats the heartbeat, hands
  // `mixer` to the device (the first time, or for another world) and publishes the status.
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
  AudioOutputStats Stats() const;

  // Device-thread mode without the reconnect thread: does what the thread would do at `now`
  // (seconds on any steady clock): notices a lost device, tries the preferred one when due.
  void ServiceDevice(double now);

  // Queued mode: frames of sound waiting in the device queue.
  int QueuedFrames() const;
  int TargetFrames() const { return targetFrames_; }

  // How many frames to render now: enough to bring `queued` up to `target`, at most `capacity`.
  static int FramesToTopUp(int queued, int target, int capacity);

 private:
  class Link;
  bool OpenQueued(std::string* report);
  bool OpenQueuedWithCurrentDriver(std::string* error);
  bool OpenDeviceThread(std::string* report);
  // Opens the first preferred stream that opens; the errors of the others go into `errors`.
  std::unique_ptr<OutputStream> OpenPreferred(std::string* errors, std::unique_ptr<Link>* link);
  std::unique_ptr<OutputStream> OpenSilent(std::string* error, std::unique_ptr<Link>* link);
  void ReconnectLoop();
  void ServiceLocked(double now);  // streamMutex_ held
  void Replace(std::unique_ptr<OutputStream> stream, std::unique_ptr<Link> link, bool preferred);
  void Say(std::string line, bool warning);
  void SayPending();
  void Queue(engine::AudioMixer& mixer, int frames);

  // Called by the current stream's link, on the stream's thread.
  void RenderFor(Link& link, float* out, int frames);
  void HeardFor(const Link& link, const HeardReading& reading);
  void RenderBlock(float* out, int frames, int64_t deviceFrame);
  // The latest readings (at most heard_clock::kReadings, newest last); 0 when none yet.
  int ReadHeard(HeardReading* readings) const;
  double HeardDeviceFrameAt(int64_t nowNs, int64_t aimNs, double* latencyFrames) const;

  AudioOutputOptions options_;
  StreamMaker maker_;
  uint32_t device_ = 0;  // queued mode's SDL device
  bool subsystemUp_ = false;
  std::string driver_;
  int targetFrames_;
  double frameFraction_ = 0;  // followFrameTime: the part of a frame carried to the next pump
  std::vector<float> buffer_;

  // Device-thread mode. The mixer, the current stream's generation and frame base change only
  // under renderMutex_, which the streams take for one block's render.
  mutable std::mutex renderMutex_;
  engine::AudioMixer* mixer_ = nullptr;
  uint64_t currentGeneration_ = 0;
  int64_t base_ = 0;  // output frame of the current stream's frame 0
  std::atomic<uint64_t> nextGeneration_{1};

  // The stream and its link, owned by whoever changes them (Open, Close, the reconnect thread).
  std::mutex streamMutex_;
  std::unique_ptr<OutputStream> stream_;
  std::unique_ptr<Link> link_;
  bool streamPreferred_ = false;
  std::atomic<bool> open_{false};
  ReconnectPlan plan_;
  std::atomic<uint64_t> lostGeneration_{0};
  std::thread reconnect_;
  std::condition_variable wake_;
  bool quit_ = false;  // under streamMutex_
  mutable std::mutex nameMutex_;  // held only to copy the name
  std::string deviceName_;
  std::atomic<int> state_{static_cast<int>(engine::AudioDeviceState::Silent)};

  std::mutex sayMutex_;
  std::vector<std::pair<std::string, bool>> pendingSay_;

  int64_t aimNs_ = 0;  // frame thread only; 0: now
  std::atomic<int64_t> heartbeatNs_{0};
  std::atomic<long> stalls_{0}, underflows_{0}, reconnects_{0};
  std::atomic<bool> holding_{false};
  std::atomic<bool> measured_{false};
  // Output frames handed to devices -> mixer output frames (standing still while held).
  engine::PlaybackTimeline deviceToMixer_;
  std::atomic<int64_t> handed_{0};  // output frames handed to the current stream, from base_ on
  // The latest readings, in output frames, a ring behind a sequence counter (odd while written).
  struct SharedReading {
    std::atomic<int64_t> ns{0};
    std::atomic<double> frame{0}, latency{0};
    std::atomic<bool> advancing{false};
  };
  std::atomic<uint64_t> readingSequence_{0};
  std::array<SharedReading, heard_clock::kReadings> readings_{};
  std::atomic<int64_t> readingCount_{0};  // readings published for the current stream
};

}  // namespace desktop
