/*
 * Feeds mixed sound to an SDL audio device from the main thread. Open makes up to two attempts
 * through OpenWithCurrentDriver and leaves the result in device_, where zero tells the other
 * methods that there is no device. Pump then decides how many frames the mixer must produce: the
 * shortfall of the queue, or the game frame's exact share of time. Queue renders them into
 * buffer_, sized once in the constructor, and hands them to SDL.
 */
#include "platform/desktop/AudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace desktop {

namespace {
// A frame is one float per channel, 2 * 4 = 8 bytes; SDL counts its queue in bytes.
constexpr int kBytesPerFrame = AudioOutput::kChannels * static_cast<int>(sizeof(float));
// The device pulls in blocks of this many frames (about 11.6 ms at 44100 Hz).
constexpr int kDeviceBlock = 512;
}  // namespace

// The default 0.06 s gives a target of 0.06 * 44100 = 2646 frames and a buffer of 5292. The
// kDeviceBlock floor keeps room for at least 1024 frames even when queueSeconds is 0, so Queue's
// loop can advance.
AudioOutput::AudioOutput(AudioOutputOptions options)
    : options_(options), targetFrames_(static_cast<int>(std::lround(options.queueSeconds * kRate))) {
  // Room for a whole queue's worth in one go (after a stall the queue is refilled at once).
  buffer_.resize(static_cast<size_t>(std::max(targetFrames_, kDeviceBlock) * 2) * kChannels);
}

AudioOutput::~AudioOutput() { Close(); }

// With a target of 2646 and ample capacity, 1000 queued frames ask for 1646 more and 3000 ask for
// none. A negative capacity counts as 0 because std::clamp needs its bounds in order.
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
  want.samples = kDeviceBlock;
  want.callback = nullptr;  // queued mode: the main thread pushes, nothing runs on the audio thread
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device really uses.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    *error = SDL_GetError();
    // SDL picks the driver when the subsystem starts, so it has to go down before Open can try
    // another one.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemUp_ = false;
    return false;
  }
  return true;
}

bool AudioOutput::Open(std::string* report) {
  Close();
  std::string firstError;
  const char* requested = SDL_getenv("SDL_AUDIODRIVER");
  const std::string firstDriver = requested && *requested ? requested : "default";
  if (OpenWithCurrentDriver(&firstError)) {
    const std::string line = "Audio: playing through the '" + driver_ + "' driver, 44100 Hz stereo, about " +
                             std::to_string(targetFrames_ * 1000 / kRate) + " ms queued";
    engine::Log::Info(line);
    if (report) *report = line;
  } else {
    const std::string failedDriver = driver_.empty() ? firstDriver : driver_;
    // Override, not a plain hint: an SDL_AUDIODRIVER set in the environment would win otherwise.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    std::string dummyError;
    const bool opened = OpenWithCurrentDriver(&dummyError);
    // Without the override, a later Open starts from the user's own driver choice again.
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
  // SDL opens devices paused; nothing plays before this call.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioOutput::Close() {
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
  // A long frame in followFrameTime mode can ask for more than the buffer holds, so it goes out in
  // chunks. When a push fails, the frames after that chunk are not rendered.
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
  if (options_.followFrameTime) {
    // At 144 fps a frame is worth 306.25 sound frames: 306 are rendered and 0.25 is carried over,
    // so rounding never adds up to drift.
    const double exact = std::max(frameSeconds, 0.0) * kRate + frameFraction_;
    const double whole = std::floor(exact);
    frameFraction_ = exact - whole;
    Queue(mixer, static_cast<int>(whole));
    return;
  }
  Queue(mixer, FramesToTopUp(QueuedFrames(), targetFrames_, static_cast<int>(buffer_.size() / kChannels)));
}

}  // namespace desktop
