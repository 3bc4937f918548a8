// SDL's audio output as a stream: where our PulseAudio stream cannot play (another system, a
// server that is not PulseAudio's), and SDL's silent 'dummy' driver when no device opens at all.
// SDL reports no latency, so a block handed over is taken to be heard one block after the device
// asked for it (docs/desktop.md gives how far that is off on a PulseAudio null sink).
#pragma once

#include <cstdint>
#include <string>

#include "platform/desktop/OutputStream.h"

namespace desktop {

class SdlOutputStream final : public OutputStream {
 public:
  // `driver` empty: SDL's own choice (SDL_AUDIODRIVER, else its list); "dummy": the silent one.
  SdlOutputStream(StreamSettings settings, std::string driver) : settings_(settings), driver_(std::move(driver)) {}
  ~SdlOutputStream() override { Close(); }
  SdlOutputStream(const SdlOutputStream&) = delete;
  SdlOutputStream& operator=(const SdlOutputStream&) = delete;

  bool Open(StreamClient& client, std::string* error) override;
  void Close() override;
  std::string Describe() const override { return "SDL's '" + opened_ + "' driver"; }
  bool Silent() const override { return opened_ == "dummy" || opened_ == "disk"; }
  bool Alive() const override;
  bool Exclusive() const override { return true; }
  int BlockFrames() const { return block_; }

 private:
  static void Callback(void* self, uint8_t* stream, int length);

  StreamSettings settings_;
  std::string driver_, opened_;
  StreamClient* client_ = nullptr;
  uint32_t device_ = 0;
  bool initialised_ = false;
  int block_ = 512;
  int64_t taken_ = 0;  // audio thread
};

}  // namespace desktop
