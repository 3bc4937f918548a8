// The road's rules applied to imported notes: what would break one is dropped or merged, and said.
#include <gtest/gtest.h>

#include "music/Song.h"
#include "music/check/ChartRules.h"
#include "music/import/RoadBuilder.h"

namespace {

using music::import::Note;
constexpr int kRate = 1000;  // one sample a millisecond

music::import::ImportedChart Notes(std::vector<Note> notes) {
  music::import::ImportedChart chart;
  chart.tempo = {{0, 60}};  // a beat a second
  chart.notes = std::move(notes);
  return chart;
}
Note Tap(double s, int lane = 0) { return {s, 0, lane, Note::tap, -1}; }
Note Spin(double from, double to) { return {from, to, 0, Note::spin, -1}; }

// Ten chips a beat apart from 10 s, lanes alternating: a road that breaks no rule.
std::vector<Note> Steady() {
  std::vector<Note> n;
  for (int i = 0; i < 10; ++i) n.push_back(Tap(10 + i, i % 2));
  return n;
}

struct Case {
  const char* label;
  std::vector<Note> extra;
  const char* change;  // fragment of the reported change; empty: nothing changes
  size_t roadEvents;
};

TEST(RoadBuilder, EachRuleDropsOrMergesWhatWouldBreakIt) {
  const std::vector<Case> cases = {
      {"a road that keeps every rule", {}, "", 10},
      {"a note in the intro", {Tap(1)}, "1 x object in the first 2 s (intro)", 10},
      {"a chord", {Tap(10, 3)}, "chip at the same time as another (a chord)", 10},
      {"notes too close", {Tap(10.1)}, "chip closer than 1/4 beat", 10},
      {"notes a fifth of a beat apart", {Tap(10.2)}, "chip closer than 1/4 beat", 10},
      {"notes a little over a quarter beat apart", {Tap(10.3)}, "", 11},
      // The rule is "at least 1/4 beat", one sample of rounding allowed.
      {"notes exactly a quarter beat apart", {Tap(10.25)}, "", 11},
      {"notes a sample short of a quarter beat apart", {Tap(10.249)}, "", 11},
      {"notes two samples short of a quarter beat apart", {Tap(10.248)}, "chip closer than 1/4 beat", 10},
      {"a short spinner", {Spin(30, 31)}, "spin zone shorter than", 10},
      {"two spinners that touch are one zone", {Spin(30, 34), Spin(34.5, 38), Tap(40)}, "spin zone merged", 12},
      {"a chip inside a zone", {Spin(30, 35), Tap(32), Tap(40)}, "chip inside a spin zone", 12},
      {"a chip right after a zone", {Spin(30, 35), Tap(35.5), Tap(40)}, "chip within a beat after a spin zone", 12},
      {"a chip three quarters of a beat after a zone", {Spin(30, 35), Tap(35.75), Tap(40)}, "chip within a beat after a spin zone", 12},
      {"a chip just over a beat after a zone", {Spin(30, 35), Tap(36.01), Tap(40)}, "", 13},
      {"a chip a whole beat after a zone", {Spin(30, 35), Tap(36), Tap(40)}, "", 13},
      {"a chip a sample short of a beat after a zone", {Spin(30, 35), Tap(35.999), Tap(40)}, "", 13},
      {"a chip two samples short of a beat after a zone", {Spin(30, 35), Tap(35.998), Tap(40)}, "chip within a beat after a spin zone", 12},
      {"a closing zone gets a chip after it", {Spin(30, 35)}, "added a chip after the closing spin zone", 12},
      {"a closing zone with no room after it", {Spin(55, 59.5)}, "spin zone at the very end", 10},
      {"after the audio", {Tap(70)}, "object after the end of the audio", 10},
  };
  music::import::RoadSettings settings;
  settings.rules.chipsOnScreen = 8;
  settings.rules.endAfterLastSpinZone = true;
  for (const Case& c : cases) {
    auto notes = Steady();
    notes.insert(notes.end(), c.extra.begin(), c.extra.end());
    const auto build = music::import::BuildRoad(Notes(notes), kRate, 60 * kRate, settings);
    ASSERT_TRUE(build.ok) << c.label << ": " << build.error;
    std::string changes;
    for (const auto& ch : build.changes) changes += ch + "; ";
    if (*c.change) EXPECT_NE(changes.find(c.change), std::string::npos) << c.label << ": " << changes;
    else EXPECT_TRUE(build.changes.empty()) << c.label << ": " << changes;
    EXPECT_EQ(build.tracks[0].Count(), c.roadEvents) << c.label;
    // Whatever came in, what goes out passes the checker.
    const music::Song song("t", "t", nullptr, music::TempoMap(kRate, build.tempo), build.tracks);
    for (const auto& p : chartcheck::CheckRoad(song, settings.rules)) ADD_FAILURE() << c.label << ": " << p.where << ": " << p.message;
  }
}

// At 240 BPM a quarter beat is 62.5 ms, less than the 0.12 s two chips need between them at any
// tempo: there the time is what drops a chip.
TEST(RoadBuilder, AtAFastTempoChipsStillKeepTheirTimeApart) {
  music::import::RoadSettings settings;
  settings.rules.chipsOnScreen = 8;
  for (const auto& [after, kept] : {std::pair{0.1, 10u}, std::pair{0.13, 11u}}) {
    auto chart = Notes(Steady());
    chart.tempo = {{0, 240}};
    chart.notes.push_back(Tap(10 + after));
    const auto build = music::import::BuildRoad(chart, kRate, 60 * kRate, settings);
    ASSERT_TRUE(build.ok) << build.error;
    EXPECT_EQ(build.tracks[0].Count(), kept) << "a chip " << after << " s after another";
  }
}

// Six chips in any one second, the second ending at the chip: a chip exactly a second before is
// out of that second.
TEST(RoadBuilder, AtMostSixChipsInAnyOneSecond) {
  music::import::RoadSettings settings;
  settings.rules.chipsOnScreen = 8;
  const struct {
    double apart;  // seconds between notes
    int notes;
    size_t kept;
  } cases[] = {
      {1.0 / 6, 13, 13},  // the 7th chip sits a whole second after the 1st
      // Chips at 0.96 s and 2.08 s would be the 7th within a second (from 0 s and from 1.12 s).
      {0.16, 14, 12},
  };
  for (const auto& c : cases) {
    auto chart = Notes({});
    chart.tempo = {{0, 120}};  // a quarter beat is 125 ms: the spacing leaves these chips alone
    for (int k = 0; k < c.notes; ++k) chart.notes.push_back(Tap(10 + c.apart * k));
    const auto build = music::import::BuildRoad(chart, kRate, 60 * kRate, settings);
    ASSERT_TRUE(build.ok) << build.error;
    EXPECT_EQ(build.tracks[0].Count(), c.kept) << "notes " << c.apart << " s apart";
  }
}

TEST(RoadBuilder, ColoursFollowTheLanesAndBothAlwaysAppear) {
  music::import::RoadSettings settings;
  auto colours = [&](std::vector<Note> notes) {
    std::string out;
    const auto build = music::import::BuildRoad(Notes(notes), kRate, 60 * kRate, settings);
    for (const auto& e : build.tracks[0].Events())
      out += e.payload == chartcheck::kRedChip ? 'r' : 'b';
    return out;
  };
  EXPECT_EQ(colours({Tap(10, 0), Tap(11, 0), Tap(12, 3), Tap(13, 3), Tap(14, 0)}), "rrbbr") << "low lanes red, high lanes blue";
  EXPECT_EQ(colours({Tap(10, 5), Tap(11, 5), Tap(12, 5), Tap(13, 5)}), "rbrb") << "one lane: they alternate";
}

TEST(RoadBuilder, NoNoteLeftIsAnErrorAndTempoIsKeptInSamples) {
  music::import::RoadSettings settings;
  settings.rules.chipsOnScreen = 8;
  auto chart = Notes({Tap(10), Tap(11), Tap(12)});
  auto build = music::import::BuildRoad(chart, kRate, 60 * kRate, settings);
  EXPECT_TRUE(build.ok) << "three chips are fewer than the screen holds, and the level plays them: " << build.error;
  chart = Notes({Tap(0.5), Tap(1), Tap(70)});
  build = music::import::BuildRoad(chart, kRate, 60 * kRate, settings);
  EXPECT_FALSE(build.ok);
  EXPECT_NE(build.error.find("no chip is left"), std::string::npos) << build.error;
  chart.tempo = {{0, 60}, {20, 120}, {20, 120}, {30, 5000}};
  chart.notes = Steady();
  build = music::import::BuildRoad(chart, kRate, 60 * kRate, settings);
  ASSERT_TRUE(build.ok);
  ASSERT_EQ(build.tempo.size(), 3u);
  EXPECT_EQ(build.tempo[1].startSample, 20000);
  EXPECT_EQ(build.tempo[2].bpm, 1000) << "an impossible tempo is clamped, and said";
  EXPECT_NE(build.changes.front().find("taken as 1000"), std::string::npos);

  // At 240 BPM chips 0.13 s apart keep the spacing but not the density.
  chart.tempo = {{0, 240}};
  for (int i = 0; i < 9; ++i) chart.notes.push_back(Tap(30 + 0.13 * i));
  build = music::import::BuildRoad(chart, kRate, 60 * kRate, settings);
  ASSERT_TRUE(build.ok);
  EXPECT_EQ(build.tracks[0].Count(), 17u) << "the 7th and 8th would be a 7th chip within one second; the 9th is not";
  EXPECT_NE(build.changes.back().find("chip over 6 per second"), std::string::npos) << build.changes.back();
}

}  // namespace
