/*
 * Decides whether the demo may use a data folder the player named, and otherwise supplies a
 * temporary one tied to an object's lifetime.
 */
#include "app/DemoDataFolder.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"

bool DataFolderNamed(const std::optional<std::string>& prefsOption, const engine::EnvironmentLookup& environment) {
  if (prefsOption && !prefsOption->empty()) return true;
  // Presence alone counts for the variables, whereas an empty --prefs value above does not count
  // as a name.
  return environment(engine::PreferencesEnvironmentVariable).has_value() ||
         environment(engine::DataFolderEnvironmentVariable).has_value();
}

ScratchDataFolder::ScratchDataFolder() {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) {
    engine::Log::Error("Demo: no temporary folder to play in (" + ec.message() + ")");
    return;
  }
  // mkdtemp replaces the six X's in place, so it needs a writable string, and afterwards pattern
  // holds the real folder name.
  std::string pattern = (base / "velmora-demo-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    engine::Log::Error("Demo: could not make a scratch folder under " + base.string());
    return;
  }
  path_ = pattern;
}

ScratchDataFolder::~ScratchDataFolder() {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
  if (ec) engine::Log::Warning("Demo: could not remove the scratch folder " + path_.string() + ": " + ec.message());
}
