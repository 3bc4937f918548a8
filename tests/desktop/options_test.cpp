/*
 * Runs argument lists through the command line with the desktop's flags registered on it, and
 * checks the resulting options, the error text and the arguments left over. The helper Parse
 * builds a fresh command line each time and writes into options owned by the test, so their values
 * can be examined after a failed parse too.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/cli/CommandLine.h"
#include "platform/desktop/DesktopOptions.h"

namespace {

struct Parsed {
  // Empty when the program may carry on; otherwise the code to stop with, such as kUsageError.
  std::optional<int> stop;
  std::string error;
  std::vector<std::string> left;
};

Parsed Parse(const std::vector<std::string>& args, desktop::DesktopOptions& o) {
  engine::cli::CommandLine cli("velmora", "test");
  // Without this an unknown flag would be an error instead of ending up in the remaining
  // arguments.
  cli.App().allow_extras();  // other flags are the caller's
  desktop::AddDesktopOptions(cli.App(), o);
  std::ostringstream out, err;
  Parsed parsed;
  parsed.stop = cli.Parse(args, out, err);
  parsed.error = err.str();
  parsed.left = cli.App().remaining();
  return parsed;
}

TEST(DesktopOptions, ReadsFlagsAndTheirValues) {
  const std::vector<std::string> args{"--width",  "720", "--fullscreen", "--screenshot", "shot.png", "--frames",
                                      "30",       "--no-vsync", "--sdl-audio", "--audio-buffer-ms", "120", "--headless"};
  desktop::DesktopOptions o;
  const Parsed parsed = Parse(args, o);
  EXPECT_FALSE(parsed.stop.has_value()) << parsed.error;
  EXPECT_TRUE(parsed.error.empty()) << parsed.error;
  EXPECT_EQ(o.width, 720);
  EXPECT_TRUE(o.fullscreen);
  EXPECT_EQ(o.screenshotPath, "shot.png");
  EXPECT_EQ(o.maxFrames, 30);
  EXPECT_FALSE(o.vsync);
  EXPECT_TRUE(o.audio.preferSdl);
  // The flag is in milliseconds and the option in seconds: 120 becomes 0.12.
  EXPECT_DOUBLE_EQ(o.audio.bufferSeconds, 0.12);
  EXPECT_EQ(parsed.left, (std::vector<std::string>{"--headless"})) << "other flags are the caller's";
}

TEST(DesktopOptions, BadValuesSayWhatWasExpected) {
  struct Case {
    std::vector<std::string> args;
    const char* fragment;
  };
  // A missing value, an empty one, a non-number and a number out of range each need their own
  // wording.
  for (const Case& c : {Case{{"--width"}, "--width needs a value"}, Case{{"--width", "wide"}, "not 'wide'"},
                        Case{{"--width=wide"}, "not 'wide'"}, Case{{"--height", "10"}, "at least 64"},
                        Case{{"--screenshot"}, "--screenshot needs a value"},
                        Case{{"--screenshot", ""}, "needs a file path"},
                        Case{{"--audio-buffer-ms", "5"}, "from 12 to 1000"}}) {
    desktop::DesktopOptions o;
    const Parsed parsed = Parse(c.args, o);
    EXPECT_EQ(parsed.stop, engine::cli::kUsageError) << c.args[0];
    EXPECT_NE(parsed.error.find(c.fragment), std::string::npos) << parsed.error;
    // 540 is the width of untouched options.
    EXPECT_EQ(o.width, 540) << "a bad value changes nothing";
  }
}

}  // namespace
