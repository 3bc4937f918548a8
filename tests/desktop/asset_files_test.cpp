#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/gl/AssetFiles.h"
#include "storage/TempFolder.h"

namespace {

TEST(AssetFiles, FindsFilesInsideTheAssetFoldersOnly) {
  const testing_support::TempFolder folder;  // its own folder, so parallel runs never share files
  const std::filesystem::path& root = folder.Path();
  std::filesystem::create_directories(root / "Sprites");
  std::ofstream(root / "Sprites" / "star.png") << "x";
  const std::vector<std::string> roots{(root / "missing").string(), root.string()};
  std::string why;
  EXPECT_EQ(desktop::FindAssetFile(roots, "Sprites/star", {"", ".png"}, &why), (root / "Sprites" / "star.png").string())
      << "the extension may be left out; later roots are searched too";
  // Climbing out and back into the same root is refused too: no name may leave a root, even briefly.
  const std::string outAndBack = "../" + root.filename().string() + "/Sprites/star.png";
  for (const std::string& bad : {std::string("/etc/passwd"), outAndBack, std::string("Sprites/../../x"), std::string()}) {
    why.clear();
    EXPECT_EQ(desktop::FindAssetFile(roots, bad, {""}, &why), "") << bad;
    EXPECT_FALSE(why.empty()) << bad;
  }
  EXPECT_EQ(desktop::FindAssetFile(roots, "Sprites/moon", {"", ".png"}, &why), "");
  EXPECT_NE(why.find("no such file"), std::string::npos) << why;
}

}  // namespace
