// How the application hands the bridge what it needs from outside: the user's data folder (for the
// services settings and the services' record files) and the resource roots (for the integration
// asset). InstallServices is called once per world, before the first scene is built.
#pragma once

#include <filesystem>
#include <vector>

#include "engine/core/World.h"
#include "game/services/ServiceSettings.h"

namespace Tavrel {

struct BridgeConfig {
  // The user's data folder; empty means no settings file and no record files.
  std::filesystem::path dataFolder;
  // Searched in order for "BundleIntegration/TavrelInfoHolder.json"; the first match wins.
  std::vector<std::filesystem::path> resourceRoots;
  EnvironmentLookup environment = ProcessEnvironment;
  // The game's frame thread never writes: records go to the files from the recorders' own thread.
  bool recordInBackground = false;
};

// Where the bridge manager finds its configuration and settings when it is created.
class BridgeContext : public engine::WorldService {
 public:
  explicit BridgeContext(engine::World& /*world*/) {}
  BridgeConfig config;
  ServiceSettings settings;
};

// Folder under the data folder that holds one JSON-lines file per service.
inline constexpr const char* kServiceRecordsFolder = "service-records";

// Reads the services settings, keeps them for the bridge manager and sets up the three local
// services (their tuning and record files). Logs which keys are set, never their values.
void InstallServices(engine::World& world, BridgeConfig config);

}  // namespace Tavrel
