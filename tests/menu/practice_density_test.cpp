#include <gtest/gtest.h>

#include "game/menu/PracticeDensity.h"
#include "music/Song.h"

namespace {
constexpr int kRate = 1000;  // samples per second, so samples read as milliseconds

music::Song Chart(double bpm, std::vector<music::Event> chips, int audioSamples) {
  auto audio = std::make_shared<engine::AudioClip>("a", 1, kRate, std::vector<float>(static_cast<size_t>(audioSamples)));
  return music::Song("t", "t", audio, music::TempoMap(kRate, {{0, bpm}}),
                     {music::EventTrack("Chips", std::move(chips)), music::EventTrack("SpecialEffect", {{100, 100}})});
}
}  // namespace

// 120 bpm: a bar of four beats is 2 s. Chips count in the bar they start in; a spin zone's
// seconds are shared out over the bars it covers; road lines and scenery are no chips.
TEST(PracticeDensity, CountsChipsAndSpinSecondsPerBar) {
  const music::Song song = Chart(120, {{500, 500, 0}, {1500, 1500, 1}, {2500, 2500, 0}, {2700, 2700, 2}, {3000, 6000, 10}, {7000, 7000, 1}},
                                 8000);
  const PracticeDensity density = PracticeDensity::Of(song, "Chips");
  ASSERT_EQ(density.columns.size(), 4u);
  EXPECT_DOUBLE_EQ(density.songSeconds, 8);
  EXPECT_DOUBLE_EQ(density.firstEventSeconds, 0.5);
  const int chips[] = {2, 1, 0, 1};
  const double spin[] = {0, 1, 2, 0};
  for (size_t c = 0; c < 4; ++c) {
    EXPECT_DOUBLE_EQ(density.columns[c].fromSeconds, 2.0 * static_cast<double>(c));
    EXPECT_EQ(density.columns[c].chips, chips[c]) << c;
    EXPECT_DOUBLE_EQ(density.columns[c].spinSeconds, spin[c]) << c;
  }
  EXPECT_EQ(density.MostChips(), 2);
  EXPECT_EQ(density.ColumnAt(3.9), 1);
  EXPECT_EQ(density.ColumnAt(99), 3);
}

// A long song keeps the view to kMaxColumns columns of whole bars, and every chip is still counted.
TEST(PracticeDensity, ALongSongGroupsBars) {
  std::vector<music::Event> chips;
  for (int s = 0; s < 600000; s += 250) chips.push_back({s, s, 0});
  const PracticeDensity density = PracticeDensity::Of(Chart(120, chips, 600000), "Chips");  // 300 bars
  EXPECT_LE(density.columns.size(), static_cast<size_t>(PracticeDensity::kMaxColumns));
  int total = 0;
  for (const auto& column : density.columns) total += column.chips;
  EXPECT_EQ(total, static_cast<int>(chips.size()));
  EXPECT_DOUBLE_EQ(density.columns.back().toSeconds, 600);
}
