// Wires a test world the way the game binary does before its first scene: the progress store and
// the world on the given preferences and assets, the local services (recording under `userData`,
// no keys from the environment) and the services bridge's manager.
#pragma once

#include <filesystem>

#include "engine/core/World.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Resources.h"
#include "game/progress/ProgressStore.h"
#include "game/services/BridgeSetup.h"
#include "game/services/TavrelManager.h"
#include "services/ServicesTestKit.h"

namespace testing_support {

inline void WireGameWorld(engine::World& world, engine::Preferences& prefs, const engine::Resources& resources,
                          const std::filesystem::path& userData) {
  Orvane::Velmora::ProgressStore::Bind(prefs, resources, "Velmora");
  world.SetPreferences(&prefs);
  world.SetResources(&resources);
  Tavrel::InstallServices(world, {userData, {}, services_test::FixedEnvironment({})});
  Tavrel::TavrelManager::AddToScene(world);
  world.FlushAwake();
}

}  // namespace testing_support
