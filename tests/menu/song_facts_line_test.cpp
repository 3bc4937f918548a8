#include "game/menu/SongFactsLine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct FactsCase {
  double seconds, bpm, difficulty;
  const char* line;
};

TEST(SongFactsLine, ShowsTheKnownFiguresRounded) {
  const FactsCase cases[] = {
      {205.4, 119.6, 6.4, "3:25 \u00b7 120 BPM \u00b7 6"},
      {59.6, 90, 1, "1:00 \u00b7 90 BPM \u00b7 1"},
      {3725, 0, 10, "62:05 \u00b7 10"},          // no tempo read from the chart
      {12, 140, 0, "0:12 \u00b7 140 BPM"},          // no difficulty figure
      {0, 120, 5, ""},                              // a catalogue song: nothing known
      {NAN, 120, 5, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Orvane::Velmora::SongFactsLine(c.seconds, c.bpm, c.difficulty), c.line) << c.seconds;
}

}  // namespace
