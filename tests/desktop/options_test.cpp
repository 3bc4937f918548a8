/*
 * Runs ParseDesktopArgument over argument lists. It returns true when it recognises a flag, even
 * one with a bad value, and reports the problem through the error string; false leaves the
 * argument to the caller.
 */
#include <gtest/gtest.h>

#include "platform/desktop/DesktopOptions.h"

namespace {

TEST(DesktopOptions, ReadsFlagsAndTheirValues) {
  const std::vector<std::string> args{"--width",  "720", "--fullscreen", "--screenshot", "shot.png", "--frames",
                                      "30",       "--no-vsync", "--headless"};
  desktop::DesktopOptions o;
  std::string error;
  size_t i = 0;
  std::vector<std::string> left;
  // The parser moves i onto a flag's value and the loop steps past it: "--width" at 0 leaves i at
  // 1, and the loop goes on at 2.
  for (; i < args.size(); ++i)
    if (!desktop::ParseDesktopArgument(args, i, o, &error)) left.push_back(args[i]);
  EXPECT_TRUE(error.empty()) << error;
  EXPECT_EQ(o.width, 720);
  EXPECT_TRUE(o.fullscreen);
  EXPECT_EQ(o.screenshotPath, "shot.png");
  EXPECT_EQ(o.maxFrames, 30);
  EXPECT_FALSE(o.vsync);
  EXPECT_EQ(left, (std::vector<std::string>{"--headless"})) << "other flags are the caller's";
}

TEST(DesktopOptions, BadValuesSayWhatWasExpected) {
  struct Case {
    std::vector<std::string> args;
    const char* fragment;
  };
  for (const Case& c : {Case{{"--width"}, "needs a value"}, Case{{"--width", "wide"}, "not 'wide'"},
                        Case{{"--height", "10"}, "at least 64"}, Case{{"--screenshot"}, "needs a file path"}}) {
    desktop::DesktopOptions o;
    std::string error;
    size_t i = 0;
    EXPECT_TRUE(desktop::ParseDesktopArgument(c.args, i, o, &error));
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    // 540 is the width a fresh DesktopOptions starts with.
    EXPECT_EQ(o.width, 540) << "a bad value changes nothing";
  }
}

}  // namespace
