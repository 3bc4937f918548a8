// The length, tempo and difficulty figure the song list shows beside a player's song, worked out
// by hand from small charts.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "game/songs/SongFacts.h"
#include "music/Song.h"

namespace {

constexpr int kRate = 44100;

music::Event Chip(double seconds) {
  const int s = static_cast<int>(seconds * kRate);
  return {s, s, chartcheck::kRedChip, true};
}
music::Event Zone(double from, double to) {
  return {static_cast<int>(from * kRate), static_cast<int>(to * kRate), chartcheck::kSpinZoneLeft, true};
}

music::Song TenSecondSong(std::vector<music::Event> road, bool withRoad = true) {
  auto audio = std::make_shared<engine::AudioClip>("silence", 1, kRate, std::vector<float>(10 * kRate, 0.0f));
  std::vector<music::EventTrack> tracks;
  if (withRoad) tracks.emplace_back("Chips", std::move(road));
  return music::Song("Facts", "facts/chart.json", audio, music::TempoMap(kRate, {{0, 120}}), std::move(tracks));
}

TEST(SongFacts, TheDifficultyIsChipsAndSpinTimeOverThePlayedPartToATenth) {
  struct Case {
    const char* what;
    std::vector<music::Event> road;
    double difficulty;
  };
  std::vector<music::Event> dense;
  for (int i = 0; i < 60; ++i) dense.push_back(Chip(1 + i / 12.0));
  const Case cases[] = {
      // 4 chips and 2 s of zone over 4 s: 1 + 1.25 + 2 = 4.25, shown as 4.3.
      {"chips then a zone", {Chip(1.0), Chip(1.5), Chip(2.0), Chip(2.5), Zone(3.0, 5.0)}, 4.3},
      // One chip: the played part counts as a second at least, 1 + 1.25 = 2.25.
      {"a single chip", {Chip(4.0)}, 2.3},
      // 2 chips over 8 s: 1 + 1.25 * 0.25 = 1.3125.
      {"two far apart", {Chip(1.0), Chip(9.0)}, 1.3},
      {"twelve chips a second", dense, 10.0},
      {"an empty road", {}, 0.0},
  };
  for (const Case& c : cases) {
    const auto facts = Orvane::Velmora::FactsOf(TenSecondSong(c.road), chartcheck::RoadRules{});
    EXPECT_DOUBLE_EQ(facts.difficulty, c.difficulty) << c.what;
    EXPECT_DOUBLE_EQ(facts.seconds, 10.0) << c.what;
    EXPECT_DOUBLE_EQ(facts.bpm, 120.0) << c.what;
  }
  const auto noRoad = Orvane::Velmora::FactsOf(TenSecondSong({}, false), chartcheck::RoadRules{});
  EXPECT_EQ(noRoad.difficulty, 0.0);
  EXPECT_DOUBLE_EQ(noRoad.seconds, 10.0);
}

}  // namespace
