/*
 * Checks the arithmetic of practising part of a song without loading a level: the speed is snapped
 * to a permitted step, the section is fitted into the song or refused, and the resulting section
 * converts between real and song time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/level/PracticeSection.h"

TEST(PracticeSection, SpeedsClampToFivePercentStepsFromHalfToFull) {
  // Values go to the nearest step, so 72.4 gives 70 and 72.6 gives 75; NaN falls back to full
  // speed.
  const struct {
    double asked;
    int taken;
  } cases[] = {{100, 100}, {70, 70},  {72.4, 70}, {72.6, 75}, {52.4, 50},  {97.5, 100},
               {47, 50},   {0, 50},   {-30, 50},  {101, 100}, {250, 100},
               {std::numeric_limits<double>::quiet_NaN(), 100}, {std::numeric_limits<double>::infinity(), 100}};
  for (const auto& c : cases) EXPECT_EQ(PracticeSection::ClampSpeedPercent(c.asked), c.taken) << c.asked;
}

TEST(PracticeSection, SectionsAreClampedIntoTheSongOrRefused) {
  std::string why;
  // The arguments are start, end, speed in percent and song length, so -5 to 500 becomes 0 to 95.
  auto section = PracticeSection::Make(-5, 500, 70, 95, &why);
  ASSERT_TRUE(section);
  EXPECT_EQ(section->fromSeconds, 0);
  EXPECT_EQ(section->toSeconds, 95);
  EXPECT_FALSE(PracticeSection::Make(30, 31, 70, 95, &why));
  EXPECT_NE(why.find("shorter than 2 s"), std::string::npos) << why;
  EXPECT_FALSE(PracticeSection::Make(94, 200, 70, 95, &why));  // clamped to 94..95: too short
  EXPECT_FALSE(PracticeSection::Make(std::nan(""), 20, 70, 95, &why));
  EXPECT_FALSE(PracticeSection::Make(40, 20, 70, 95, &why));
}

// Song time runs at speed x real time from the section's start; a loop takes span / speed.
TEST(PracticeSection, ClockMapsSongTimeAndRealTimeAtTheSpeed) {
  const PracticeSection section = *PracticeSection::Make(20, 40, 70, 95);
  EXPECT_DOUBLE_EQ(section.Speed(), 0.7);
  EXPECT_DOUBLE_EQ(section.RealSpan(), 20 / 0.7);
  // One loop lasts 20 / 0.7, about 28.57 s, so 28.5 is still inside the first.
  for (double real : {0.0, 1.0, 10.0, 28.5}) {
    EXPECT_DOUBLE_EQ(section.SongSecondsAt(real), 20 + 0.7 * real);
    EXPECT_NEAR(section.RealSecondsAt(section.SongSecondsAt(real)), real, 1e-12);
  }
  EXPECT_DOUBLE_EQ(section.Looped(30), 30);
  EXPECT_DOUBLE_EQ(section.Looped(45), 25);
  // The end belongs to the next loop: 40 wraps to 20, as 45 wraps to 25.
  EXPECT_DOUBLE_EQ(section.Looped(40), 20);
}
