/*
 * Checks how assets are looked up by relative path across an ordered list of root folders. The
 * fixture fills two temporary roots that overlap in one path, so the tests can see which copy
 * wins. Missing assets give an empty result in silence, while paths that leave the roots are also
 * logged as errors.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/Resources.h"
#include "storage/TempFolder.h"

using engine::LogCapture;
using engine::LogChannel;
using testing_support::TempFolder;

namespace {

// Keeps the order of the result, since that order is part of what is tested.
std::vector<std::string> PathsOf(const std::vector<engine::Asset>& assets) {
  std::vector<std::string> paths;
  for (const auto& a : assets) paths.push_back(a.resourcePath);
  return paths;
}

}  // namespace

class ResourcesTest : public ::testing::Test {
 protected:
  // Members are built before this body runs, so the Resources object exists before any of these
  // files do. The tests therefore rely on lookups that see files added after construction.
  ResourcesTest() {
    source.Write("Tracks/b.json", "source b");
    source.Write("Tracks/a.json", "source a");
    source.Write("Tracks/notes.md", "not an asset of this kind");
    source.Write("Tracks/deeper/c.json", "source c");
    // Shares its first letters with "Tracks", so matching by bare text prefix would wrongly pick
    // it up.
    source.Write("Tracksuit/x.json", "a different folder");
    generated.Write("Tracks/a.json", "generated a");
    generated.Write("Tracks/0.json", "generated 0");
    generated.Write("BundleIntegration/TavrelInfoHolder.json", "{}");
  }
  // Must be declared before resources, whose initialiser reads both paths; members are built in
  // declaration order.
  TempFolder source, generated;
  engine::Resources resources{{source.Path(), generated.Path()}};
};

// The two roots are merged before sorting: 0.json exists only in the second root, yet comes first.
// a.json is in both and is listed once, with the text from the first.
TEST_F(ResourcesTest, LoadAllTakesEveryAssetOfAKindUnderTheFolderInPathOrder) {
  const auto assets = resources.LoadAll("Tracks", ".json");
  EXPECT_EQ(PathsOf(assets),
            (std::vector<std::string>{"Tracks/0.json", "Tracks/a.json", "Tracks/b.json", "Tracks/deeper/c.json"}));
  EXPECT_EQ(assets[1].text, "source a") << "the first root wins";
  EXPECT_EQ(assets[1].file, source / "Tracks/a.json");
  EXPECT_EQ(assets[0].text, "generated 0");
  EXPECT_EQ(PathsOf(resources.LoadAll("Tracks", "json")), PathsOf(assets)) << "the dot may be left out";
  EXPECT_TRUE(resources.LoadAll("Missing", ".json").empty());
}

TEST_F(ResourcesTest, LoadFindsOneAssetInTheFirstRootThatHasIt) {
  const auto info = resources.Load("BundleIntegration/TavrelInfoHolder.json");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->text, "{}");
  EXPECT_EQ(info->file, generated / "BundleIntegration/TavrelInfoHolder.json");
  EXPECT_EQ(resources.Load("Tracks/a.json")->text, "source a");
  EXPECT_EQ(resources.Find("Tracks/0.json"), generated / "Tracks/0.json");

  LogCapture log;
  EXPECT_FALSE(resources.Load("Tracks/none.json"));
  EXPECT_FALSE(resources.Load("Tracks")) << "a folder is not an asset";
  EXPECT_TRUE(log.Entries().empty()) << "a missing asset is the caller's to report";
}

// Tries three ways out: climbing to a neighbouring folder, an absolute path, and climbing from
// inside a valid folder. The first two lead to a file that exists, so an empty result there cannot
// come from a missing file.
TEST_F(ResourcesTest, PathsOutsideTheRootsAreRefused) {
  const TempFolder outside;
  outside.Write("secret.json", "private");
  for (const std::string& path : {"../" + outside.Path().filename().string() + "/secret.json",
                                 (outside / "secret.json").string(), std::string("Tracks/../../x.json")}) {
    // A new capture for each path, so that every refusal has to log its own single error.
    LogCapture log;
    EXPECT_FALSE(resources.Load(path)) << path;
    EXPECT_EQ(log.Count(LogChannel::Error), 1) << path;
  }
  LogCapture log;
  EXPECT_TRUE(resources.LoadAll("..", ".json").empty());
  EXPECT_EQ(log.Count(LogChannel::Error), 1);
}
