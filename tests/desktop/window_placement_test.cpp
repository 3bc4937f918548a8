// The window's size: scaled down with its shape kept to fit the screen, never up; the size the
// player left it at is read back, and a damaged file is ignored.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/desktop/WindowPlacement.h"
#include "storage/TempFolder.h"

using desktop::FitWithin;
using desktop::WindowSize;

TEST(WindowPlacement, ATallWindowShrinksToFitAWideScreenWithItsShapeKept) {
  struct Case {
    WindowSize wanted, screen, fitted;
  };
  for (const Case& c : {
           Case{{540, 960}, {1280, 720}, {378, 672}},    // the phone shape on a small landscape screen
           Case{{540, 960}, {1920, 1080}, {540, 960}},   // fits: unchanged
           Case{{2560, 1440}, {1280, 1024}, {1232, 693}},  // too wide
           Case{{540, 960}, {0, 0}, {540, 960}},         // no screen known: as asked
       }) {
    SCOPED_TRACE(std::to_string(c.wanted.width) + "x" + std::to_string(c.wanted.height) + " on " +
                 std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height));
    EXPECT_EQ(FitWithin(c.wanted, c.screen), c.fitted);
  }
}

TEST(WindowPlacement, TheRememberedSizeComesBackAndABadFileIsIgnored) {
  testing_support::TempFolder folder;
  const std::string file = (folder / "sub" / "window-size.txt").string();
  EXPECT_FALSE(desktop::ReadRememberedSize(file)) << "nothing kept yet";
  ASSERT_TRUE(desktop::RememberSize(file, {700, 900}));
  EXPECT_EQ(desktop::ReadRememberedSize(file), (WindowSize{700, 900}));
  for (const char* damaged : {"", "700", "abc def", "10 10", "700 99999999"}) {
    std::ofstream(file, std::ios::trunc) << damaged;
    EXPECT_FALSE(desktop::ReadRememberedSize(file)) << "'" << damaged << "'";
  }
}
