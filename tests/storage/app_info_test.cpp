/*
 * Checks where the application keeps its data and preferences, and what counts as an existing
 * file. The path tests feed settings through a lookup built from a map, so the real environment is
 * not consulted by that lookup. The file test works on real entries in a temporary folder.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/storage/AppInfo.h"
#include "storage/TempFolder.h"

using engine::AppInfo;

namespace {

// The returned lookup owns its copy of the map and can outlive the argument. A variable set to an
// empty string is answered as absent, so the "empty xdg" row below reaches the code as no value.
engine::EnvironmentLookup Environment(std::map<std::string, std::string> variables) {
  return [variables = std::move(variables)](std::string_view name) -> std::optional<std::string> {
    // The map's default comparison cannot search by string_view, hence the temporary string.
    const auto it = variables.find(std::string(name));
    if (it == variables.end() || it->second.empty()) return std::nullopt;
    return it->second;
  };
}

}  // namespace

// The rows run from the weakest source to the strongest. HOME and XDG_DATA_HOME get the product
// name appended, while VELMORA_DATA_DIR is taken as the whole path: "/tmp/v" stays "/tmp/v".
TEST(AppInfo, DataFolderComesFromTheFirstSettingThatIsGiven) {
  const struct {
    const char* name;
    std::map<std::string, std::string> environment;
    std::filesystem::path expected;
  } cases[] = {
      {"home only", {{"HOME", "/home/ana"}}, "/home/ana/.local/share/Velmora"},
      {"xdg", {{"HOME", "/home/ana"}, {"XDG_DATA_HOME", "/data/xdg"}}, "/data/xdg/Velmora"},
      {"relative xdg is ignored", {{"HOME", "/home/ana"}, {"XDG_DATA_HOME", "rel/xdg"}}, "/home/ana/.local/share/Velmora"},
      {"empty xdg is ignored", {{"HOME", "/home/ana"}, {"XDG_DATA_HOME", ""}}, "/home/ana/.local/share/Velmora"},
      {"override wins", {{"HOME", "/home/ana"}, {"XDG_DATA_HOME", "/data/xdg"}, {"VELMORA_DATA_DIR", "/tmp/v"}}, "/tmp/v"},
  };
  for (const auto& c : cases) {
    const AppInfo app = AppInfo::Default(Environment(c.environment));
    EXPECT_EQ(app.productName, "Velmora") << c.name;
    EXPECT_EQ(app.dataFolder, c.expected) << c.name;
  }
}

// An empty command-line path counts as not given and falls through to the variable, just as
// nullopt does.
TEST(AppInfo, PreferencesPathPrefersCommandLineThenEnvironmentThenDataFolder) {
  const AppInfo app{"Velmora", "/data/Velmora"};
  const auto withVariable = Environment({{"VELMORA_PREFS", "/env/prefs.json"}});
  const auto without = Environment({});
  EXPECT_EQ(engine::ResolvePreferencesPath(app, "/cli/p.json", withVariable), "/cli/p.json");
  EXPECT_EQ(engine::ResolvePreferencesPath(app, std::nullopt, withVariable), "/env/prefs.json");
  EXPECT_EQ(engine::ResolvePreferencesPath(app, "", withVariable), "/env/prefs.json");
  EXPECT_EQ(engine::ResolvePreferencesPath(app, std::nullopt, without), "/data/Velmora/prefs.json");
}

// A link is followed, so one that leads to a regular file counts as a file itself, while a folder
// does not.
TEST(AppInfo, FileExistsOnlyForRegularFiles) {
  testing_support::TempFolder folder;
  const auto file = folder.Write("witness-file.txt", "x");
  std::filesystem::create_directory(folder / "a-folder");
  std::filesystem::create_symlink(file, folder / "link");
  EXPECT_TRUE(engine::FileExists(file));
  EXPECT_TRUE(engine::FileExists(folder / "link"));
  EXPECT_FALSE(engine::FileExists(folder / "a-folder"));
  EXPECT_FALSE(engine::FileExists(folder / "missing.txt"));
}
