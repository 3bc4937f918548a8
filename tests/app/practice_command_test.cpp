// Practice through the real `velmora --headless --autoplay --practice-*` binary: it loops, follows
// its speed, and leaves the player's files exactly as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "storage/TempFolder.h"
#include "support/RunCapture.h"

namespace {

struct Practice {
  int exitCode = -1;
  nlohmann::json report;
};

Practice RunPractice(const testing_support::TempFolder& data, const std::string& args) {
  Practice run;
  const std::string command = "VELMORA_DATA_DIR='" + data.Path().string() + "' '" VELMORA_BINARY_DIR
                              "/app/velmora' --headless --autoplay --song 0 --prefs '" + (data / "prefs.json").string() +
                              "' " + args + " 2>/dev/null";
  const std::string out = testing_support::RunCapture(command, run.exitCode);
  if (const auto start = out.find('{'); start != std::string::npos)
    run.report = nlohmann::json::parse(out.substr(start), nullptr, false);
  return run;
}

const std::string kPrefs = "{\n  \"Gold\": 35,\n  \"TargetTrackID\": 2,\n  \"TrackStarsFirst Light\": 1\n}\n";

}  // namespace

TEST(PracticeCommand, LoopsTheSectionAndStoresNothing) {
  testing_support::TempFolder data;
  { std::ofstream(data / "prefs.json") << kPrefs; }
  const Practice run = RunPractice(data, "--practice-from 20 --practice-to 40 --practice-speed 0.7 --practice-loops 2");
  ASSERT_EQ(run.exitCode, 0) << run.report.dump();
  const auto& practice = run.report["practice"];
  EXPECT_TRUE(practice["active"].get<bool>());
  EXPECT_EQ(practice["loops"], 2);
  EXPECT_DOUBLE_EQ(practice["speed"].get<double>(), 0.7);
  EXPECT_FALSE(run.report["resultScreen"].get<bool>());
  EXPECT_EQ(run.report["events"], nlohmann::json::parse(R"(["practice_start_First Light", "practice_loop_First Light",
                                                            "practice_loop_First Light"])"));
  EXPECT_GT(run.report["score"].get<int>(), 0);
  // Records, stars, gold and the target song: the file keeps every byte; no best replay is kept.
  EXPECT_EQ(testing_support::ReadText(data / "prefs.json"), kPrefs);
  EXPECT_FALSE(std::filesystem::exists(data / "Replays"));
}

// The chips of a section come that much further apart in real time as the speed is lower.
TEST(PracticeCommand, ChipSpacingInRealTimeFollowsTheSpeed) {
  testing_support::TempFolder data;
  double spans[2] = {0, 0};
  const char* speeds[2] = {"1", "0.7"};
  for (int k = 0; k < 2; ++k) {
    const Practice run = RunPractice(data, std::string("--fps 240 --practice-from 20 --practice-to 40 --practice-speed ") + speeds[k]);
    ASSERT_EQ(run.exitCode, 0) << run.report.dump();
    const auto& catches = run.report["practice"]["catchRealSeconds"];
    ASSERT_GE(catches.size(), 20u);
    spans[k] = catches.back().get<double>() - catches.front().get<double>();
  }
  EXPECT_NEAR(spans[0] / spans[1], 0.7, 0.7 * 0.005) << spans[0] << " s at full speed, " << spans[1] << " s at 70 %";
}

TEST(PracticeCommand, AMissStartsTheLoopAgainWithoutAResultScreen) {
  testing_support::TempFolder data;
  const Practice run = RunPractice(data, "--practice-from 20 --practice-to 40 --practice-speed 0.8 --miss-at 3 --max-seconds 40");
  ASSERT_TRUE(run.report.is_object());
  EXPECT_GE(run.report["practice"]["misses"].get<int>(), 2);  // every loop misses its third chip
  EXPECT_EQ(run.report["deaths"], 0);
  EXPECT_FALSE(run.report["resultScreen"].get<bool>());
  for (const auto& e : run.report["events"]) EXPECT_EQ(e.get<std::string>().rfind("practice_", 0), 0u) << e;
}

TEST(PracticeCommand, RefusesASectionTooShort) {
  testing_support::TempFolder data;
  const Practice run = RunPractice(data, "--practice-from 20 --practice-to 21");
  EXPECT_NE(run.exitCode, 0);
  EXPECT_TRUE(run.report.is_null());
}

// The whole way from the menu: the picker, a practice level left through the pause panel, the
// menu again. The file keeps every byte the menu itself left (its own keys, the song's choice, the
// records, the splash): practice adds nothing.
TEST(PracticeCommand, FromTheMenuAndBackLeavesThePreferencesAlone) {
  testing_support::TempFolder data;
  { std::ofstream(data / "prefs.json") << "{\n  \"First\": 1,\n  \"Gold\": 35,\n  \"TargetTrackID\": 2\n}\n"; }
  const auto script = [&](const std::string& file) {
    int code = -1;
    const std::string out = testing_support::RunCapture("VELMORA_DATA_DIR='" + data.Path().string() + "' '" VELMORA_BINARY_DIR
                                                        "/app/velmora' --headless --prefs '" + (data / "prefs.json").string() +
                                                            "' --script '" VELMORA_TEST_FIXTURES "/" + file + "' 2>&1",
                                                        code);
    EXPECT_EQ(code, 0) << file << ": " << out;
  };
  script("menu-only.txt");
  const std::string afterMenu = testing_support::ReadText(data / "prefs.json");
  script("practice-from-menu.txt");
  EXPECT_EQ(testing_support::ReadText(data / "prefs.json"), afterMenu);
}

// A loop end past the song is the song's end, and that loop starts again too.
TEST(PracticeCommand, ALoopToTheSongsEndLoops) {
  testing_support::TempFolder data;
  const Practice run = RunPractice(data, "--practice-from 80 --practice-to 500 --practice-speed 0.8 --practice-loops 2");
  ASSERT_EQ(run.exitCode, 0) << run.report.dump();
  EXPECT_EQ(run.report["practice"]["loops"], 2);
  EXPECT_EQ(run.report["practice"]["misses"], 0);
  EXPECT_NEAR(run.report["practice"]["to"].get<double>(), 95.3, 1.0);  // song 0's length
}
