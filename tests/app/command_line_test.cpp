// The game's command line on the shared parser: both spellings of a value, numbers checked for
// form and range with a message naming the option, --help and --version.
#include <gtest/gtest.h>

#include <sstream>

#include "app/Options.h"
#include "engine/cli/CommandLine.h"

namespace {

// Parse runs one argument list through a fresh parser and fresh options, and Parsed carries back
// all a test can check: the filled options, the stop code and the text sent to each stream. An
// empty stop means the arguments were accepted; 0 follows help or version, and kUsageError a
// refused argument. Since nothing is shared between calls, a test can parse several lists in a row
// without one affecting the next.
struct Parsed {
  Options options;
  std::optional<int> stop;
  std::string out;
  std::string err;
};

// The options are registered against parsed.options before parsing, so accepted values land in the
// struct that is returned. The list starts at the first option, with no program name in front.
Parsed Parse(const std::vector<std::string>& args) {
  engine::cli::CommandLine cli("velmora", kGameDescription);
  Parsed parsed;
  AddGameOptions(cli.App(), parsed.options);
  std::ostringstream out, err;
  parsed.stop = cli.Parse(args, out, err);
  parsed.out = out.str();
  parsed.err = err.str();
  return parsed;
}

TEST(GameCommandLine, ReadsEveryOptionInBothSpellings) {
  // Both lists must give identical options; the second also swaps --verbose for its short form -v.
  for (const auto& args : {std::vector<std::string>{"--song", "2", "--colorset", "1", "--miss-at", "10", "--fps", "30",
                                                    "--max-seconds", "12.5", "--prefs", "p.json", "--headless",
                                                    "--autoplay", "--continue", "--verbose"},
                           std::vector<std::string>{"--song=2", "--colorset=1", "--miss-at=10", "--fps=30",
                                                    "--max-seconds=12.5", "--prefs=p.json", "--headless",
                                                    "--autoplay", "--continue", "-v"}}) {
    const Parsed p = Parse(args);
    ASSERT_FALSE(p.stop.has_value()) << p.err;
    EXPECT_EQ(p.options.song, 2);
    EXPECT_EQ(p.options.colorSet, 1);
    EXPECT_EQ(p.options.missAt, 10);
    EXPECT_EQ(p.options.fps, 30);
    EXPECT_DOUBLE_EQ(p.options.maxSeconds, 12.5);
    EXPECT_EQ(p.options.prefs, "p.json");
    EXPECT_TRUE(p.options.headless && p.options.autoplay && p.options.pressContinue && p.options.verbose);
  }
  // A repeated single value is not an error, so 1 followed by 3 leaves 3, and a repeated flag is
  // accepted too.
  const Parsed twice = Parse({"--song", "1", "--song=3", "--headless", "--headless"});
  ASSERT_FALSE(twice.stop.has_value()) << twice.err;
  EXPECT_EQ(twice.options.song, 3) << "the last value given counts";
  // Unlike --song, this option collects its values. Each use takes exactly one, so the space in "b
  // c" does not split it and the --headless that follows is still read as a flag.
  const Parsed folders = Parse({"--song-dir", "a", "--song-dir=b c", "--headless"});
  ASSERT_FALSE(folders.stop.has_value()) << folders.err;
  EXPECT_EQ(folders.options.songDirs, (std::vector<std::string>{"a", "b c"})) << "every song folder counts";
  EXPECT_TRUE(folders.options.headless);
  const Parsed defaults = Parse({});
  ASSERT_FALSE(defaults.stop.has_value());
  // An absent song must differ from song 0, which is a valid choice, so the option stays empty
  // instead of holding a default number.
  EXPECT_FALSE(defaults.options.song.has_value());
  EXPECT_FALSE(defaults.options.prefs.has_value());
  EXPECT_EQ(defaults.options.fps, 60);
  EXPECT_DOUBLE_EQ(defaults.options.maxSeconds, 900);
}

TEST(GameCommandLine, RefusesBadValuesNamingTheOption) {
  struct Case {
    std::vector<std::string> args;
    // Matched as a substring of the error text, so a case can pin the whole sentence or just the
    // part it is about.
    const char* message;
  };
  for (const Case& c : {
           // The numbers probe the edges: 9 and 1001 lie just outside 10 to 1000, 30.5 is in range
           // but not whole, 99999999999 does not fit a 32-bit int, and 1e starts like a number but
           // lacks its exponent.
           Case{{"--fps", "abc"}, "--fps: expects a whole number from 10 to 1000, not 'abc'"},
           Case{{"--fps=abc"}, "--fps: expects a whole number from 10 to 1000, not 'abc'"},
           Case{{"--fps", "9"}, "not '9'"},
           Case{{"--fps", "1001"}, "not '1001'"},
           Case{{"--fps", "30.5"}, "not '30.5'"},
           Case{{"--song", "two"}, "--song: expects a whole number of at least 0, not 'two'"},
           Case{{"--song", "-1"}, "--song"},
           Case{{"--song", "99999999999"}, "--song"},
           Case{{"--miss-at", "0"}, "--miss-at: expects a whole number of at least 1"},
           Case{{"--max-seconds", "-1"}, "--max-seconds: expects a number of at least 0, not '-1'"},
           Case{{"--max-seconds", "1e"}, "not '1e'"},
           Case{{"--audio-offset", "abc"}, "--audio-offset: expects a whole number from -500 to 500, not 'abc'"},
           Case{{"--audio-offset=99999"}, "not '99999'"},
           Case{{"--song"}, "--song needs a value"},
           Case{{"--sync-report", "sync.txt", "--headless"}, "--sync-report requires --autoplay"},
           Case{{"--bogus"}, "--bogus"},
       }) {
    const Parsed p = Parse(c.args);
    EXPECT_EQ(p.stop, engine::cli::kUsageError) << c.args[0];
    EXPECT_NE(p.err.find(c.message), std::string::npos) << "wanted: " << c.message << "\ngot: " << p.err;
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with the program's name.
    EXPECT_EQ(p.err.rfind("velmora: ", 0), 0u) << p.err;
    EXPECT_TRUE(p.out.empty());
  }
}

TEST(GameCommandLine, HelpListsTheOptionsAndVersionNamesTheBuild) {
  for (const char* help : {"--help", "-h"}) {
    const Parsed p = Parse({help});
    EXPECT_EQ(p.stop, 0);
    // VELMORA_ASSETS is an environment variable, not an option, yet the help text has to mention
    // it as well.
    for (const char* option : {"--headless", "--autoplay", "--song", "--colorset", "--miss-at", "--continue", "--prefs",
                               "--max-seconds", "--fps", "--verbose", "--version", "VELMORA_ASSETS"})
      EXPECT_NE(p.out.find(option), std::string::npos) << option;
  }
  const Parsed version = Parse({"--version"});
  EXPECT_EQ(version.stop, 0);
  EXPECT_EQ(version.out, "velmora " + engine::cli::VersionText() + "\n");
  // The macro must expand to a string literal, as it is joined to the text after it at compile
  // time.
  EXPECT_EQ(engine::cli::VersionText().rfind(VELMORA_PROJECT_VERSION " (commit ", 0), 0u) << engine::cli::VersionText();
  EXPECT_EQ(engine::cli::VersionText().find("()"), std::string::npos);
}

}  // namespace
