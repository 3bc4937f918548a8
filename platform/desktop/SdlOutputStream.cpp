/*
 * Plays the client's mix through an SDL audio device. Open starts SDL's audio, opens the device
 * and unpauses it; SDL then calls Callback on its audio thread, which has the client render a
 * block and tells it which frame is being heard. Close undoes as much as Open got done, so it also
 * cleans up after a device that would not open.
 */
#include "platform/desktop/SdlOutputStream.h"

#include <SDL.h>

#include <chrono>

#include "platform/desktop/QuietAlsa.h"

namespace desktop {

namespace {
int64_t SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

void SdlOutputStream::Callback(void* self, uint8_t* stream, int length) {
  auto* me = static_cast<SdlOutputStream*>(self);
  const int frames = length / (me->settings_.channels * static_cast<int>(sizeof(float)));
  // Read before rendering, so that the time the mix takes does not shift the reading.
  const int64_t now = SteadyNs();
  const int64_t start = me->taken_;
  me->client_->Render(reinterpret_cast<float*>(stream), frames);
  me->taken_ += frames;
  // The device asked for this block now: the one before it is the one being heard.
  HeardReading reading;
  reading.ns = now;
  reading.latencyFrames = me->block_;
  // With blocks of 512, the callback whose block starts at frame 1024 reports frame 512; the first
  // one reports -512, as nothing has been heard yet.
  reading.frame = static_cast<double>(start) - me->block_;
  me->client_->Heard(reading);
}

bool SdlOutputStream::Open(StreamClient& client, std::string* error) {
  Close();
  client_ = &client;
  taken_ = 0;
  QuietAlsa();
  const char* fromEnvironment = SDL_getenv("SDL_AUDIODRIVER");
  const std::string wanted = !driver_.empty() ? driver_ : (fromEnvironment ? fromEnvironment : "");
  if (SDL_AudioInit(wanted.empty() ? nullptr : wanted.c_str()) != 0) {
    *error = "SDL audio ('" + (wanted.empty() ? std::string("default") : wanted) + "'): " + SDL_GetError();
    SDL_AudioQuit();
    client_ = nullptr;
    return false;
  }
  initialised_ = true;
  const char* name = SDL_GetCurrentAudioDriver();
  opened_ = name ? name : "none";
  SDL_AudioSpec want{};
  want.freq = settings_.rate;
  want.format = AUDIO_F32SYS;
  want.channels = static_cast<Uint8>(settings_.channels);
  want.samples = 512;
  want.callback = &SdlOutputStream::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // The last 0 allows no changes, so SDL converts where the device differs and Callback can count
  // on float samples and the wanted channels.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    *error = "SDL's '" + opened_ + "' driver: " + SDL_GetError();
    Close();
    return false;
  }
  // Set while the device is still paused, because Callback reads it on the audio thread.
  block_ = have.samples > 0 ? have.samples : 512;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

bool SdlOutputStream::Alive() const { return device_ != 0 && SDL_GetAudioDeviceStatus(device_) != SDL_AUDIO_STOPPED; }

void SdlOutputStream::Close() {
  // The device goes first: once it is closed no callback runs, and client_ can be cleared.
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  if (initialised_) {
    SDL_AudioQuit();
    initialised_ = false;
  }
  client_ = nullptr;
}

}  // namespace desktop
