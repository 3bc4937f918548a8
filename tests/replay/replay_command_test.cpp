// Records headless autoplay runs as replays with `velmora --record-replay` and plays them back with
// `velmora --replay`, on the real binary: the same JSON line, whatever the frame rates; bad files
// refused with one line naming them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "storage/TempFolder.h"
#include "support/ScopedEnv.h"
#include "support/VelmoraRun.h"

namespace {

struct Outcome {
  int exitCode = -1;
  std::string line;   // the JSON line, without its wall-clock time
  std::string err;
};

using testing_support::Slurp;

Outcome Velmora(const testing_support::TempFolder& data, const std::string& args) {
  const testing_support::VelmoraRun ran = testing_support::RunVelmora(data, args);
  Outcome run;
  run.exitCode = ran.exitCode;
  run.err = ran.err;
  auto report = nlohmann::json::parse(ran.out, nullptr, false);
  if (report.is_object()) {
    report.erase("wallMs");
    run.line = report.dump();
  }
  return run;
}

struct Recording {
  int song;
  int fps;
};

class ReplayAtFrameRate : public ::testing::TestWithParam<Recording> {};

// A miss, a continue and a pause, recorded at one rate and watched at others.
TEST_P(ReplayAtFrameRate, PlaysBackToTheRunsOwnLine) {
  const Recording recording = GetParam();
  testing_support::TempFolder data;
  const std::string replay = (data / "run.replay.json").string();
  const Outcome original =
      Velmora(data, "--headless --autoplay --song " + std::to_string(recording.song) + " --fps " +
                        std::to_string(recording.fps) + " --miss-at 6 --continue --pause-at 12 --record-replay '" +
                        replay + "' --prefs '" + (data / "played.json").string() + "'");
  ASSERT_EQ(original.exitCode, 0) << original.err;
  const auto report = nlohmann::json::parse(original.line);
  ASSERT_EQ(report["deaths"], 1);
  ASSERT_EQ(report["continues"], 1);
  for (const int watchFps : {30, 60, 144, 240}) {
    const Outcome watched = Velmora(data, "--headless --fps " + std::to_string(watchFps) + " --replay '" + replay + "'");
    EXPECT_EQ(watched.exitCode, 0) << "watched at " << watchFps << ": " << watched.err;
    EXPECT_EQ(watched.line, original.line) << "watched at " << watchFps;
  }
  // Watching kept nothing of its own: the player's stored progress was never written.
  EXPECT_FALSE(std::filesystem::exists(data / "prefs.json"));
}

INSTANTIATE_TEST_SUITE_P(Runs, ReplayAtFrameRate,
                         ::testing::Values(Recording{0, 30}, Recording{4, 60}, Recording{2, 144}),
                         [](const auto& info) {
                           return "song" + std::to_string(info.param.song) + "at" + std::to_string(info.param.fps);
                         });

TEST(ReplayCommand, TheSongsBestRunIsKeptAndOnlyABetterOneReplacesIt) {
  testing_support::TempFolder data;
  const std::string prefs = " --prefs '" + (data / "played.json").string() + "'";
  const auto best = data / "Replays" / "song-3.best.json";
  const Outcome first = Velmora(data, "--headless --autoplay --song 3" + prefs);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  ASSERT_TRUE(std::filesystem::exists(best));
  const std::string kept = Slurp(best);
  const Outcome worse = Velmora(data, "--headless --autoplay --song 3 --miss-at 2" + prefs);
  ASSERT_EQ(worse.exitCode, 0) << worse.err;
  EXPECT_EQ(Slurp(best), kept);
  const Outcome watched = Velmora(data, "--headless --replay '" + best.string() + "'");
  EXPECT_EQ(watched.exitCode, 0) << watched.err;
  EXPECT_EQ(watched.line, first.line);
}

TEST(ReplayCommand, BadFilesAreRefusedWithOneLineNamingTheFile) {
  testing_support::TempFolder data;
  const auto good = data / "good.json";
  const Outcome recorded = Velmora(data, "--headless --autoplay --song 1 --miss-at 3 --record-replay '" + good.string() +
                                         "' --prefs '" + (data / "played.json").string() + "'");
  ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
  const std::string text = Slurp(good);
  auto edited = [&](const std::string& from, const std::string& to) {
    std::string copy = text;
    const auto at = copy.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? copy : copy.replace(at, from.size(), to);
  };
  const struct {
    const char* name;
    std::string contents;
    const char* says;
  } cases[] = {
      {"truncated", text.substr(0, text.size() / 2), "parse error"},
      {"huge-number", edited("\"visualOffsetMs\":0", "\"visualOffsetMs\":1e400"), "1e400"},
      {"other-chart", edited("fnv1a64:", "fnv1a64:0"), "another version"},
      {"other-song", edited("\"id\":1", "\"id\":77"), "does not have"},
      {"renamed-song", edited("\"title\":\"Night Drive\"", "\"title\":\"Day Drive\""), "Night Drive"},
      {"newer-version", edited("\"version\":1", "\"version\":9"), "version 9"},
      {"not-a-replay", "{\"score\": 5}", "not a replay"},
      {"input-out-of-order", edited("\"inputs\":[", "\"inputs\":[[800000,0,1,1,0],"), "input 1"},
      {"other-speed", edited("\"speed\":10.0", "\"speed\":12.0"), "road speed"},
  };
  for (const auto& bad : cases) {
    const auto file = data / (std::string(bad.name) + ".json");
    std::ofstream(file, std::ios::binary) << bad.contents;
    const Outcome run = Velmora(data, "--headless --replay '" + file.string() + "'");
    EXPECT_EQ(run.exitCode, 2) << bad.name << ": " << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << bad.name << ": " << run.err;
    EXPECT_NE(run.err.find(file.string()), std::string::npos) << bad.name << ": " << run.err;
    EXPECT_NE(run.err.find(bad.says), std::string::npos) << bad.name << ": " << run.err;
  }
  // Over the size limit: refused from its size, before anything is read.
  const auto huge = data / "huge.json";
  std::ofstream(huge).close();
  std::filesystem::resize_file(huge, 64u * 1024 * 1024);
  const Outcome run = Velmora(data, "--headless --replay '" + huge.string() + "'");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find(huge.string() + ": 67108864 bytes, over the replay limit"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(data / "prefs.json"));
}

// The chart the replay was made on, and the same chart with one chip of the other colour: the road
// has the same times, yet the run cannot be the same, so the replay is refused.
TEST(ReplayCommand, AChartWhoseChipChangedColourIsAnotherVersion) {
  testing_support::TempFolder data;
  const auto replay = data / "run.json";
  const Outcome recorded = Velmora(data, "--headless --autoplay --song 1 --record-replay '" + replay.string() + "' --prefs '" +
                                             (data / "played.json").string() + "'");
  ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
  const std::filesystem::path song = std::filesystem::path(VELMORA_GENERATED_ASSETS) / "Songs/night-drive";
  nlohmann::json chart = nlohmann::json::parse(Slurp(song / "chart.json"));
  nlohmann::json* changed = nullptr;
  for (auto& event : chart["tracks"][0]["events"])
    if (event["payload"] == 0 || event["payload"] == 1) {
      changed = &event;
      break;
    }
  ASSERT_NE(changed, nullptr);
  (*changed)["payload"] = 1 - (*changed)["payload"].get<int>();
  const auto assets = data / "assets";
  std::filesystem::create_directories(assets / "Songs/night-drive");
  std::ofstream(assets / "Songs/night-drive/chart.json") << chart.dump();
  std::filesystem::copy_file(song / "music.ogg", assets / "Songs/night-drive/music.ogg");
  // Asset folders named in VELMORA_ASSETS come before the game's own.
  const testing_support::ScopedEnv changedAssets("VELMORA_ASSETS", assets.c_str());
  const Outcome watched = Velmora(data, "--headless --replay '" + replay.string() + "'");
  EXPECT_EQ(watched.exitCode, 2) << watched.err;
  EXPECT_NE(watched.err.find("another version"), std::string::npos) << watched.err;
}

// The watched run reads the music's heard position the replay kept, not its own: a replay whose kept
// clock is 150 ms later reaches other figures, and says so.
TEST(ReplayCommand, TheWatchedRunFollowsTheKeptMusicClock) {
  testing_support::TempFolder data;
  const auto replay = data / "run.json";
  const Outcome recorded = Velmora(data, "--headless --autoplay --song 1 --record-replay '" + replay.string() + "' --prefs '" +
                                             (data / "played.json").string() + "'");
  ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
  nlohmann::json kept = nlohmann::json::parse(Slurp(replay));
  int shifted = 0;
  for (auto& entry : kept["heard"])
    if (entry[1].is_number()) entry[1] = entry[1].get<int64_t>() + 44100 * 150 / 1000, ++shifted;
  ASSERT_GT(shifted, 1000) << "the run read the music clock in most frames";
  const auto later = data / "later.json";
  std::ofstream(later) << kept.dump();
  const Outcome watched = Velmora(data, "--headless --replay '" + later.string() + "'");
  EXPECT_EQ(watched.exitCode, 1) << watched.err;
  EXPECT_NE(watched.line, recorded.line) << "a later clock moves the road against the kept input";
}

// A run that only equals the best leaves the kept file alone: not rewritten, so not even touched.
TEST(ReplayCommand, AnEqualRunLeavesTheBestFileUntouched) {
  testing_support::TempFolder data;
  const std::string prefs = " --prefs '" + (data / "played.json").string() + "'";
  const auto best = data / "Replays" / "song-3.best.json";
  ASSERT_EQ(Velmora(data, "--headless --autoplay --song 3" + prefs).exitCode, 0);
  const auto written = std::filesystem::last_write_time(best);
  ASSERT_EQ(Velmora(data, "--headless --autoplay --song 3" + prefs).exitCode, 0);
  EXPECT_EQ(std::filesystem::last_write_time(best), written);
}

}  // namespace
