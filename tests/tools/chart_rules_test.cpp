/*
 * Checks CheckRoad by building small songs in memory and comparing the problems it returns. At and
 * Zone turn beats into events, RoadSong wraps them in a song with a Chips track and normally an
 * effects track, and CheckRoad reads that song under a RoadRules value. The tests then look at how
 * many problems came back, where they sit and what they say. Positions are samples at 44100 Hz.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "music/check/ChartRules.h"

namespace {

using namespace chartcheck;

constexpr int kRate = 44100;
constexpr int kBeat = 22050;  // 120 BPM

music::Song RoadSong(std::vector<music::Event> road, bool withEffects = true, std::vector<music::TempoSection> tempo = {{0, 120}}) {
  std::vector<music::EventTrack> tracks;
  tracks.emplace_back("Chips", std::move(road));
  // One effect at beat 10 (5 s) keeps the missing-track problem out of charts that test something
  // else.
  if (withEffects) tracks.emplace_back("SpecialEffect", std::vector<music::Event>{{10 * kBeat, 10 * kBeat, 0, false}});
  return music::Song("Test", "test/chart.json", nullptr, music::TempoMap(kRate, std::move(tempo)), std::move(tracks));
}

// The beat is converted with the fixed kBeat, whatever tempo the song is given: beat 8 is sample
// 176400, or 4 s. Start and end are equal, which makes an event without length.
music::Event At(double beat, int payload) {
  const int s = static_cast<int>(std::lround(beat * kBeat));
  return {s, s, payload, true};
}
music::Event Zone(double fromBeat, double toBeat, int payload = kSpinZoneLeft) {
  return {static_cast<int>(std::lround(fromBeat * kBeat)), static_cast<int>(std::lround(toBeat * kBeat)), payload, true};
}

TEST(ChartRulesTest, AChartThatFollowsEveryRuleIsClean) {
  const auto song = RoadSong({At(8, kRedChip), At(8.5, kBlueChip), At(10, kRoadLine), At(11, kRedChip), Zone(12, 20),
                              At(21, kBlueChip), At(23, kScenery), At(24, kRedChip)});
  const auto problems = CheckRoad(song, RoadRules{});
  for (const auto& p : problems) ADD_FAILURE() << p.where << ": " << p.message;
}

struct Broken {
  const char* label;
  std::vector<music::Event> road;
  const char* where;
  const char* message;
};

TEST(ChartRulesTest, EachBrokenRuleIsReportedAtItsEvent) {
  // Each chart breaks one rule and keeps the others. The dense one spaces its chips 0.25 beat
  // apart, which is just allowed, but puts seven of them into 1.5 beats (0.75 s), so the problem
  // lands on the seventh, events[6].
  const std::vector<Broken> cases = {
      {"intro", {At(2, kRedChip)}, "tracks[0].events[0] (Chips, 0:01.000)", "leave at least 2 s of intro"},
      {"unknown payload", {At(8, 7)}, "tracks[0].events[0]", "payload 7 has no road object"},
      {"short zone", {Zone(8, 13)}, "tracks[0].events[0]", "lasts 2.5 s; it must last at least 3 s"},
      {"zone without length", {At(8, kSpinZoneRight)}, "tracks[0].events[0]", "has no length"},
      {"chip right after a zone", {Zone(8, 16), At(16.5, kRedChip)}, "tracks[0].events[1]", "only 0.5 beats after the zone's end"},
      {"road line at a zone's end", {Zone(8, 16), At(16, kRoadLine)}, "tracks[0].events[1]",
       "the zone's template already carries the road line at its end"},
      {"stretched chip", {Zone(8, 9, kBlueChip)}, "tracks[0].events[0]", "only spin zones (10, 11) have a length"},
      {"chips too close", {At(8, kRedChip), At(8.2, kBlueChip)}, "tracks[0].events[1]", "keep chips at least 0.25 beat apart"},
      {"road line crowded", {At(8, kRedChip), At(8.25, kRoadLine), At(9, kRedChip)}, "tracks[0].events[1]", "leave at least 0.5 beat"},
      {"scenery crowded", {At(8, kScenery), At(8.25, kRedChip)}, "tracks[0].events[0]", "beats before the next object"},
      {"too dense", {At(8, 0), At(8.25, 1), At(8.5, 0), At(8.75, 1), At(9, 0), At(9.25, 1), At(9.5, 0)}, "tracks[0].events[6]",
       "7 chips within one second"},
  };
  for (const auto& c : cases) {
    const auto problems = CheckRoad(RoadSong(c.road), RoadRules{});
    // Stops the test on a wrong count, because an empty list would make problems[0] below invalid.
    ASSERT_EQ(problems.size(), 1u) << c.label;
    EXPECT_NE(problems[0].where.find(c.where), std::string::npos) << c.label << ": " << problems[0].where;
    EXPECT_NE(problems[0].message.find(c.message), std::string::npos) << c.label << ": " << problems[0].message;
  }
}

TEST(ChartRulesTest, SettingsAndMissingTracksAndTempoChanges) {
  RoadRules lenient;
  // The zone from beat 8 to 13 lasts 2.5 s: too short for the default 3 s, long enough for 2 s.
  lenient.minSpinSeconds = 2;
  EXPECT_TRUE(CheckRoad(RoadSong({Zone(8, 13)}), lenient).empty());
  lenient.payloads = {0, 1};
  EXPECT_EQ(CheckRoad(RoadSong({At(8, kScenery)}), lenient).size(), 1u);

  const auto noEffects = CheckRoad(RoadSong({At(8, 0)}, false), RoadRules{});
  ASSERT_EQ(noEffects.size(), 1u);
  EXPECT_NE(noEffects[0].message.find("no track \"SpecialEffect\""), std::string::npos);

  // The level follows tempo changes; spacing is measured in beats of the section in force.
  EXPECT_TRUE(CheckRoad(RoadSong({At(8, 0)}, true, {{0, 120}, {kRate * 10, 140}}), RoadRules{}).empty());
  // 0.15 s apart: 0.3 beats at 120 BPM, but only 0.15 beats once the tempo has dropped to 60.
  EXPECT_TRUE(CheckRoad(RoadSong({At(8, 0), At(12, 0), At(12.3, 1)}), RoadRules{}).empty());
  // The 60 BPM section starts at sample 220500 (5 s), before the chip at beat 12. The last two
  // chips are still 6615 samples apart, but a beat is now 44100 samples, so the gap is 6615 /
  // 44100 = 0.15 beats.
  const auto slower = CheckRoad(RoadSong({At(8, 0), At(12, 0), At(12.3, 1)}, true, {{0, 120}, {kBeat * 10, 60}}), RoadRules{});
  ASSERT_EQ(slower.size(), 1u);
  EXPECT_NE(slower[0].message.find("chip only 0.15 beats after"), std::string::npos) << slower[0].message;
}

TEST(ChartRulesTest, WhatTheLevelCannotPlayIsRefusedWhenAsked) {
  RoadRules strict;
  strict.chipsOnScreen = 3;
  strict.endAfterLastSpinZone = true;
  EXPECT_TRUE(CheckRoad(RoadSong({At(8, kRedChip), At(9, kBlueChip)}), strict).empty())
      << "fewer chips than the screen holds: the level shows them all";
  // Six beats last exactly 3 s, so the zone's length is not one of the two problems.
  const auto none = CheckRoad(RoadSong({Zone(8, 14)}), strict);
  ASSERT_EQ(none.size(), 2u);
  EXPECT_NE(none[0].message.find("no chips: the level has nothing to catch"), std::string::npos) << none[0].message;

  // The problem is placed at the zone's start, beat 12 or 6 s, not at its end.
  const auto endsInZone = CheckRoad(RoadSong({At(8, 0), At(9, 1), At(10, 0), Zone(12, 20)}), strict);
  ASSERT_EQ(endsInZone.size(), 1u);
  EXPECT_EQ(endsInZone[0].where, "tracks[0].events[3] (Chips, 0:06.000)");
  EXPECT_NE(endsInZone[0].message.find("ends in a spin zone"), std::string::npos);
  EXPECT_TRUE(CheckRoad(RoadSong({At(8, 0), At(9, 1), At(10, 0), Zone(12, 20), At(21, 1)}), strict).empty());
}

}  // namespace
