// Where the headless demo keeps its data. The demo plays a level by itself; were it to write into
// the player's own folder, the player would later find a finished tutorial and a record they never
// made. So unless a data folder or preferences file was named (--prefs, VELMORA_PREFS,
// VELMORA_DATA_DIR), it plays in a scratch folder that is removed when the demo ends.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/storage/AppInfo.h"

// True when the player named where data goes, so the demo may use it.
bool DataFolderNamed(const std::optional<std::string>& prefsOption,
                     const engine::EnvironmentLookup& environment = engine::ProcessEnvironment);

class ScratchDataFolder {
 public:
  // Makes a fresh folder under the system's temporary folder; `Path()` is empty when that failed
  // (the reason is logged).
  ScratchDataFolder();
  ~ScratchDataFolder();
  ScratchDataFolder(const ScratchDataFolder&) = delete;
  ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};
