// Who the application is and where its data lives: the product name, the per-user data folder
// and the preferences file inside it, each overridable from the environment or the command line.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Reads an environment variable; absent and empty both give nothing. Tests pass their own.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;
std::optional<std::string> ProcessEnvironment(std::string_view name);

struct AppInfo {
  std::string productName;
  // Not created here: the preferences' Save creates it the first time something is written.
  std::filesystem::path dataFolder;

  // Product "Velmora"; data folder $VELMORA_DATA_DIR, else $XDG_DATA_HOME/Velmora (when absolute),
  // else $HOME/.local/share/Velmora (the account's home folder when HOME is unset).
  static AppInfo Default(const EnvironmentLookup& environment = ProcessEnvironment);
};

inline constexpr std::string_view PreferencesFileName = "prefs.json";
inline constexpr std::string_view PreferencesEnvironmentVariable = "VELMORA_PREFS";
inline constexpr std::string_view DataFolderEnvironmentVariable = "VELMORA_DATA_DIR";

// The preferences file: the command-line value (`--prefs PATH`) if given, else $VELMORA_PREFS,
// else "<data folder>/prefs.json". An empty value counts as not given.
std::filesystem::path ResolvePreferencesPath(const AppInfo& app, std::optional<std::string> commandLineValue,
                                             const EnvironmentLookup& environment = ProcessEnvironment);

// True for an existing regular file (or a link to one); a folder is not a file.
bool FileExists(const std::filesystem::path& path);

}  // namespace engine
