// The game itself over a folder of the player's songs: one each from .osu, .sm, .chart and .mid
// (made by chartfixtures) and a broken one; each imported song plays to the result screen.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "storage/TempFolder.h"
#include "support/RunCapture.h"

namespace {

using testing_support::RunCapture;

// The test parameter is the number passed to --song, so each instance starts the game afresh and
// plays one song. The folder with the converted songs is made once and shared by all the
// instances.
class PlayerSongFolder : public ::testing::TestWithParam<int> {
 public:
  static void SetUpTestSuite() {
    data_ = std::make_unique<testing_support::TempFolder>();
    int code = 0;
    RunCapture("'" VELMORA_BINARY_DIR "/tools/chartfixtures/chartfixtures' --audio '" VELMORA_GENERATED_ASSETS
               "/Songs/first-light/music.ogg' --bpm 112 --out '" + (*data_ / "mine").string() + "'",
               code);
    ASSERT_EQ(code, 0);
    std::filesystem::create_directories(*data_ / "mine/broken");
    // Holds a version and nothing else, so reading it fails on the absent sampleRate. The folder
    // name and that field both appear in the stderr text the test looks for.
    std::ofstream(*data_ / "mine/broken/chart.json") << "{\"version\": 1}";
  }
  static void TearDownTestSuite() { data_.reset(); }

 protected:
  static nlohmann::json Play(int song, std::string& err, int& code) {
    const std::string prefix = "VELMORA_DATA_DIR='" + data_->Path().string() + "' '" VELMORA_BINARY_DIR "/app/velmora' ";
    // The shell sends stderr to this file, apart from the JSON on stdout; the song number in the
    // name keeps one run's messages from overwriting another's.
    const auto errFile = *data_ / ("stderr" + std::to_string(song) + ".txt");
    const std::string out = RunCapture(prefix + "--headless --autoplay --song " + std::to_string(song) + " --song-dir '" +
                                           (*data_ / "mine").string() + "' --prefs '" + (*data_ / "prefs.json").string() + "' 2>'" +
                                           errFile.string() + "'",
                                       code);
    std::ifstream e(errFile);
    err.assign(std::istreambuf_iterator<char>(e), {});
    const auto start = out.find('{');
    // Text before the first brace is dropped. With exceptions off, bad JSON gives a discarded
    // value, and output without a brace gives null; neither is an object, so the caller's
    // is_object check fails with stderr shown instead of a throw.
    return start == std::string::npos ? nlohmann::json() : nlohmann::json::parse(out.substr(start), nullptr, false);
  }
  static std::unique_ptr<testing_support::TempFolder> data_;
};
std::unique_ptr<testing_support::TempFolder> PlayerSongFolder::data_;

TEST_P(PlayerSongFolder, EachImportedSongPlaysToTheResultScreenAndTheBrokenOneIsReported) {
  std::string err;
  int code = 0;
  const auto r = Play(GetParam(), err, code);
  ASSERT_EQ(code, 0) << err;
  ASSERT_TRUE(r.is_object()) << err;
  EXPECT_TRUE(r["resultScreen"].get<bool>());
  EXPECT_EQ(r["deaths"], 0);
  EXPECT_EQ(r["objectsPassed"], r["objectsTotal"]);
  // rfind with position 0 can only match at the very start, so this is a prefix test.
  EXPECT_EQ(r["title"].get<std::string>().rfind("Fixture ", 0), 0u) << r["title"];
  EXPECT_NE(err.find("mine/broken/chart.json: sampleRate: missing; song skipped"), std::string::npos) << err;
}

// The five demo songs are 0 to 4; the four imported ones follow.
INSTANTIATE_TEST_SUITE_P(FourFormats, PlayerSongFolder, ::testing::Range(5, 9));

}  // namespace
