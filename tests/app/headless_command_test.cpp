// Runs the real `velmora --headless --autoplay` binary on the demo songs and reads its JSON line.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <nlohmann/json.hpp>
#include <string>

#include "storage/TempFolder.h"

namespace {

// Runs the built game through a shell, once or several times per test, and judges it from outside
// by its exit code, its two output streams and the JSON report it prints. Velmora builds the
// command, waits for the process and fills a RunResult; the count helpers then look through the
// report's events or the error text line by line. The tests work in temporary data folders, so
// stored records of one test do not reach another. The exit code is checked before the report is
// read wherever a run is meant to succeed, since a failed run may leave no report.
struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
  nlohmann::json report;
};

// `environment`: what goes before the binary on the shell line (e.g. "env -u DISPLAY").
RunResult Velmora(const testing_support::TempFolder& data, const std::string& args, const std::string& environment = "") {
  // Errors go to a file because popen reads one stream; mixed into the output they could spoil the
  // JSON.
  const auto errFile = data / "stderr.txt";
  // The data folder is set in front of `environment`, so a prefix such as "env -u
  // VELMORA_DATA_DIR" can take it away again. With "env -u DISPLAY" the line reads
  // VELMORA_DATA_DIR='...' env -u DISPLAY '.../app/velmora' and then the arguments.
  const std::string command = "VELMORA_DATA_DIR='" + data.Path().string() + "' " + environment + " '" VELMORA_BINARY_DIR
                              "/app/velmora' " + args + " 2>'" + errFile.string() + "'";
  RunResult run;
  FILE* pipe = popen(command.c_str(), "r");
  // The exit code is still -1 here, so a pipe that could not be opened fails a test expecting 0.
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe)) run.out += buffer.data();
  // pclose waits for the shell to end, so the error file is read after the run is over.
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (FILE* e = fopen(errFile.c_str(), "r")) {
    while (fgets(buffer.data(), buffer.size(), e)) run.err += buffer.data();
    fclose(e);
  }
  // Text before the first brace, such as the notice about a missing display, is skipped. Parsing
  // without exceptions turns broken JSON into a discarded value, and output without a brace leaves
  // the report null; is_object() is false for both.
  const auto start = run.out.find('{');
  if (start != std::string::npos) run.report = nlohmann::json::parse(run.out.substr(start), nullptr, false);
  return run;
}

int CountPrefix(const nlohmann::json& events, const std::string& prefix) {
  int n = 0;
  // rfind with position 0 can match only at the start, so "finish_" counts "finish_First Light"
  // but not a name that has it further in. The comparison adds 1 or 0.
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
  // In a fresh folder no earlier record exists, which is why the stored stars and the high score
  // must equal this run's own.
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
  // The two counts belong together: one event starts with "finish_", and one is named exactly
  // after this song's title, so it is the same event and no other song was reported as finished.
  EXPECT_EQ(CountPrefix(r["events"], "finish_"), 1) << r["events"].dump();
  EXPECT_EQ(CountNamed(r["events"], "finish_" + r["title"].get<std::string>()), 1) << r["events"].dump();
  EXPECT_EQ(r["highScore"], r["score"]);
}

// The end of Range is left out: this plays songs 0, 1, 2, 3 and 4. A demo song added to the game
// needs a larger end here.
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
  // Exact names matter here, as a prefix count would take "get_continued" for a second continue.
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
  // A report without a delay holds no number, and get<double>() on it would throw; the assertion
  // stops the test first.
  ASSERT_TRUE(r["resultDelay"].is_number());
  // The screen can appear only on a frame, so one sixtieth of a second plus a millisecond is
  // allowed: about 6.482 to 6.518 seconds passes.
  EXPECT_NEAR(r["resultDelay"].get<double>(), 6.5, 1.0 / 60 + 1e-3);
}

TEST(HeadlessCommand, RenderingTheAudioChangesNoScoreStarOrEvent) {
  // A miss and a continue: the music fades its pitch, seeks back and resumes, in both modes.
  const std::string run = "--headless --autoplay --song 0 --miss-at 10 --continue";
  // Two folders, so the second run does not start with the high score and stars stored by the
  // first.
  testing_support::TempFolder clockOnly, mixed;
  RunResult a = Velmora(clockOnly, run + " --prefs '" + (clockOnly / "prefs.json").string() + "'");
  RunResult b = Velmora(mixed, run + " --render-audio --prefs '" + (mixed / "prefs.json").string() + "'");
  ASSERT_EQ(a.exitCode, 0) << a.err << a.out;
  ASSERT_EQ(b.exitCode, 0) << b.err << b.out;
  // Wall time differs from run to run whatever the mode. It is taken out so that the rest of the
  // report can be compared whole, including fields added later.
  a.report.erase("wallMs");
  b.report.erase("wallMs");
  EXPECT_EQ(a.report, b.report) << a.report.dump() << "\n" << b.report.dump();
  // Guards the comparison itself: two equal reports from runs without a miss would not have
  // exercised the music's fade and seek.
  EXPECT_EQ(a.report["deaths"], 1);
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
  // Command line mistakes have their own exit code, 2, here and for a bad number; for an unknown
  // song or colour set the test asks only for a code other than 0.
  const RunResult flag = Velmora(data, "--headless --bogus");
  EXPECT_EQ(flag.exitCode, 2);
  EXPECT_NE(flag.err.find("--bogus"), std::string::npos);
}

int CountLines(const std::string& text, const std::string& prefix) {
  int n = 0;
  for (size_t at = 0; at < text.size();) {
    // The last line may lack a newline: find then gives npos and min turns it into the text's
    // size. For "a\nb" the lines start at 0 and 2, then `at` becomes 4 and the loop ends.
    const size_t end = std::min(text.find('\n', at), text.size());
    // compare cuts its range at the end of the text, so a last line shorter than the prefix is no
    // match and no error.
    n += text.compare(at, prefix.size(), prefix) == 0;
    at = end + 1;
  }
  return n;
}

TEST(HeadlessCommand, BothSpellingsOfAValueWorkAndABadNumberIsRefused) {
  testing_support::TempFolder data;
  // The equals sign joins name and value in one argument, while the other tests pass them as two.
  // The shell removes the quotes inside --prefs='...' before the game sees it.
  const RunResult run = Velmora(data, "--song=2 --headless --autoplay --prefs='" + (data / "prefs.json").string() + "'");
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_EQ(run.report["song"], 2);
  const RunResult bad = Velmora(data, "--fps abc");
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.err.find("--fps"), std::string::npos) << bad.err;
  EXPECT_NE(bad.err.find("'abc'"), std::string::npos) << bad.err;
}

TEST(HeadlessCommand, PreferencesThatCannotBeSavedAreOneErrorAndAFailedExit) {
  testing_support::TempFolder data;
  // A file where the preferences' folder should be: no save can succeed, whoever runs the test.
  data.Write("blocked", "not a folder");
  const auto prefs = data / "blocked" / "prefs.json";
  const RunResult run = Velmora(data, "--headless --autoplay --song 0 --prefs '" + prefs.string() + "'");
  EXPECT_NE(run.exitCode, 0) << run.err;
  EXPECT_TRUE(run.report.is_object()) << "the run itself still played: " << run.out;
  // One line however often the game tries to save during the run.
  EXPECT_EQ(CountLines(run.err, "[error]"), 1) << run.err;
  EXPECT_NE(run.err.find(prefs.string()), std::string::npos) << run.err;
}

TEST(HeadlessCommand, WithoutADisplayTheGameSaysSoAndPlaysTheHeadlessDemo) {
  // No display named at all, and one named that nothing answers on (SDL would quietly fall back
  // to a window without a screen).
  for (const char* environment : {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                                  "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:987"}) {
    testing_support::TempFolder data;
    const RunResult run = Velmora(data, "--song 1 --prefs '" + (data / "prefs.json").string() + "'", environment);
    ASSERT_EQ(run.exitCode, 0) << environment << "\n" << run.err << run.out;
    // The notice is looked for in the standard output, ahead of the JSON, not among the errors.
    EXPECT_EQ(CountLines(run.out, "velmora: no display"), 1) << run.out;
    EXPECT_EQ(run.report["song"], 1) << environment;
    EXPECT_TRUE(run.report["resultScreen"].get<bool>());
  }
}

TEST(HeadlessCommand, TheDemoWithoutANamedDataFolderLeavesThePlayersProfileAlone) {
  // No display and no data folder named: the player's own folder (under HOME here) must stay as it
  // was, whichever way the window was found missing. A folder named by the player is used.
  for (const char* display : {"-u DISPLAY", "DISPLAY=:987"}) {
    testing_support::TempFolder home;
    // The variables that could name another folder are removed, so the default under HOME is what
    // remains. `display` has to follow the -u options: env stops reading options at the first
    // assignment, and DISPLAY=:987 is one.
    const std::string environment = std::string("env -u VELMORA_DATA_DIR -u VELMORA_PREFS -u XDG_DATA_HOME -u ") +
                                    "WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + display + " HOME='" + home.Path().string() + "'";
    const RunResult run = Velmora(home, "--song 1", environment);
    ASSERT_EQ(run.exitCode, 0) << display << "\n" << run.err << run.out;
    EXPECT_TRUE(run.report["resultScreen"].get<bool>());
    EXPECT_FALSE(std::filesystem::exists(home / ".local" / "share" / "Velmora")) << display;
  }
  testing_support::TempFolder named;
  // Here the folder set by Velmora stays in force, and no --prefs is given, so prefs.json must
  // turn up in it by the game's own choice.
  const RunResult run = Velmora(named, "--song 1", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u VELMORA_PREFS");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(std::filesystem::exists(named / "prefs.json")) << "VELMORA_DATA_DIR names the demo's folder";
}

TEST(HeadlessCommand, AWindowRunWhosePictureCannotBeWrittenFails) {
  testing_support::TempFolder data;
  // The parent folder is never created, so writing the picture has to fail.
  const auto picture = data / "no-such-folder" / "shot.png";
  const RunResult run = Velmora(data, "--hidden --song 0 --screenshot '" + picture.string() + "' --screenshot-frame 2 --prefs '" +
                                          (data / "prefs.json").string() + "'",
                                "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
  // The offscreen driver may be missing on a machine. Without the screenshot message the test
  // cannot judge the exit code, so it skips and shows the error text.
  if (run.err.find("screenshot failed") == std::string::npos) GTEST_SKIP() << "no window on this machine: " << run.err;
  EXPECT_NE(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find(picture.string()), std::string::npos) << run.err;
}

TEST(HeadlessCommand, InformationReachesTheTerminalOnlyWhenVerbose) {
  testing_support::TempFolder data;
  const auto prefs = " --prefs '" + (data / "prefs.json").string() + "'";
  const RunResult quiet = Velmora(data, "--headless" + prefs);
  ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
  EXPECT_EQ(CountLines(quiet.err, "[info]"), 0) << quiet.err;
  const RunResult verbose = Velmora(data, "--headless --verbose" + prefs);
  ASSERT_EQ(verbose.exitCode, 0) << verbose.err;
  EXPECT_GT(CountLines(verbose.err, "[info]"), 0) << verbose.err;
  EXPECT_EQ(CountLines(verbose.err, "[info] Assets from "), 1) << "the game says where its assets are";
}

// Song folders named with bytes from anywhere, and folders that cannot be read: one escaped line
// each, the right cause, and the game's own songs still play.
TEST(HeadlessCommand, EverySongFolderProblemIsOneEscapedLineWithItsCause) {
  testing_support::TempFolder data;
  const struct {
    std::string name;
    const char* cause;
  } folders[] = {
      {"esc\x1b[31mred", "no audio file"},
      {"bell\x07", "no audio file"},
      {"new\nline", "no audio file"},
      {"bad\xff\xfe", "no audio file"},
      {std::string(250, 'n'), "no audio file"},
      {"mode000", "cannot be read"},
      {"mode111", "cannot be read"},
  };
  // The inner folder is made while the modes are still open; an ordinary user could not create it
  // in mode000 afterwards. Mode 0111 lets a folder be entered but not listed, so it too counts as
  // unreadable.
  for (const auto& f : folders) std::filesystem::create_directories(data / "Songs" / f.name / "empty");
  ::chmod((data / "Songs/mode000").c_str(), 0000);
  ::chmod((data / "Songs/mode111").c_str(), 0111);
  // Root reads every folder whatever its bits: run as nobody then, in folders nobody may use.
  std::string asUser;
  // The changed user goes on the command line in front of the binary. The data folder and Songs
  // are opened to everyone so that this user can reach the songs and write its files.
  if (::geteuid() == 0) {
    asUser = "setpriv --reuid=65534 --regid=65534 --clear-groups";
    for (const auto& p : {data.Path(), data / "Songs"}) ::chmod(p.c_str(), 0777);
  }
  // Both modes are put back right after the run, before an assertion can end the test and leave
  // the folders closed.
  const RunResult run = Velmora(data, "--headless --autoplay --song 0 --prefs '" + (data / "prefs.json").string() + "'", asUser);
  ::chmod((data / "Songs/mode000").c_str(), 0755);
  ::chmod((data / "Songs/mode111").c_str(), 0755);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.report.value("resultScreen", false), true) << run.out;
  std::vector<std::string> songLines;
  // 14 is the length of "[error] songs:". A change to that text needs the number changed with it.
  for (size_t at = 0, end; (end = run.err.find('\n', at)) != std::string::npos; at = end + 1)
    if (run.err.compare(at, 14, "[error] songs:") == 0) songLines.push_back(run.err.substr(at, end - at));
  ASSERT_EQ(songLines.size(), std::size(folders)) << run.err;
  for (const auto& f : folders) {
    // The name as it must be printed: a control byte or a byte that is not valid text becomes \x
    // and two hex digits, so the newline shows as \x0a. Printable characters stay, as in
    // "[31mred", and so does the long name.
    const std::string shown = f.name.substr(0, 3) == "esc" ? "esc\\x1b[31mred" : f.name.substr(0, 4) == "bell" ? "bell\\x07"
                              : f.name.substr(0, 3) == "new" ? "new\\x0aline" : f.name.substr(0, 3) == "bad" ? "bad\\xff\\xfe" : f.name;
    // The slash and the colon enclose the name, so it must be the whole last part of the path.
    const auto line = std::find_if(songLines.begin(), songLines.end(), [&](const std::string& l) { return l.find("/" + shown + ":") != std::string::npos; });
    ASSERT_NE(line, songLines.end()) << shown << "\n" << run.err;
    EXPECT_NE(line->find(f.cause), std::string::npos) << *line;
    EXPECT_LE(line->size(), 1100u);
    // char may be signed, and a byte from 0x80 up would then be negative and fail the test; the
    // cast prevents that. Escape (0x1b) and delete (0x7f) are refused.
    for (const char c : *line) EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) << *line;
  }
}

TEST(HeadlessCommand, AnUnknownSongIsAShortLineHoweverManySongsThereAre) {
  testing_support::TempFolder data;
  // Twenty of the player's own songs: a demo song's chart under other titles, its audio linked.
  const std::filesystem::path demo = std::filesystem::path(VELMORA_GENERATED_ASSETS) / "Songs/first-light";
  std::ifstream in(demo / "chart.json");
  const std::string chart((std::istreambuf_iterator<char>(in)), {});
  // Finds the key, the colon after it, then the quote that opens the value, and steps past it. In
  // {"title": "First Light"} these are at 1, 8 and 10, so `title` is 11; the closing quote at 22
  // makes the replaced part 11 characters long.
  const size_t title = chart.find('"', chart.find(':', chart.find("\"title\""))) + 1;
  for (int i = 0; i < 20; ++i) {
    const std::filesystem::path folder = data / "Songs" / ("song-" + std::to_string(i));
    std::filesystem::create_directories(folder);
    std::filesystem::create_hard_link(demo / "music.ogg", folder / "music.ogg");
    std::string mine = chart;
    mine.replace(title, chart.find('"', title) - title, "A rather long title of song number " + std::to_string(i));
    std::ofstream(folder / "chart.json") << mine;
  }
  const RunResult run = Velmora(data, "--headless --autoplay --song 99999 --prefs '" + (data / "prefs.json").string() + "'");
  EXPECT_NE(run.exitCode, 0);
  const size_t at = run.err.find("unknown song 99999");
  ASSERT_NE(at, std::string::npos) << run.err;
  const std::string line = run.err.substr(at, run.err.find('\n', at) - at);
  // Five demo songs and twenty of the player's make 25, numbered from 0.
  EXPECT_NE(line.find("songs 0 to 24"), std::string::npos) << line;
  // The twenty titles alone come to 730 characters, so a message listing them all cannot fit.
  EXPECT_LE(line.size(), 600u) << line;
}
