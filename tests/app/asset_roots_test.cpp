// Finding the asset folders from the game's own binary, in a build-shaped and an installed-shaped
// tree, with VELMORA_ASSETS in front, and saying where it looked when nothing is there.
#include <gtest/gtest.h>

#include "app/AssetRoots.h"
#include "storage/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Each test lays out folders in a temporary tree, hands FindAssetRoots a binary path inside it and
// an environment string, and checks the lists that come back. The binary is never created, so the
// search has to work from the path alone. Where a test indexes into the roots, it asserts their
// number first, because order is part of the result.
void MakeFolder(const fs::path& folder) { fs::create_directories(folder); }

TEST(AssetRoots, FoundBesideTheBinaryInstalledOrInTheBuildTree) {
  struct Case {
    const char* executable;  // relative to the tree
    const char* share;       // the folder holding share/velmora
  };
  // The binaries sit from zero to three levels below the folder holding the assets: velmora is
  // beside them, bin/velmora one level down, a/b/c/velmora three.
  for (const Case& c : {Case{"bin/velmora", "."}, Case{"app/velmora", "."}, Case{"velmora", "."},
                        Case{"a/b/c/velmora", "."}, Case{"opt/velmora/bin/velmora", "opt/velmora"}}) {
    testing_support::TempFolder tree;
    const fs::path base = tree / c.share;
    MakeFolder(base / kAssetsFolder);
    MakeFolder(base / kGeneratedAssetsFolder);
    const AssetSearch search = FindAssetRoots(tree / c.executable, "");
    ASSERT_EQ(search.roots.size(), 2u) << c.executable << ": " << search.Failure();
    // With share "." the expected path keeps a "." component, so both sides are made canonical
    // before they are compared.
    EXPECT_EQ(fs::canonical(search.roots[0]), fs::canonical(base / kAssetsFolder)) << c.executable;
    EXPECT_EQ(fs::canonical(search.roots[1]), fs::canonical(base / kGeneratedAssetsFolder)) << c.executable;
  }
}

TEST(AssetRoots, AMovedTreeStillFindsItsOwnAssets) {
  testing_support::TempFolder tree;
  MakeFolder(tree / "first" / kAssetsFolder);
  fs::rename(tree / "first", tree / "moved");
  // Neither moved/bin nor a generated assets folder exists here; the one folder present is still
  // found and is the only root.
  const AssetSearch search = FindAssetRoots(tree / "moved/bin/velmora", "");
  ASSERT_EQ(search.roots.size(), 1u) << search.Failure();
  EXPECT_EQ(search.roots[0], tree / "moved" / kAssetsFolder);
}

TEST(AssetRoots, TheEnvironmentsFoldersComeFirstAndBadOnesAreNamed) {
  testing_support::TempFolder tree;
  MakeFolder(tree / kAssetsFolder);
  MakeFolder(tree / "mine");
  MakeFolder(tree / "yours");
  // The "::" leaves an empty entry, which must be skipped silently: the single warning expected
  // below is for the missing folder.
  const std::string environment = (tree / "mine").string() + "::" + (tree / "missing").string() + ":" +
                                  (tree / "yours").string();
  const AssetSearch search = FindAssetRoots(tree / "bin/velmora", environment);
  ASSERT_EQ(search.roots.size(), 3u);
  EXPECT_EQ(search.roots[0], tree / "mine");
  EXPECT_EQ(search.roots[1], tree / "yours");
  EXPECT_EQ(search.roots[2].filename(), "assets");
  ASSERT_EQ(search.warnings.size(), 1u);
  EXPECT_NE(search.warnings[0].find((tree / "missing").string()), std::string::npos) << search.warnings[0];
}

TEST(AssetRoots, NothingFoundSaysWhereItLooked) {
  testing_support::TempFolder tree;
  MakeFolder(tree / "a/b/c/d/e");
  // Assets four levels up are out of reach: the search stops at three.
  MakeFolder(tree / "a" / kAssetsFolder);
  const AssetSearch search = FindAssetRoots(tree / "a/b/c/d/e/velmora", "");
  EXPECT_TRUE(search.roots.empty());
  // The extra one is the binary's own folder: a/b/c/d/e, then d, c and b above it.
  ASSERT_EQ(search.looked.size(), static_cast<size_t>(kAssetSearchLevels + 1));
  const std::string failure = search.Failure();
  EXPECT_NE(failure.find(kAssetsFolder), std::string::npos) << failure;
  EXPECT_NE(failure.find((tree / "a/b/c/d/e").string()), std::string::npos) << failure;
  EXPECT_NE(failure.find((tree / "a/b").string()), std::string::npos) << failure;
  EXPECT_NE(failure.find("VELMORA_ASSETS"), std::string::npos) << failure;
}

}  // namespace
