// Runs the real `velmora --headless --autoplay` binary on the demo songs and reads its JSON line.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "storage/TempFolder.h"

namespace {

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
  nlohmann::json report;
};

RunResult Velmora(const testing_support::TempFolder& data, const std::string& args) {
  const auto errFile = data / "stderr.txt";
  const std::string command = "VELMORA_DATA_DIR='" + data.Path().string() + "' '" VELMORA_BINARY_DIR "/app/velmora' " +
                              args + " 2>'" + errFile.string() + "'";
  RunResult run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe)) run.out += buffer.data();
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (FILE* e = fopen(errFile.c_str(), "r")) {
    while (fgets(buffer.data(), buffer.size(), e)) run.err += buffer.data();
    fclose(e);
  }
  const auto start = run.out.find('{');
  if (start != std::string::npos) run.report = nlohmann::json::parse(run.out.substr(start), nullptr, false);
  return run;
}

int CountPrefix(const nlohmann::json& events, const std::string& prefix) {
  int n = 0;
  for (const auto& e : events) n += e.get<std::string>().rfind(prefix, 0) == 0;
  return n;
}

// Events whose name is exactly `name` ("get_continued" is not "get_continue").
int CountNamed(const nlohmann::json& events, const std::string& name) {
  int n = 0;
  for (const auto& e : events) n += e.get<std::string>() == name;
  return n;
}

}  // namespace

class EveryDemoSong : public ::testing::TestWithParam<int> {};

TEST_P(EveryDemoSong, AutoplayReachesTheResultScreenWithThreeStarsAndOneFinishEvent) {
  testing_support::TempFolder data;
  const RunResult run = Velmora(data, "--headless --autoplay --song " + std::to_string(GetParam()) + " --prefs '" +
                                    (data / "prefs.json").string() + "'");
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  const auto& r = run.report;
  ASSERT_TRUE(r.is_object()) << run.out;
  EXPECT_TRUE(r["resultScreen"].get<bool>());
  EXPECT_EQ(r["storedStars"], 3);
  EXPECT_EQ(r["runStars"], 3);
  EXPECT_EQ(r["deaths"], 0);
  EXPECT_EQ(r["objectsPassed"], r["objectsTotal"]);
  EXPECT_EQ(CountPrefix(r["events"], "finish_"), 1) << r["events"].dump();
  EXPECT_EQ(CountNamed(r["events"], "finish_" + r["title"].get<std::string>()), 1) << r["events"].dump();
  EXPECT_EQ(r["highScore"], r["score"]);
}

INSTANTIATE_TEST_SUITE_P(Songs, EveryDemoSong, ::testing::Range(0, 5));

TEST(HeadlessCommand, MissThenContinueFinishesTheSong) {
  testing_support::TempFolder data;
  const RunResult run = Velmora(data, "--headless --autoplay --song 0 --miss-at 10 --continue --prefs '" +
                                    (data / "prefs.json").string() + "'");
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  const auto& r = run.report;
  EXPECT_EQ(r["deaths"], 1);
  EXPECT_EQ(r["continues"], 1);
  EXPECT_TRUE(r["resultScreen"].get<bool>());
  EXPECT_EQ(r["runStars"], 3) << "the run reached the end of the road";
  EXPECT_EQ(CountNamed(r["events"], "get_continue"), 1) << r["events"].dump();
  EXPECT_EQ(CountNamed(r["events"], "show_rewarded"), 1) << r["events"].dump();
}

TEST(HeadlessCommand, MissWithoutContinueShowsTheResultScreenSixAndAHalfSecondsLater) {
  testing_support::TempFolder data;
  const RunResult run = Velmora(data, "--headless --autoplay --song 0 --miss-at 10 --prefs '" +
                                    (data / "prefs.json").string() + "'");
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  const auto& r = run.report;
  EXPECT_EQ(r["deaths"], 1);
  EXPECT_EQ(r["continues"], 0);
  EXPECT_TRUE(r["resultScreen"].get<bool>());
  ASSERT_TRUE(r["resultDelay"].is_number());
  EXPECT_NEAR(r["resultDelay"].get<double>(), 6.5, 1.0 / 60 + 1e-3);
}

TEST(HeadlessCommand, UnknownSongOrColourSetIsAClearError) {
  testing_support::TempFolder data;
  const auto prefs = " --prefs '" + (data / "prefs.json").string() + "'";
  const RunResult song = Velmora(data, "--headless --autoplay --song 99" + prefs);
  EXPECT_NE(song.exitCode, 0);
  EXPECT_NE(song.err.find("unknown song 99"), std::string::npos) << song.err;
  const RunResult colours = Velmora(data, "--headless --autoplay --colorset 42" + prefs);
  EXPECT_NE(colours.exitCode, 0);
  EXPECT_NE(colours.err.find("unknown colour set 42"), std::string::npos) << colours.err;
  const RunResult flag = Velmora(data, "--headless --bogus");
  EXPECT_EQ(flag.exitCode, 2);
  EXPECT_NE(flag.err.find("--bogus"), std::string::npos);
}
