#include "platform/desktop/AudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace desktop {

namespace {
constexpr int kBytesPerFrame = AudioOutput::kChannels * static_cast<int>(sizeof(float));
// The device pulls in blocks of this many frames (about 11.6 ms at 44100 Hz).
constexpr int kDeviceBlock = 512;

int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A linear ramp over one block, from `from` to `to`: the short fade of a hold and of its end.
void Ramp(float* out, int frames, float from, float to) {
  for (int f = 0; f < frames; ++f) {
    const float gain = from + (to - from) * (static_cast<float>(f) + 1) / static_cast<float>(frames);
    out[2 * f] *= gain;
    out[2 * f + 1] *= gain;
  }
}
}  // namespace

AudioOutput::AudioOutput(AudioOutputOptions options)
    : options_(options), targetFrames_(static_cast<int>(std::lround(options.queueSeconds * kRate))) {
  // Room for a whole queue's worth in one go (after a stall the queue is refilled at once).
  buffer_.resize(static_cast<size_t>(std::max(targetFrames_, kDeviceBlock) * 2) * kChannels);
}

AudioOutput::~AudioOutput() { Close(); }

void AudioOutput::Callback(void* self, uint8_t* stream, int length) {
  static_cast<AudioOutput*>(self)->RenderBlock(reinterpret_cast<float*>(stream), length / kBytesPerFrame);
}

void AudioOutput::RenderBlock(float* out, int frames) {
  const int64_t now = NowNs();
  const int64_t beat = heartbeatNs_.load(std::memory_order_acquire);
  const bool stalled = beat != 0 && static_cast<double>(now - beat) > options_.stallSeconds * 1e9;
  const int64_t device = deviceFrames_.load(std::memory_order_relaxed);
  engine::AudioMixer* mixer = mixer_;  // changed only while the device is locked
  if (!mixer || (stalled && holding_.load(std::memory_order_relaxed))) {
    std::fill(out, out + static_cast<size_t>(frames) * kChannels, 0.0f);
    if (mixer) deviceToMixer_.Record(device, static_cast<double>(mixer->FramesRendered()), 0);
  } else {
    const int64_t mixed = mixer->FramesRendered();
    mixer->Render(out, frames);
    deviceToMixer_.Record(device, static_cast<double>(mixed), 1);
    if (stalled) {
      // The frame thread has gone quiet: finish this block fading out, then hold every source.
      Ramp(out, frames, 1, 0);
      holding_.store(true, std::memory_order_relaxed);
      stalls_.fetch_add(1, std::memory_order_relaxed);
    } else if (holding_.load(std::memory_order_relaxed)) {
      Ramp(out, frames, 0, 1);
      holding_.store(false, std::memory_order_relaxed);
    }
  }
  blockSequence_.fetch_add(1, std::memory_order_acq_rel);
  lastBlockNs_.store(now, std::memory_order_relaxed);
  lastBlockFrame_.store(device, std::memory_order_relaxed);
  blockSequence_.fetch_add(1, std::memory_order_release);
  deviceFrames_.store(device + frames, std::memory_order_relaxed);
}

void AudioOutput::AimAt(double secondsFromNow) {
  aimNs_ = NowNs() + static_cast<int64_t>(std::max(secondsFromNow, 0.0) * 1e9);
}

double AudioOutput::HeardDeviceFrame(int64_t blockFrame, double secondsSinceBlock, double secondsToAim, int block,
                                     double latencyFrames) {
  const double played = std::min(secondsSinceBlock * kRate, static_cast<double>(block));
  return static_cast<double>(blockFrame) + played + secondsToAim * kRate - latencyFrames;
}

double AudioOutput::HeardMixerFrame() const {
  int64_t blockNs = 0, blockFrame = 0;
  for (int attempt = 0; attempt < 64; ++attempt) {
    const uint64_t before = blockSequence_.load(std::memory_order_acquire);
    if (before % 2 != 0) continue;
    blockNs = lastBlockNs_.load(std::memory_order_relaxed);
    blockFrame = lastBlockFrame_.load(std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    if (blockSequence_.load(std::memory_order_relaxed) == before) break;
  }
  if (blockNs == 0) return -1;  // nothing handed over yet: nothing heard
  const int64_t now = NowNs();
  const double toAim = aimNs_ != 0 ? static_cast<double>(aimNs_ - now) * 1e-9 : 0;
  const double heardDevice = HeardDeviceFrame(blockFrame, static_cast<double>(now - blockNs) * 1e-9, toAim,
                                              deviceBlock_, latencyFrames_);
  return deviceToMixer_.PositionAt(heardDevice).value_or(-1);
}

AudioOutputStats AudioOutput::Stats() const {
  AudioOutputStats stats;
  stats.latencySeconds = latencyFrames_ / kRate;
  stats.stalls = stalls_.load(std::memory_order_relaxed);
  stats.holding = holding_.load(std::memory_order_relaxed);
  const int64_t ns = lastBlockNs_.load(std::memory_order_relaxed);
  if (ns != 0) {
    const double elapsed =
        std::min(static_cast<double>(NowNs() - ns) * 1e-9 * kRate, static_cast<double>(deviceBlock_));
    const double handed = static_cast<double>(deviceFrames_.load(std::memory_order_relaxed));
    const double heard = static_cast<double>(lastBlockFrame_.load(std::memory_order_relaxed)) + elapsed - latencyFrames_;
    stats.bufferedSeconds = std::max(handed - heard, 0.0) / kRate;
  }
  return stats;
}

void AudioOutput::Detach() {
  if (!mixer_) return;
  mixer_->SetHeardFrameSource(nullptr);
  if (device_ != 0) SDL_LockAudioDevice(device_);
  mixer_ = nullptr;
  if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

int AudioOutput::FramesToTopUp(int queued, int target, int capacity) {
  return std::clamp(target - queued, 0, std::max(capacity, 0));
}

bool AudioOutput::OpenWithCurrentDriver(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *error = SDL_GetError();
    return false;
  }
  subsystemUp_ = true;
  const char* name = SDL_GetCurrentAudioDriver();
  driver_ = name ? name : "none";

  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = static_cast<Uint16>(options_.deviceThread ? options_.blockFrames : kDeviceBlock);
  // Device-thread mode renders in the callback; queued mode pushes from the main thread instead.
  want.callback = options_.deviceThread ? &AudioOutput::Callback : nullptr;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device really uses.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    *error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemUp_ = false;
    return false;
  }
  // SDL reports no latency of its own: a block handed over is heard after the one the device is
  // playing, one block later (docs/desktop.md says what that leaves out and how it was checked).
  deviceBlock_ = have.samples > 0 ? have.samples : kDeviceBlock;
  latencyFrames_ = options_.deviceThread ? deviceBlock_ : 0;
  return true;
}

bool AudioOutput::Open(std::string* report) {
  Close();
  std::string firstError;
  const char* requested = SDL_getenv("SDL_AUDIODRIVER");
  const std::string firstDriver = requested && *requested ? requested : "default";
  if (OpenWithCurrentDriver(&firstError)) {
    const std::string line =
        "Audio: playing through the '" + driver_ + "' driver, 44100 Hz stereo, " +
        (options_.deviceThread ? "mixed on the device's thread in blocks of " + std::to_string(deviceBlock_) + " frames"
                               : "about " + std::to_string(targetFrames_ * 1000 / kRate) + " ms queued");
    engine::Log::Info(line);
    if (report) *report = line;
  } else {
    const std::string failedDriver = driver_.empty() ? firstDriver : driver_;
    // Override, not a plain hint: an SDL_AUDIODRIVER set in the environment would win otherwise.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    std::string dummyError;
    const bool opened = OpenWithCurrentDriver(&dummyError);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!opened) {
      const std::string line = "Audio: no device could be opened ('" + failedDriver + "': " + firstError +
                               "; 'dummy': " + dummyError + "); the game runs silent and the mix follows frame time";
      engine::Log::Warning(line);
      if (report) *report = line;
      return false;
    }
    const std::string line = "Audio: could not open a device with the '" + failedDriver + "' driver (" + firstError +
                             "); playing silently through the 'dummy' driver (set SDL_AUDIODRIVER to pick another)";
    engine::Log::Warning(line);
    if (report) *report = line;
  }
  frameFraction_ = 0;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioOutput::Close() {
  Detach();
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  if (subsystemUp_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemUp_ = false;
  }
}

int AudioOutput::QueuedFrames() const {
  if (device_ == 0) return 0;
  return static_cast<int>(SDL_GetQueuedAudioSize(device_) / kBytesPerFrame);
}

void AudioOutput::Queue(engine::AudioMixer& mixer, int frames) {
  const int capacity = static_cast<int>(buffer_.size() / kChannels);
  while (frames > 0) {
    const int chunk = std::min(frames, capacity);
    mixer.Render(buffer_.data(), chunk);
    if (SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(chunk * kBytesPerFrame)) != 0) {
      engine::Log::Error(std::string("Audio: queueing sound on the '") + driver_ + "' device failed: " +
                         SDL_GetError() + "; sound stops until the next frame");
      return;
    }
    frames -= chunk;
  }
}

void AudioOutput::Pump(engine::AudioMixer& mixer, double frameSeconds) {
  if (device_ == 0) {
    mixer.AdvanceSeconds(frameSeconds);
    return;
  }
  if (options_.deviceThread) {
    heartbeatNs_.store(NowNs(), std::memory_order_release);
    if (mixer_ != &mixer) {
      Detach();
      SDL_LockAudioDevice(device_);
      mixer_ = &mixer;
      SDL_UnlockAudioDevice(device_);
      mixer.SetHeardFrameSource([this] { return HeardMixerFrame(); });
    }
    return;
  }
  if (options_.followFrameTime) {
    const double exact = std::max(frameSeconds, 0.0) * kRate + frameFraction_;
    const double whole = std::floor(exact);
    frameFraction_ = exact - whole;
    Queue(mixer, static_cast<int>(whole));
    return;
  }
  Queue(mixer, FramesToTopUp(QueuedFrames(), targetFrames_, static_cast<int>(buffer_.size() / kChannels)));
}

}  // namespace desktop
