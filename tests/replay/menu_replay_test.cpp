// Levels started from the menu, on the real binary with a UI script: the run with a miss and a
// continue shows its figures, keeps its best replay, which re-plays to the same result; "Save
// replay" writes a file that reads back; watching the run changes nothing the player has stored.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "storage/TempFolder.h"
#include "support/VelmoraRun.h"

namespace {

using testing_support::Slurp;
using Outcome = testing_support::VelmoraRun;

Outcome Velmora(const testing_support::TempFolder& data, const std::string& args) {
  return testing_support::RunVelmora(data, args);
}

// The watching script is appended directly to this text, so the final newline must stay, and the
// last step must leave the result screen up for it.
const char* const kPlay = R"(wait 2.1s
click MainMenu/Column/Pages/AllSongs/SongList/Content/Song0/ButtonPlay
wait 1.5s
click Tutorial/Step1
wait 5 frames
click Tutorial/Step2
wait 10 frames
play miss-at 6 continue plain-every 3
click LevelHud/WinScreen/Panel/SaveButton
wait 30 frames
expect-text LevelHud/WinScreen/Panel/SaveNote = saved to *
)";

// Starts from the result screen. The long wait has to outlast the whole replay, because the steps
// after it expect the banner gone and the result screen back.
const char* const kWatch = R"(click LevelHud/WinScreen/Panel/WatchButton
wait 1s
expect-shown LevelHud/ReplayBanner
expect-hidden LevelHud/WinScreen
wait 110s
expect-shown LevelHud/WinScreen
expect-hidden LevelHud/ReplayBanner
)";

struct Played {
  Outcome run;
  std::map<std::string, std::string> texts;  // widget path below the result panel -> text
  std::map<std::string, int> prefs;
};

// Plays the script in the given data folder, then collects the result panel's texts from the
// dumped UI and the stored values from the preferences file.
Played PlayFromTheMenu(const testing_support::TempFolder& data, bool watch) {
  std::ofstream(data / "script.txt") << kPlay << (watch ? kWatch : "");
  Played played;
  played.run = Velmora(data, "--headless --prefs '" + (data / "prefs.json").string() + "' --script '" +
                                 (data / "script.txt").string() + "' --dump-ui --max-seconds 400");
  // With exceptions turned off, output that is not JSON gives a value that is not an object; texts
  // then stays empty and the caller's exit code check can report the failed run.
  const auto dump = nlohmann::json::parse(played.run.out, nullptr, false);
  if (dump.is_object())
    for (const auto& widget : dump["widgets"]) {
      const std::string path = widget["path"];
      const std::string panel = "LevelHud/WinScreen/Panel/";
      // The prefix is cut off, so LevelHud/WinScreen/Panel/PerfectTile/Value is stored as
      // PerfectTile/Value.
      if (path.rfind(panel, 0) == 0 && widget.contains("text")) played.texts[path.substr(panel.size())] = widget["text"];
    }
  const auto prefs = nlohmann::json::parse(Slurp(data / "prefs.json"), nullptr, false);
  // Converts every stored value to int, so a preference holding a string would throw here.
  if (prefs.is_object()) played.prefs = prefs.get<std::map<std::string, int>>();
  return played;
}

// Throws if the tile is not in the dump or its text does not start with a number.
int Figure(const Played& played, const std::string& tile) { return std::stoi(played.texts.at(tile + "Tile/Value")); }

TEST(MenuReplay, ARunWithAMissKeepsItsFiguresAndItsBestReplayWhichReplaysToTheSameResult) {
  testing_support::TempFolder data;
  const Played played = PlayFromTheMenu(data, false);
  ASSERT_EQ(played.run.exitCode, 0) << played.run.err;

  // The autoplay misses chip 6, continues, and catches every third chip off the middle.
  const int perfect = Figure(played, "Perfect"), plain = Figure(played, "Plain");
  // The 1 is the single miss, checked on the next line. With 30 chips, every third makes 10, less
  // the missed chip 6 leaves 9 plain, and 20 are perfect.
  const int chips = perfect + plain + 1;
  EXPECT_EQ(Figure(played, "Misses"), 1);
  EXPECT_EQ(plain, chips / 3 - 1) << "chip 6, a plain one, was the miss";
  // The miss ends a streak of 5, and the longest one is everything after chip 6: 24 of 30 chips.
  EXPECT_EQ(Figure(played, "Streak"), chips - 6);
  EXPECT_EQ(played.texts.at("TimingText").rfind("mean ", 0), 0u) << played.texts.at("TimingText");
  EXPECT_EQ(played.prefs.at("BestPerfect0First Light"), perfect);
  EXPECT_EQ(played.prefs.at("BestPlain0First Light"), plain);
  EXPECT_EQ(played.prefs.at("BestMisses0First Light"), 1);
  EXPECT_EQ(played.prefs.at("BestStreak0First Light"), chips - 6);

  const auto best = data / "Replays" / "song-0.best.json";
  ASSERT_TRUE(std::filesystem::exists(best));
  // A separate data folder keeps the replay from leaning on anything the first run stored.
  testing_support::TempFolder elsewhere;
  const Outcome watched = Velmora(elsewhere, "--headless --replay '" + best.string() + "'");
  ASSERT_EQ(watched.exitCode, 0) << watched.err;
  const auto line = nlohmann::json::parse(watched.out, nullptr, false);
  ASSERT_TRUE(line.is_object()) << watched.out;
  // The recorded run must give the score the panel showed, with its miss and its continue played
  // back too.
  EXPECT_EQ(line["score"], std::stoi(played.texts.at("CurrentScores")));
  EXPECT_EQ(line["deaths"], 1);
  EXPECT_EQ(line["continues"], 1);

  // "Save replay" said where the file went, and the file reads back and plays the same run.
  const std::string note = played.texts.at("SaveNote");
  // The script's expect-text step asks for the same prefix; what follows it is the path.
  const std::filesystem::path saved = note.substr(std::string("saved to ").size());
  EXPECT_EQ(saved.parent_path(), data / "Replays" / "saved");
  EXPECT_EQ(saved.filename().string().rfind("First Light ", 0), 0u) << saved;
  const Outcome again = Velmora(elsewhere, "--headless --replay '" + saved.string() + "'");
  EXPECT_EQ(again.exitCode, 0) << again.err;
  auto againLine = nlohmann::json::parse(again.out, nullptr, false), firstLine = line;
  ASSERT_TRUE(againLine.is_object()) << again.out;
  // wallMs is the one field allowed to differ between the two replays; all others must match.
  againLine.erase("wallMs");
  firstLine.erase("wallMs");
  EXPECT_EQ(againLine, firstLine);
}

// Two fresh folders get the same play, and only the second goes on to watch it. Comparing them
// works only if autoplay gives the same result on each run.
TEST(MenuReplay, WatchingTheRunPlaysItAgainAndLeavesTheStoredProgressAsItWas) {
  testing_support::TempFolder plain, watching;
  const Played once = PlayFromTheMenu(plain, false);
  const Played twice = PlayFromTheMenu(watching, true);
  ASSERT_EQ(once.run.exitCode, 0) << once.run.err;
  ASSERT_EQ(twice.run.exitCode, 0) << twice.run.err;
  EXPECT_EQ(twice.run.err.find("played differently"), std::string::npos) << twice.run.err;
  // The watched run's result screen shows the same run.
  for (const char* shown : {"CurrentScores", "MoneyText", "PerfectTile/Value", "PlainTile/Value", "MissesTile/Value",
                            "StreakTile/Value", "TimingText"})
    EXPECT_EQ(twice.texts.at(shown), once.texts.at(shown)) << shown;
  // Had the watched run been stored as another play with other values, the two maps would differ.
  EXPECT_EQ(twice.prefs, once.prefs);
}

}  // namespace
