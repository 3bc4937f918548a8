#include <gtest/gtest.h>

#include "music/TempoMap.h"

namespace {

TEST(TempoMapTest, SamplesPerBeatAndBpmAtASample) {
  const music::TempoMap constant(44100, {{0, 120}});
  EXPECT_DOUBLE_EQ(constant.SamplesPerBeat(0), 22050.0);
  EXPECT_DOUBLE_EQ(constant.SamplesPerBeat(0, 4), 22050.0 / 4);
  EXPECT_DOUBLE_EQ(constant.Bpm(123456), 120.0);

  // Not a whole number of samples per beat: the value stays fractional (the level truncates it itself).
  const music::TempoMap odd(44100, {{0, 112}});
  EXPECT_NEAR(odd.SamplesPerBeat(0), 23625.0, 1e-9);
  const music::TempoMap slow(44100, {{0, 62}});
  EXPECT_NEAR(slow.SamplesPerBeat(0), 42677.419354838712, 1e-6);
}

TEST(TempoMapTest, SectionsChangeTempoAtTheirStartSample) {
  const music::TempoMap map(1000, {{0, 60}, {4000, 120}, {6000, 30}});
  EXPECT_DOUBLE_EQ(map.Bpm(3999), 60.0);
  EXPECT_DOUBLE_EQ(map.Bpm(4000), 120.0);
  EXPECT_DOUBLE_EQ(map.SamplesPerBeat(5000), 500.0);
  EXPECT_DOUBLE_EQ(map.SamplesPerBeat(6000), 2000.0);
  EXPECT_DOUBLE_EQ(map.Bpm(-5), 60.0);
  // 4 beats in the first section, 4 in the second, then a quarter beat per 500 samples.
  EXPECT_DOUBLE_EQ(map.BeatAt(4000), 4.0);
  EXPECT_DOUBLE_EQ(map.BeatAt(6000), 8.0);
  EXPECT_DOUBLE_EQ(map.BeatAt(7000), 8.5);
  for (double beat : {0.0, 2.5, 4.0, 7.25, 8.0, 11.0}) EXPECT_NEAR(map.BeatAt(static_cast<int>(map.SampleAtBeat(beat))), beat, 1e-9);
}

TEST(TempoMapTest, RejectsMapsThatCannotBeRead) {
  EXPECT_THROW(music::TempoMap(44100, {}), std::invalid_argument);
  EXPECT_THROW(music::TempoMap(44100, {{10, 120}}), std::invalid_argument);
  EXPECT_THROW(music::TempoMap(44100, {{0, 120}, {0, 90}}), std::invalid_argument);
  EXPECT_THROW(music::TempoMap(44100, {{0, 0}}), std::invalid_argument);
}

}  // namespace
