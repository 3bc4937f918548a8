// A small notice near the top of the screen, under its bars, while the game has no sound device (the backend says so
// through engine::AudioDeviceStatus; the music's clock runs on silently meanwhile, so play goes
// on). Made once at start and kept across scene loads; it hides itself when a device plays again.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

class AudioDeviceNotice : public engine::ComponentOf<AudioDeviceNotice> {
 public:
  static constexpr const char* kText = "No sound device: playing silently. Sound comes back by itself.";

  engine::GameObject* panel = nullptr;  // shown while there is no device

  void Update() override;
};

// Builds the notice (hidden) in `world` and keeps it across scene loads.
engine::GameObject& BuildAudioDeviceNotice(engine::World& world);
