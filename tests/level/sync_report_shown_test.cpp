// The sync report as the player reads it after a run with the shown moments reported: the
// shown-late column in milliseconds, the moment each frame reached the screen, the device's
// underruns, and an excursion still going when the run ended.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/level/SyncReport.h"
#include "storage/TempFolder.h"

namespace {

std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(SyncReportShown, TheFileGivesEachShownFrameItsLatenessInMillisecondsAndTheUnderruns) {
  testing_support::TempFolder folder;
  SyncReport report;
  report.Record(7, 0.1, 20.0, 19.998);
  report.Record(8, 0.1167, 20.0167, 20.0167);
  report.Shown(7, 0.0125, 340.25);  // shown 12.5 ms after its expected moment
  report.SetUnderruns(3);
  std::string error;
  ASSERT_TRUE(report.Write(folder / "sync.txt", &error)) << error;
  EXPECT_EQ(Contents(folder / "sync.txt"),
            "# frame wall_s road_song_s heard_song_s road_minus_heard_ms shown_late_ms shown_steady_s\n"
            "7 0.100000 20.000000 19.998000 2.000 12.500 340.250000\n"
            "8 0.116700 20.016700 20.016700 0.000 0.000 0.000000\n"
            "# underruns 3\n");
  EXPECT_NE(report.Summary().find("; underruns 3"), std::string::npos) << report.Summary();
}

// A run that ends while the road is out of step: that excursion lasts to the last frame recorded.
TEST(SyncReportShown, AnExcursionStillGoingAtTheEndLastsToTheLastFrame) {
  struct Case {
    int firstOff;  // frames from here to the end (frame 9) are 10 ms out
    int excursions;
    double longest;
  };
  for (const Case& c : {Case{7, 1, 0.020}, Case{9, 1, 0.0}, Case{10, 0, 0.0}}) {
    SyncReport report;
    for (int i = 0; i < 10; ++i) report.Record(i, i * 0.010, 3.0 + (i >= c.firstOff ? 0.010 : 0.0), 3.0);
    const SyncFigures f = report.Figures(0.005);
    EXPECT_EQ(f.excursions, c.excursions) << "from frame " << c.firstOff;
    EXPECT_NEAR(f.longestExcursion, c.longest, 1e-12) << "from frame " << c.firstOff;
  }
}

}  // namespace
