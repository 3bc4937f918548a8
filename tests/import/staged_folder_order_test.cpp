// Putting an import's files in place: a staging folder of a game still running is its own and
// stays, and the file that marks the song finished moves in last, so a move that fails leaves no
// song that looks finished without its other files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "music/import/StagedFolder.h"
#include "storage/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using music::import::StagedFolder;

void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

TEST(StagedFolderOrder, AStagingFolderOfARunningGameIsLeftAlone) {
  testing_support::TempFolder scratch;
  const fs::path song = scratch / "song";
  fs::create_directories(song);
  const fs::path busy = song / (".velmora.partial-" + std::to_string(::getpid()) + "-999");
  fs::create_directories(busy);
  Write(busy / "music.ogg", "being written");
  StagedFolder staged;
  std::string error;
  ASSERT_TRUE(staged.Open(song, error)) << error;
  EXPECT_TRUE(fs::exists(busy / "music.ogg"));
}

TEST(StagedFolderOrder, WhenAMoveFailsTheLastFileIsNotInPlace) {
  testing_support::TempFolder scratch;
  const fs::path song = scratch / "song";
  fs::create_directories(song / "music.ogg");  // a folder in the way of the audio
  Write(song / "music.ogg" / "keep.txt", "x");
  StagedFolder staged;
  std::string error;
  ASSERT_TRUE(staged.Open(song, error)) << error;
  Write(staged.Path() / "chart.json", "{}");
  Write(staged.Path() / "music.ogg", "audio");
  EXPECT_FALSE(staged.Commit("chart.json", error));
  EXPECT_EQ(error.rfind((song / "music.ogg").string() + ": cannot put the new file in place: ", 0), 0u) << error;
  EXPECT_FALSE(fs::exists(song / "chart.json")) << "the song must not look finished";
}

}  // namespace
