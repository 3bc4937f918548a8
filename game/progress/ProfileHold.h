// Another game holds this profile, and this one runs without saving until it may take it. The
// window's run fills in `tryTake` (the lock is the app's); the panel over the menu offers to wait,
// tries a frame at a time, never waiting itself, and once the lock is taken asks the world to quit
// so the app starts the game again on the profile, reading everything the other game kept.
#pragma once

#include <functional>
#include <string>

#include "engine/core/WorldService.h"

namespace engine {
class World;
}

namespace Orvane::Velmora {

class ProfileHold : public engine::WorldService {
 public:
  explicit ProfileHold(engine::World&) {}

  // Takes the profile's lock if it is free now; never waits for it.
  std::function<bool()> tryTake;
  std::string preferencesFile;  // the profile, for the panel's line
  // The lock is this game's now: the app starts the game again once the world has quit.
  bool taken = false;

  bool Offered() const { return static_cast<bool>(tryTake); }
};

}  // namespace Orvane::Velmora
