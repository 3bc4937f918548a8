/*
 * Checks that asset lookup combines roots with extensions, refuses names that leave the roots, and
 * gives a reason for each failure.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/desktop/AssetFiles.h"

namespace {

TEST(AssetFiles, FindsFilesInsideTheAssetFoldersOnly) {
  const auto root = std::filesystem::path(::testing::TempDir()) / "velmora_asset_files";
  std::filesystem::create_directories(root / "Sprites");
  std::ofstream(root / "Sprites" / "star.png") << "x";
  const std::vector<std::string> roots{(root / "missing").string(), root.string()};
  std::string why;
  EXPECT_EQ(desktop::FindAssetFile(roots, "Sprites/star", {"", ".png"}, &why), (root / "Sprites" / "star.png").string())
      << "the extension may be left out; later roots are searched too";
  // The second name leads back to a file that exists, so it must be refused for climbing out of
  // the root and not merely for finding nothing.
  for (const char* bad : {"/etc/passwd", "../velmora_asset_files/Sprites/star.png", "Sprites/../../x", ""}) {
    why.clear();
    EXPECT_EQ(desktop::FindAssetFile(roots, bad, {""}, &why), "") << bad;
    EXPECT_FALSE(why.empty()) << bad;
  }
  EXPECT_EQ(desktop::FindAssetFile(roots, "Sprites/moon", {"", ".png"}, &why), "");
  EXPECT_NE(why.find("no such file"), std::string::npos) << why;
}

}  // namespace
