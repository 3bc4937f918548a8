// A scan of the player's song folders that is stopped (the game closing, the folders unbound)
// leaves the data folder as the last whole scan made it: the songs' lasting order and the
// remembered verdicts are only rewritten by a scan that saw every folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "audio/AudioTestFiles.h"
#include "game/songs/SongRegistry.h"
#include "game/songs/UserSongs.h"

namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(UserSongsCancel, AStoppedScanLeavesTheSongOrderAsTheLastWholeScanWroteIt) {
  audio_test::ScratchFolder scratch("user-songs-cancel");
  const fs::path demo = fs::path(VELMORA_GENERATED_ASSETS) / "Songs/first-light/music.ogg";
  for (const char* name : {"one", "two"}) {
    fs::create_directories(scratch.path() / "Songs" / name);
    fs::copy_file(demo, scratch.path() / "Songs" / name / "take.ogg");
  }
  Orvane::Velmora::UserSongOptions options;
  options.folders = {scratch.path() / "Songs"};
  options.dataFolder = scratch.path() / "data";
  options.rules.chipsOnScreen = 8;
  ASSERT_EQ(Orvane::Velmora::ScanUserSongs(options).songs.size(), 2u);
  const fs::path registry = Orvane::Velmora::SongRegistry::FileIn(options.dataFolder);
  const std::string before = Contents(registry);
  ASSERT_NE(before.find("\"one\""), std::string::npos) << before;

  options.cancelled = [] { return true; };
  Orvane::Velmora::ScanUserSongs(options);
  EXPECT_EQ(Contents(registry), before);
}

}  // namespace
