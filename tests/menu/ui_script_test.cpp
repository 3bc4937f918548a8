// UI scripts: the reader's messages, a step that cannot be done, and the first-run acceptance
// script (docs/scripts/acceptance.txt) run in process, where the level's colours and the stored
// preferences can be checked too, and through the game binary.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <ostream>
#include <nlohmann/json.hpp>

#include "engine/render/Material.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/catcher/CatcherController.h"
#include "game/level/EffectManager.h"
#include "game/level/KoreoManager.h"
#include "game/level/UI_Manager.h"
#include "game/uiscript/UiScriptRunner.h"
#include "menu/MenuRig.h"

namespace {

using namespace Orvane::Velmora;
using menu_test::MenuRig;

// Shared by the run in process and the run through the game binary, so both follow the same steps.
const std::string kAcceptance = std::string(VELMORA_SOURCE_ASSETS) + "/../docs/scripts/acceptance.txt";

// exitCode stays -1 when the command could not be started or did not exit normally, for instance
// when a signal ended it, so a check for 0 fails in those cases too.
struct GameRun {
  int exitCode = -1;
  std::string out;
};
// The game binary, headless, running `script` on fresh preferences in `data`; `tail` ends the command.
GameRun RunGame(const testing_support::TempFolder& data, const std::string& script, const std::string& tail) {
  // The paths are quoted so that spaces in them survive the shell, while `tail` is left bare so
  // that it can carry redirections. The preferences go to p.json in the data folder, where the
  // tests read them back.
  const std::string command = "VELMORA_DATA_DIR='" + data.Path().string() + "' '" VELMORA_BINARY_DIR
                              "/app/velmora' --headless --prefs '" + (data / "p.json").string() + "' --script '" +
                              script + "' " + tail;
  GameRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  // Each fgets call takes at most 4095 characters, so a longer line, such as a JSON dump, arrives
  // in pieces that the loop joins again.
  std::array<char, 4096> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe)) run.out += buffer.data();
  // The output has been read to its end by now, so the command cannot be stuck on a full pipe
  // while pclose waits for it. The result is a wait status, not an exit code, and has to be
  // unpacked.
  const int status = pclose(pipe);
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  return run;
}

struct BadLine {
  const char* text;
  const char* message;  // part of the error
};
// What ctest shows after the case name (without it gtest prints the raw bytes, padding and all).
void PrintTo(const BadLine& c, std::ostream* os) { *os << "'" << c.text << "'"; }

class ScriptReader : public ::testing::TestWithParam<BadLine> {};

// The bad line comes third, after a comment and a valid step, so the expected "page.txt:3: " shows
// that comment lines count in the numbering.
TEST_P(ScriptReader, NamesTheFileLineAndProblem) {
  std::string error;
  const std::string text = std::string("# first line\nwait 2s\n") + GetParam().text + "\n";
  EXPECT_FALSE(ParseUiScript(text, "page.txt", error));
  EXPECT_NE(error.find("page.txt:3: "), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// Besides unknown steps and missing arguments, the table fixes some edges: text made of blanks
// counts as no text, and a drag of 0 frames is refused although a wait of 0 frames is allowed.
// Tests are named by index because the lines hold spaces and signs that test names may not.
INSTANTIATE_TEST_SUITE_P(Lines, ScriptReader,
                         ::testing::Values(BadLine{"poke Foo", "unknown step 'poke'"}, BadLine{"tap 0.5 2", "tap FX FY"}, BadLine{"wait soon", "not a number"},
                                           BadLine{"wait 3 hours", "'s' (seconds) or 'frames'"},
                                           BadLine{"fingers 3", "fingers N FRAMES"}, BadLine{"click", "needs a widget path"},
                                           BadLine{"type   ", "type needs the text"},
                                           BadLine{"expect-text A/B 12", "PATH = TEXT"},
                                           BadLine{"drag 10 MainMenu", "drag DX DY"},
                                           BadLine{"scroll -2 MainMenu", "scroll DX DY PATH"},
                                           BadLine{"drag 10 0 0 MainMenu", "a drag lasts at least 1 frame"}),
                         [](const auto& info) { return "Line" + std::to_string(info.index); });

TEST(ScriptReader, ReadsEveryKindOfStep) {
  std::string error;
  // The samples also cover spacing: "1.5 s" has a blank before its unit, where other scripts write
  // "2s", and the path "MainMenu/A B" contains one, so a path runs on to the end of its line.
  const auto script = ParseUiScript(
      "wait 1.5 s\nwait 3 frames\nkey A\nclick MainMenu/Column/TabBar/TabSongs\ndrag 0 -300 20 MainMenu/A B\n"
      "fingers 3 40\nplay\nexpect-text X/Y = Best: *\nexpect-sprite X = Icons/play.png\nexpect-shown X\nexpect-hidden X\n",
      "all.txt", error);
  ASSERT_TRUE(script) << error;
  // An assertion that stops the test, because the indexed checks below would read past the end of
  // a shorter list. Steps are counted from 0, so steps[4] is the drag.
  ASSERT_EQ(script->steps.size(), 11u);
  EXPECT_DOUBLE_EQ(script->steps[0].seconds, 1.5);
  EXPECT_EQ(script->steps[1].frames, 3);
  EXPECT_EQ(script->steps[4].path, "MainMenu/A B");
  EXPECT_EQ(script->steps[4].frames, 20);
  EXPECT_FLOAT_EQ(script->steps[4].delta.y, -300);
  EXPECT_EQ(script->steps[5].fingers, 3);
  EXPECT_EQ(script->steps[7].text, "Best: *");
}

// A wheel turn takes fractions and signs on both axes. 0.5 and -2 are exact in a float, so the
// delta can be compared for equality.
TEST(ScriptReader, ReadsAWheelTurn) {
  std::string error;
  const auto script = ParseUiScript("scroll 0.5 -2 MainMenu/A B\n", "wheel.txt", error);
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->steps.size(), 1u);
  EXPECT_EQ(script->steps[0].kind, UiScriptStep::Kind::Scroll);
  EXPECT_EQ(script->steps[0].delta, (engine::Vec2{0.5f, -2}));
  EXPECT_EQ(script->steps[0].path, "MainMenu/A B");
}

// Blanks around the text are dropped and those inside it stay: the two after "type" and the one at
// the end go, the two between the words remain.
TEST(ScriptReader, TypedTextKeepsItsInnerSpaces) {
  std::string error;
  const auto script = ParseUiScript("type  night  drive \n", "type.txt", error);
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->steps.size(), 1u);
  EXPECT_EQ(script->steps[0].kind, UiScriptStep::Kind::Type);
  EXPECT_EQ(script->steps[0].text, "night  drive");
}

TEST(ScriptReader, RefusesWhatIsNotAReadableFile) {
  // One path does not exist and the other is a directory, which can be opened on some systems
  // without yielding any text. Both must be reported as errors instead of giving a script with no
  // steps.
  for (const char* path : {"/nonexistent/script.txt", "/tmp"}) {
    std::string error;
    EXPECT_FALSE(LoadUiScript(path, error)) << path << " would run as an empty script";
    EXPECT_EQ(error.rfind(std::string(path) + ": cannot be read (", 0), 0u) << error;
  }
}

// A copy of how the run ended, taken because the runner itself does not outlive RunScript. The
// accessors are named like the runner's, so the checks read the same for either.
struct RunEnd {
  bool finished = false;
  bool failed = false;
  std::string error;
  bool Finished() const { return finished; }
  bool Failed() const { return failed; }
  const std::string& Error() const { return error; }
};

// Runs a script on the rig's menu until it ends.
RunEnd RunScript(MenuRig& rig, const std::string& text, const std::function<void()>& eachFrame = {}) {
  std::string error;
  auto script = ParseUiScript(text, "test.txt", error);
  // A script that does not parse comes back as failed but not finished, with the reader's message,
  // so a caller's failure message shows it.
  if (!script) return {false, true, error};
  UiScriptRunner runner(rig.world, std::move(*script));
  rig.world.LoadScene(kMenuSceneIndex);
  // The runner acts just before each frame, so the input it makes is seen by that same frame.
  // eachFrame is called after the step and therefore sees the result.
  rig.backend.SetBeforeFrame([&] { runner.BeforeFrame(); });
  // At most 36000 steps, so a script that never ends comes back with finished false instead of
  // hanging the test.
  for (int i = 0; i < 60 * 600 && !runner.Finished(); ++i) {
    rig.Step();
    if (eachFrame) eachFrame();
  }
  // The hook refers to the local runner, so it has to be removed before the function returns and
  // the runner is destroyed.
  rig.backend.SetBeforeFrame({});
  return {runner.Finished(), runner.Failed(), runner.Error()};
}

TEST(ScriptRunner, StopsAtAnUnknownPathNamingTheStepAndLine) {
  MenuRig rig;
  const auto runner = RunScript(rig, "wait 2s\n\nclick MainMenu/Column/TabBar/TabShop\nkey A\n");
  EXPECT_TRUE(runner.Failed());
  EXPECT_EQ(runner.Error(), "test.txt:3: step 2 'click MainMenu/Column/TabBar/TabShop': unknown path: "
                            "'MainMenu/Column/TabBar' has no child 'TabShop'");
}

// "wait N frames" lets N whole frames pass: the next step acts in the frame after them.
TEST(ScriptRunner, WaitsExactlyTheFramesItIsTold) {
  for (const int frames : {0, 1, 4}) {
    MenuRig rig;
    std::string error;
    auto script = ParseUiScript("wait " + std::to_string(frames) + " frames\nkey F1\n", "wait.txt", error);
    ASSERT_TRUE(script) << error;
    UiScriptRunner runner(rig.world, std::move(*script));
    // Frames are counted from 1, so a keyFrame of 0 means that the key has not been seen. Only its
    // first frame is kept: after "wait 4 frames" that is frame 5.
    int frame = 0, keyFrame = 0;
    rig.backend.SetBeforeFrame([&] {
      ++frame;
      runner.BeforeFrame();
      if (keyFrame == 0 && rig.world.input().KeyDown(engine::Key::F1)) keyFrame = frame;
    });
    // Ten steps are more than the longest case needs, which presses its key in the fifth frame.
    for (int i = 0; i < 10; ++i) rig.Step();
    rig.backend.SetBeforeFrame({});
    EXPECT_TRUE(runner.Finished() && !runner.Failed()) << runner.Error();
    EXPECT_EQ(keyFrame, frames + 1) << "wait " << frames << " frames";
  }
}

// One frame after the menu loads the splash still covers it; the other scripts wait about 2 s
// first. A click must fail when another widget lies over its target, just as a player's finger
// could not reach it.
TEST(ScriptRunner, WillNotClickThroughTheSplash) {
  MenuRig rig;
  const auto runner = RunScript(rig, "wait 1 frame\nclick MainMenu/Column/TabBar/TabFavourites\n");
  ASSERT_TRUE(runner.Failed());
  EXPECT_NE(runner.Error().find("'MainMenu/Splash/Backdrop' is on top of it"), std::string::npos) << runner.Error();
}

TEST(ScriptRunner, DragsTheSongListAndHoldsFingers) {
  MenuRig rig;
  // Set before RunScript loads the scene, so the menu is laid out for this size from its first
  // frame.
  rig.world.input().SetScreenSize({1280, 720});  // a window: the list beside the preview scrolls
  const auto runner = RunScript(rig,
                                "wait 2.1s\n"
                                "drag 0 120 6 MainMenu/Column/Pages/AllSongs/SongList/Content/Song3\n"
                                "fingers 3 60\nexpect-shown MainMenu/DevConsole\n");
  EXPECT_FALSE(runner.Failed()) << runner.Error();
  const auto& content = rig.Get<engine::ui::RectTransform>("Column/Pages/AllSongs/SongList/Content");
  EXPECT_GT(content.anchoredPosition.y, 0) << "dragged up, the list shows its lower rows";
}

TEST(ScriptRunner, TurnsTheWheelOverTheSongList) {
  MenuRig rig;
  rig.world.input().SetScreenSize({1280, 720});
  const std::string list = "Column/Pages/AllSongs/SongList/Content";
  // The script ends with the list back at its top, so the final offset cannot show that the first
  // turn worked. The largest offset seen in any frame is kept for that.
  float turnedDown = 0;
  const auto runner = RunScript(rig,
                                "wait 2.1s\n"
                                "scroll 0 -2 MainMenu/Column/Pages/AllSongs/SongList/Content/Song1\n"
                                "wait 1 frame\n"
                                "scroll 0 10 MainMenu/Column/Pages/AllSongs/SongList\n",
                                [&] {
                                  const float y = rig.Get<engine::ui::RectTransform>(list).anchoredPosition.y;
                                  turnedDown = std::max(turnedDown, y);
                                });
  EXPECT_FALSE(runner.Failed()) << runner.Error();
  EXPECT_GT(turnedDown, 0) << "turned toward the player, the list shows its lower rows";
  EXPECT_FLOAT_EQ(rig.Get<engine::ui::RectTransform>(list).anchoredPosition.y, 0) << "turned back past its start, the list rests at its top";
}

// Every stored value must be a number that converts to int. A missing file or one that is not JSON
// makes the parser throw, which fails the calling test.
std::map<std::string, int> ReadPrefs(const std::filesystem::path& file) {
  std::ifstream in(file);
  const auto json = nlohmann::json::parse(in);
  return json.get<std::map<std::string, int>>();
}

TEST(Acceptance, FirstRunBuysPlaysAndComesBackWithTheRecords) {
  MenuRig rig;
  std::ifstream in(kAcceptance);
  ASSERT_TRUE(in) << kAcceptance;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  // While the level runs: the chips carry the bought colour set's colours (set 1 in styles.json).
  bool levelSeen = false;
  engine::Color red{}, blue{};
  // These stay at -1 if the result screen never appears, which the check for a positive score then
  // catches.
  int score = -1, levelGold = -1;
  const auto runner = RunScript(rig, text, [&] {
    // The callback also runs on the menu's frames and while scenes change, so the level's objects
    // are used only once that scene is active and they exist.
    if (rig.world.ActiveScene() != 1 || !EffectManager::instance || !KoreoManager::instance) return;
    levelSeen = true;
    red = EffectManager::instance->redChipsMat->GetColor(CatcherController::baseColorID);
    blue = EffectManager::instance->blueChipsMat->GetColor(CatcherController::baseColorID);
    // The figures are copied while the result screen is up, because the script goes on to the menu
    // and the level's objects cannot be asked afterwards.
    if (UI_Manager::instance && UI_Manager::instance->ResultScreenShown()) {
      score = KoreoManager::instance->scores;
      levelGold = KoreoManager::instance->currentMoney;
    }
  });
  ASSERT_FALSE(runner.Failed()) << runner.Error();
  ASSERT_TRUE(runner.Finished());
  ASSERT_TRUE(levelSeen);
  // As lists of floats the colours are compared part by part, and a mismatch prints its numbers.
  auto rgb = [](engine::Color c) { return std::vector<float>{c.r, c.g, c.b, c.a}; };
  EXPECT_EQ(rgb(red), (std::vector<float>{0.85f, 0.2f, 0.05f, 1})) << "Ember's first colour";
  EXPECT_EQ(rgb(blue), (std::vector<float>{1.0f, 0.93f, 0.5f, 1})) << "Ember's second colour";
  ASSERT_GT(score, 0);
  EXPECT_EQ(rig.Get<engine::ui::Text>(MenuRig::Row(2) + "/Best").text, "Best: " + std::to_string(score));

  rig.world.Quit();  // as the game quits: quit hooks, then the preferences go to disk
  ASSERT_TRUE(rig.prefs.Save());
  // The whole store is compared, so a new preference written during this run fails the test until
  // it is listed. Song keys join a prefix, the song's ID and its title. The gold is 400 - 150 -
  // 200 = 50 plus the level's earnings: 30 earned would give 80.
  const std::map<std::string, int> expected{
      {"Ad", 1},           {"AlPerf", 0},       {"ColorSet0", 1},
      {"ColorSet1", 1},    {"DeveloperMode", 1}, {"First", 1},        {"FirstEnter", 1},
      {"HighScore2Neon Tide", score},           {"Immortal", 0},
      {"IsPurchased2Neon Tide", 1},             {"LastPlayed2Neon Tide", 1},
      {"PlayCount", 1},                         {"Selected", 1},
      {"Splash", 0},       {"Stars2Neon Tide", 3},
      {"Velmora.Gold", 400 - 150 - 200 + levelGold},
      {"Velmora.TargetBallID", 1},              {"Velmora.TargetTrackID", 2}};
  auto stored = ReadPrefs(rig.data / "prefs.json");
  // erase returns how many entries it removed, so this line checks that the day was stored and
  // also takes the changing value out of the comparison below.
  EXPECT_EQ(stored.erase("SplashShownDay"), 1u) << "the day the splash showed (today's date)";
  // The best run's figures are kept beside its score; the autoplay catches every chip.
  EXPECT_GT(stored["BestPerfect2Neon Tide"] + stored["BestPlain2Neon Tide"], 0);
  EXPECT_EQ(stored["BestMisses2Neon Tide"], 0);
  // With no misses the streak never breaks, so it equals the number of chips caught: 40 perfect
  // and 10 plain would make a streak of 50.
  EXPECT_EQ(stored["BestStreak2Neon Tide"], stored["BestPerfect2Neon Tide"] + stored["BestPlain2Neon Tide"]);
  for (const char* figure : {"BestPerfect", "BestPlain", "BestMisses", "BestStreak", "BestMeanUs", "BestUnstableRate"})
    EXPECT_EQ(stored.erase(std::string(figure) + "2Neon Tide"), 1u) << figure;
  EXPECT_EQ(stored, expected);
}

TEST(Acceptance, RunsThroughTheGameBinaryAndDumpsTheMenu) {
  testing_support::TempFolder data;
  // The error stream is thrown away so that the output holds just the JSON dump and can be parsed
  // as a whole.
  const GameRun run = RunGame(data, kAcceptance, "--dump-ui 2>/dev/null");
  const std::string& out = run.out;
  EXPECT_EQ(run.exitCode, 0) << out.substr(0, 2000);
  // With exceptions switched off, bad JSON gives a discarded value, which is not an object; the
  // assertion below then fails and prints the start of the output.
  const auto dump = nlohmann::json::parse(out, nullptr, false);
  ASSERT_TRUE(dump.is_object()) << out.substr(0, 2000);
  EXPECT_EQ(dump["scene"], 0);
  EXPECT_TRUE(dump["ok"].get<bool>());
  // The file should end with 25 keys: the 18 that the test in process lists, the day of the splash
  // and the six figures of the best run.
  const auto prefs = ReadPrefs(data / "p.json");
  bool best = false, splash = false;
  for (const auto& w : dump["widgets"]) {
    const std::string path = w["path"];
    best = best || (path == "MainMenu/" + MenuRig::Row(2) + "/Best" &&
                    w["text"] == "Best: " + std::to_string(prefs.at("HighScore2Neon Tide")));
    // rfind from position 0 tests for a prefix, so the splash or any widget beneath it counts.
    splash = splash || path.rfind("MainMenu/Splash", 0) == 0;
  }
  EXPECT_TRUE(best) << "the row shows the stored best score";
  EXPECT_FALSE(splash) << "no splash after the level";
  // With the play count, the song's last play, the splash's day and the six figures of the best run.
  EXPECT_EQ(prefs.size(), 25u);
}

}  // namespace

TEST(FirstHour, TheFirstHoursChecksRunThroughTheGameBinary) {
  testing_support::TempFolder data;
  // The script's own expectations decide the exit code. The error stream is merged into the output
  // here, so a failing run shows its messages in the check below.
  const GameRun run = RunGame(data, std::string(VELMORA_SOURCE_ASSETS) + "/../docs/scripts/first-hour.txt", "2>&1");
  EXPECT_EQ(run.exitCode, 0) << run.out.substr(0, 2000);
  const auto prefs = ReadPrefs(data / "p.json");
  EXPECT_EQ(prefs.at("First"), 1) << "the cancelled reset deleted nothing";
}
