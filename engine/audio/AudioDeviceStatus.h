// Whether the player can hear the game: set by the backend every frame, read by the game's UI to
// tell the player when there is no sound device (the music then plays on silently, on time).
#pragma once

#include <string>

#include "engine/core/WorldService.h"

namespace engine {

class World;

enum class AudioDeviceState {
  Playing,    // a device plays the mix
  NoDevice,   // none could be opened or the one in use went away; the output keeps trying
  Silent,     // silent by request (no audio asked for, a dummy or file driver) or headless
};

class AudioDeviceStatus : public WorldService {
 public:
  explicit AudioDeviceStatus(World&) {}

  AudioDeviceState state = AudioDeviceState::Silent;
  long underruns = 0;  // times the device ran dry since it opened (the stream's own count)

  bool Missing() const { return state == AudioDeviceState::NoDevice; }
};

}  // namespace engine
