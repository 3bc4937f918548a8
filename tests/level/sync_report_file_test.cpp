// The file `--sync-report` writes, read back as a player comparing it with what they saw: one line
// per frame, its last column the road's lead over the sound in milliseconds (positive when the
// picture is ahead), and the summary line's words and figures.
#include <gtest/gtest.h>

#include <cmath>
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

TEST(SyncReportFile, OneLinePerFrameWithTheRoadsLeadOverTheSoundInMilliseconds) {
  testing_support::TempFolder folder;
  SyncReport report;
  report.Record(1, 0.0167, 10.001, 10.000);    // the picture 1 ms ahead
  report.Record(2, 0.0333, 10.000, 10.020);    // 20 ms behind
  report.Record(3, 0.05, 10.0, 10.0);          // together
  report.Record(40, 1.5, 62.5, 62.4875);       // 12.5 ms ahead
  std::string error;
  ASSERT_TRUE(report.Write(folder / "sync.txt", &error)) << error;
  EXPECT_EQ(Contents(folder / "sync.txt"),
            "# frame wall_s road_song_s heard_song_s road_minus_heard_ms shown_late_ms shown_steady_s\n"
            "1 0.016700 10.001000 10.000000 1.000 0.000 0.000000\n"
            "2 0.033300 10.000000 10.020000 -20.000 0.000 0.000000\n"
            "3 0.050000 10.000000 10.000000 0.000 0.000 0.000000\n"
            "40 1.500000 62.500000 62.487500 12.500 0.000 0.000000\n"
            "# underruns 0\n");
}

TEST(SyncReportFile, AFileThatCannotBeWrittenIsSaidByName) {
  testing_support::TempFolder folder;
  SyncReport report;
  report.Record(1, 0, 1, 1);
  const auto file = folder / "missing-folder" / "sync.txt";
  std::string error;
  EXPECT_FALSE(report.Write(file, &error));
  EXPECT_EQ(error, "cannot write the sync report to " + file.string());
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(SyncReportFile, TheSummaryLineGivesMillisecondsAndTheSignOfTheAverageLead) {
  struct Case {
    SyncFigures figures;
    const char* line;
  };
  const Case cases[] = {
      {{100, 0.0012, 0.0045, 0.020, -0.0003, 2, 0.05},
       "frames 100, |road - heard| mean 1.20 ms, p99 4.50 ms, max 20.00 ms; road - heard on average -0.30 ms; "
       "2 excursions beyond 5 ms, the longest 0.050 s"},
      {{3, 0.001, 0.001, 0.001, 0.001, 0, 0},
       "frames 3, |road - heard| mean 1.00 ms, p99 1.00 ms, max 1.00 ms; road - heard on average +1.00 ms; "
       "0 excursions beyond 5 ms, the longest 0.000 s"},
  };
  for (const Case& c : cases) EXPECT_EQ(SyncReport::Describe(c.figures), c.line);
}

// The figures from recorded frames: a road that trails the sound gives a negative average lead.
TEST(SyncReportFile, AnAverageLeadBelowZeroMeansThePictureTrails) {
  struct Case {
    double lead;  // seconds, every frame
    double meanSigned;
  };
  for (const Case& c : {Case{0.002, 0.002}, Case{-0.003, -0.003}}) {
    SyncReport report;
    for (int i = 0; i < 10; ++i) report.Record(i, i * 0.016, 5 + i * 0.016 + c.lead, 5 + i * 0.016);
    const SyncFigures f = report.Figures();
    EXPECT_NEAR(f.meanSigned, c.meanSigned, 1e-9);
    EXPECT_NEAR(f.mean, std::abs(c.lead), 1e-9);
    EXPECT_NEAR(f.max, std::abs(c.lead), 1e-9);
    EXPECT_EQ(f.excursions, 0) << "within 5 ms";
  }
}

// "Beyond 5 ms": a frame exactly 5 ms out is within the tolerance; a hair more is an excursion.
TEST(SyncReportFile, AFrameExactlyAtTheToleranceIsNoExcursion) {
  for (const auto& [lead, excursions] : {std::pair{0.005, 0}, std::pair{-0.005, 0}, std::pair{0.0051, 1}}) {
    SyncReport report;
    report.Record(1, 0.0, 0.0, 0.0);
    report.Record(2, 0.016, lead, 0.0);
    report.Record(3, 0.033, 0.0, 0.0);
    const SyncFigures f = report.Figures(0.005);
    EXPECT_EQ(f.excursions, excursions) << "lead " << lead;
    EXPECT_NEAR(f.longestExcursion, excursions ? 0.017 : 0.0, 1e-12) << "lead " << lead;
  }
}

// With the shown moments reported: the shown-late column in milliseconds, the moment each frame
// reached the screen, the device's underruns, and an excursion still going when the run ended.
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
