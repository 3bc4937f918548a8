// A player's round trip with a chart from another game: songtool imports it into a song folder
// and checks it, the game lists and plays it, and afterwards the folder holds the same bytes.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "storage/FolderSnapshot.h"
#include "storage/TempFolder.h"
#include "support/RunCapture.h"

namespace {

namespace fs = std::filesystem;

using testing_support::RunCapture;

// Takes one generated chart through the whole tool chain: chartfixtures writes it, songtool
// imports and checks it, and the game plays it. Each step uses the files of the one before, so a
// failed exit code stops the test there. The folder is recorded after the check and compared after
// the game, which makes the game's run alone answerable for a difference.
TEST(SongRoundTrip, AnImportedChartIsCheckedAndPlayedAndItsFolderIsLeftAsItWas) {
  testing_support::TempFolder data;
  int code = 0;
  RunCapture("'" VELMORA_BINARY_DIR "/tools/chartfixtures/chartfixtures' --audio '" VELMORA_GENERATED_ASSETS
             "/Songs/first-light/music.ogg' --bpm 112 --out '" + (data / "downloads").string() + "'",
             code);
  ASSERT_EQ(code, 0);
  const std::string songtool = "'" VELMORA_BINARY_DIR "/tools/songtool/songtool' ";
  const fs::path song = data / "mine/Over The Sm";
  std::string out = RunCapture(songtool + "import '" + (data / "downloads/sm-song/song.sm").string() + "' --out '" + song.string() + "' 2>&1", code);
  ASSERT_EQ(code, 0) << out;
  out = RunCapture(songtool + "check '" + song.string() + "' 2>&1", code);
  ASSERT_EQ(code, 0) << out;
  const auto before = testing_support::SnapshotOf(data / "mine");

  const auto errFile = data / "stderr.txt";
  // The demo songs take numbers 0 to 4, so the single song in --song-dir is number 5. Preferences
  // and errors are written beside "mine", not in it, and so cannot change the snapshot.
  out = RunCapture("VELMORA_DATA_DIR='" + data.Path().string() + "' '" VELMORA_BINARY_DIR "/app/velmora' --headless --autoplay --song 5 --song-dir '" +
                       (data / "mine").string() + "' --prefs '" + (data / "prefs.json").string() + "' 2>'" + errFile.string() + "'",
                   code);
  std::ifstream e(errFile);
  const std::string err((std::istreambuf_iterator<char>(e)), {});
  ASSERT_EQ(code, 0) << err;
  const auto start = out.find('{');
  ASSERT_NE(start, std::string::npos) << out << err;
  // Parsing without exceptions lets the next assertion report broken JSON together with the
  // output.
  const auto result = nlohmann::json::parse(out.substr(start), nullptr, false);
  ASSERT_TRUE(result.is_object()) << out;
  EXPECT_TRUE(result["resultScreen"].get<bool>());
  EXPECT_EQ(result["title"].get<std::string>().rfind("Fixture ", 0), 0u) << "the imported chart's title: " << result["title"];
  EXPECT_EQ(testing_support::SnapshotOf(data / "mine"), before);
}

}  // namespace
