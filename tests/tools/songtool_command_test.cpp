// songtool's commands as a player runs them, and chartcheck as the same checker.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>

#include "audio/AudioTestFiles.h"

namespace {

// These paths go into shell commands without quotes, so they must hold no spaces or characters the
// shell treats specially.
const std::string kSongtool = std::string(VELMORA_BINARY_DIR) + "/tools/songtool/songtool";
const std::string kChartcheck = std::string(VELMORA_BINARY_DIR) + "/tools/chartcheck/chartcheck";
const std::string kDemo = std::string(VELMORA_GENERATED_ASSETS) + "/Songs/first-light";

// A code of -1 means there was no normal exit: the pipe could not be opened or a signal ended the
// process. Standard output and standard error are collected together in out.
struct ShellRun {
  int code = -1;
  std::string out;
};
// Reads until the stream closes and only then lets pclose collect the status, so a command that
// prints a lot cannot block on a full pipe. Lines longer than the buffer arrive in pieces and are
// joined again in out.
ShellRun Shell(const std::string& command) {
  ShellRun run;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  std::array<char, 4096> buffer{};
  while (pipe && fgets(buffer.data(), buffer.size(), pipe)) run.out += buffer.data();
  const int status = pipe ? pclose(pipe) : -1;
  // The wait status has to be unpacked with these macros before it can be compared with an exit
  // code. The -1 of a pipe that never opened does not count as a normal exit and stays -1.
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(Songtool, BadCommandLinesExitWithTwoAndSayWhy) {
  struct Case {
    std::string args, says;
  };
  // The spellings nan and inf are accepted by common number parsers, and 99999999999 is beyond a
  // 32-bit integer (at most 2147483647), so each needs its own refusal. The last case reaches the
  // input file through a different spelling of its path, which a plain comparison of the two
  // strings would not notice.
  const std::vector<Case> cases = {
      {"", "A subcommand is required"},
      {"check", "songs is required"},
      {"check --min-spin-seconds nan " + kDemo, "expects a number of at least 0, not 'nan'"},
      {"check --intro-seconds inf " + kDemo, "expects a number of at least 0, not 'inf'"},
      {"check --payloads 99999999999 " + kDemo, "--payloads"},
      {"chart /no/such.ogg --out /tmp/x", "Path does not exist: /no/such.ogg"},
      {"import " + kDemo + "/chart.json", "--out is required"},
      {"import " + kDemo + "/music.ogg --out /tmp/x --difficulty extreme", "--difficulty"},
      {"decode " + kDemo + "/music.ogg /tmp", "/tmp is a folder; give the WAV file to write"},
      {"decode " + kDemo + "/music.ogg /tmp/velmora-decoded.mp3", "OUT must be a .wav file"},
      {"decode " + kDemo + "/music.ogg " + kDemo + "/../first-light/music.ogg", "is the input file itself"},
  };
  for (const Case& c : cases) {
    const ShellRun run = Shell(kSongtool + " " + c.args);
    // The exit codes are kept apart: 2 for a command line that cannot be used, 1 for a song with
    // problems, 0 for success.
    EXPECT_EQ(run.code, 2) << c.args << "\n" << run.out;
    EXPECT_NE(run.out.find(c.says), std::string::npos) << c.args << "\n" << run.out;
  }
  EXPECT_EQ(Shell(kSongtool + " --help").code, 0);
  EXPECT_EQ(Shell(kSongtool + " check --help").code, 0);
}

TEST(Songtool, CheckReportsEveryProblemOfAChartInOneRunAsChartcheckDoes) {
  audio_test::ScratchFolder scratch("songtool-check");
  const auto song = scratch.path() / "song";
  std::filesystem::create_directories(song);
  std::filesystem::copy_file(kDemo + "/music.ogg", song / "music.ogg");
  // Plants four problems: a time that goes back (2.5 s is sample 110250, before the 3 s of the
  // event ahead of it), an oversized payload, an unknown field and a repeated track id. The
  // unnamed stream closes at the end of the statement, so the file is complete before a tool opens
  // it.
  std::ofstream(song / "chart.json") << R"({"version": 2, "audio": "music.ogg", "sampleRate": 44100, "tempo": [{"start": 0, "bpm": 112}],
    "tracks": [{"id": "Chips", "events": [{"time": 3}, {"time": 2.5}, {"time": 4, "payload": 99999999999}, {"time": 5, "pay": 1}]},
               {"id": "Chips", "events": [{"start": 1}]}]})";
  for (const std::string& tool : {kSongtool + " check", kChartcheck}) {
    const ShellRun run = Shell(tool + " " + song.string());
    EXPECT_EQ(run.code, 1) << run.out;
    for (const char* expected : {"tracks[0].events[1].start: (110250) is not after the previous event's start",
                                 "tracks[0].events[2].payload: must be a whole number", "tracks[0].events[3].pay: unknown field",
                                 "tracks[1].id: \"Chips\" is used by an earlier track", "1 of 1 songs have problems"})
      EXPECT_NE(run.out.find(expected), std::string::npos) << tool << ": " << expected << "\n" << run.out;
  }
  // Few chips and a closing spin zone: the format is fine, the level cannot play the zone at the end.
  std::ofstream(song / "chart.json", std::ios::trunc) << R"({"version": 2, "audio": "music.ogg", "sampleRate": 44100, "tempo": [{"start": 0, "bpm": 112}],
    "tracks": [{"id": "Chips", "events": [{"time": 3}, {"time": 4, "payload": 1}, {"time": 6, "endTime": 12, "payload": 10}]},
               {"id": "SpecialEffect", "events": [{"time": 3}]}]})";
  const ShellRun unplayable = Shell(kSongtool + " check " + song.string());
  EXPECT_EQ(unplayable.code, 1);
  EXPECT_EQ(unplayable.out.find("chips;"), std::string::npos) << "two chips are fewer than the screen holds, and play\n" << unplayable.out;
  EXPECT_NE(unplayable.out.find("the chart ends in a spin zone"), std::string::npos) << unplayable.out;
  EXPECT_EQ(Shell(kSongtool + " check --chips-on-screen 2 " + song.string()).code, 1) << "still ends in a zone";
}

TEST(Songtool, ChartAndImportWriteASongThatPassesTheCheck) {
  audio_test::ScratchFolder scratch("songtool-make");
  const ShellRun charted = Shell(kSongtool + " chart " + kDemo + "/music.ogg --title Dawn --difficulty easy --out " + (scratch.path() / "dawn").string());
  EXPECT_EQ(charted.code, 0) << charted.out;
  EXPECT_NE(charted.out.find("ok (\"Dawn\""), std::string::npos) << charted.out;
  EXPECT_TRUE(std::filesystem::exists(scratch.path() / "dawn/music.ogg")) << "the audio is copied beside the chart";
  EXPECT_EQ(Shell(kChartcheck + " " + (scratch.path() / "dawn").string()).code, 0);
  // A folder with its audio alone is charted in place, named after the folder.
  std::filesystem::create_directories(scratch.path() / "Dusk Song");
  std::filesystem::copy_file(kDemo + "/music.ogg", scratch.path() / "Dusk Song/take.ogg");
  // The folder name holds a space, so this path is quoted for the shell.
  const ShellRun inPlace = Shell(kSongtool + " chart '" + (scratch.path() / "Dusk Song").string() + "'");
  EXPECT_EQ(inPlace.code, 0) << inPlace.out;
  EXPECT_NE(inPlace.out.find("ok (\"Dusk Song\""), std::string::npos) << inPlace.out;
  EXPECT_EQ(Shell(kSongtool + " chart " + kDemo + "/music.ogg").code, 2) << "an audio file needs --out";

  // Writes a StepMania chart that names no music. Its first step is on beat 0, and at 112 BPM a
  // beat lasts about 0.54 s, so the steps on beats 0 to 3 fall inside the 2 s intro that the
  // import reports on.
  std::ofstream(scratch.path() / "tune.sm") << "#TITLE:Tune;\n#BPMS:0=112;\n#NOTES:\n dance-single:\n :\n Easy:\n 1:\n 0:\n"
                                            << [] {
                                                 std::string measures;
                                                 // Each pass adds a measure of four rows, with the
                                                 // step moving one column per row, and then a comma.
                                                 // A comma calls for another measure, so the return
                                                 // adds an empty one before the closing semicolon.
                                                 for (int m = 0; m < 40; ++m) measures += "1000\n0100\n0010\n0001\n,\n";
                                                 return measures + "0000\n;\n";
                                               }();
  const ShellRun imported = Shell(kSongtool + " import " + (scratch.path() / "tune.sm").string() + " --audio " + kDemo + "/music.ogg --out " +
                             (scratch.path() / "tune").string());
  EXPECT_EQ(imported.code, 0) << imported.out;
  EXPECT_NE(imported.out.find("object in the first 2 s (intro)"), std::string::npos) << "the changes are reported\n" << imported.out;
  // The same file without --audio: the command line is well formed and the file is what lacks the
  // audio, hence 1 and not 2.
  const ShellRun broken = Shell(kSongtool + " import " + (scratch.path() / "tune.sm").string() + " --out " + (scratch.path() / "x").string());
  EXPECT_EQ(broken.code, 1);
  EXPECT_NE(broken.out.find("tune.sm: names no audio"), std::string::npos) << broken.out;
}

}  // namespace
