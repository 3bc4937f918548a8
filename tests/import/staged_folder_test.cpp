// A song folder is written whole or not at all: what an import killed half way leaves is hidden,
// and the next import clears it away.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "music/import/StagedFolder.h"
#include "storage/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using music::import::StagedFolder;

// The temporary stream closes at the end of the statement, so the text is on disk before the next
// line runs. The parent folder must already exist, since opening a file does not create it.
void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

TEST(StagedFolder, ANewFolderAppearsOnlyWhenCommittedAndAnAbandonedOneLeavesNothing) {
  testing_support::TempFolder scratch;
  const fs::path song = scratch / "song";
  {
    // The inner scope ends this object's life without a commit, and the emptiness check below
    // relies on that.
    StagedFolder staged;
    std::string error;
    ASSERT_TRUE(staged.Open(song, error)) << error;
    Write(staged.Path() / "music.ogg", "half of it");
    EXPECT_FALSE(fs::exists(song));
  }
  // Checking the parent, not just the song, also catches a staging folder left beside it.
  EXPECT_TRUE(fs::is_empty(scratch.Path())) << "a staging folder that is not committed goes";
  StagedFolder staged;
  std::string error;
  ASSERT_TRUE(staged.Open(song, error)) << error;
  Write(staged.Path() / "music.ogg", "audio");
  Write(staged.Path() / "chart.json", "{}");
  ASSERT_TRUE(staged.Commit("chart.json", error)) << error;
  EXPECT_TRUE(fs::exists(song / "music.ogg"));
  EXPECT_TRUE(fs::exists(song / "chart.json"));
}

TEST(StagedFolder, IntoAnExistingFolderTheFilesMoveInAndWhatAKilledRunLeftIsCleared) {
  testing_support::TempFolder scratch;
  const fs::path song = scratch / "song";
  fs::create_directories(song);
  Write(song / "song.sm", "#TITLE:x;");
  // A process that has ended stands for the killed import.
  const pid_t child = fork();
  if (child == 0) _exit(0);
  // An ended child keeps its process id until it is waited for, so without this it could still
  // look like a running one.
  waitpid(child, nullptr, 0);
  const fs::path left = song / (".velmora.partial-" + std::to_string(child) + "-0");
  fs::create_directories(left);
  Write(left / "music.ogg", "cut");
  StagedFolder staged;
  std::string error;
  ASSERT_TRUE(staged.Open(song, error)) << error;
  // Opening alone clears the leftover; no commit has happened yet.
  EXPECT_FALSE(fs::exists(left));
  Write(staged.Path() / "chart.json", "{}");
  ASSERT_TRUE(staged.Commit("chart.json", error)) << error;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(song)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  // Directory order is unspecified, hence the sort. The exact list shows that song.sm survived and
  // no staging folder remains.
  EXPECT_EQ(names, (std::vector<std::string>{"chart.json", "song.sm"}));
}

}  // namespace
