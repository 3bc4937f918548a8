/*
 * Decides where the application's data and preferences live by trying sources in a fixed order and
 * taking the first that gives a value. Default picks the data folder, and ResolvePreferencesPath
 * falls back on that folder when neither the command line nor the environment names a file. Paths
 * are only computed here; no folder or file is created.
 */
#include "engine/storage/AppInfo.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr std::string_view ProductName = "Velmora";

std::filesystem::path HomeFolder(const EnvironmentLookup& environment) {
  if (auto home = environment("HOME")) return *home;
  // The account record comes from the system, not through `environment`. Its text lies in storage
  // the C library may reuse, so the returned path takes its own copy.
  if (const passwd* account = ::getpwuid(::getuid()); account && account->pw_dir && *account->pw_dir)
    return account->pw_dir;
  Log::Warning("AppInfo: neither HOME nor the account's home folder is known; keeping data in ./" +
               std::string(ProductName) + " (set VELMORA_DATA_DIR to choose a folder).");
  return ".";
}

}  // namespace

std::optional<std::string> ProcessEnvironment(std::string_view name) {
  // getenv needs a terminated string, which a string_view does not promise, hence the temporary
  // copy.
  const char* value = std::getenv(std::string(name).c_str());
  if (!value || !*value) return std::nullopt;
  return value;
}

AppInfo AppInfo::Default(const EnvironmentLookup& environment) {
  AppInfo app;
  app.productName = ProductName;
  if (auto folder = environment(DataFolderEnvironmentVariable)) {
    app.dataFolder = *folder;
  } else if (auto xdg = environment("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    app.dataFolder = std::filesystem::path(*xdg) / ProductName;
  } else {
    app.dataFolder = HomeFolder(environment) / ".local" / "share" / ProductName;
  }
  return app;
}

std::filesystem::path ResolvePreferencesPath(const AppInfo& app, std::optional<std::string> commandLineValue,
                                             const EnvironmentLookup& environment) {
  // An empty command-line value falls through to the next source instead of becoming an empty
  // path.
  if (commandLineValue && !commandLineValue->empty()) return *commandLineValue;
  if (auto fromEnvironment = environment(PreferencesEnvironmentVariable)) return *fromEnvironment;
  return app.dataFolder / PreferencesFileName;
}

bool FileExists(const std::filesystem::path& path) {
  std::error_code ec;
  // With the error_code overload a failed query gives false instead of throwing.
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace engine
