// The autoplay driver on a small road: it must catch every chip in its colour through the drag
// alone, take every spin zone with a swipe, and miss or continue only when asked.
#include <gtest/gtest.h>

#include "catcher/CatcherScene.h"
#include "catcher/ExpectedScore.h"
#include "game/autoplay/AutoplayDriver.h"

using catcher_test::CatcherScene;
using catcher_test::ExpectedScore;
using catcher_test::Met;

class AutoplayOnAShortRoad : public CatcherScene {
 protected:
  // Chips of both colours close together, a zone of each direction, a road line on its own.
  void LayRoad() {
    const PartColor R = PartColor::red, B = PartColor::blue;
    const std::pair<PartColor, float> before[] = {{B, 8}, {R, 10}, {B, 11.5f}, {B, 13}, {R, 14.5f}, {R, 18}};
    for (auto [c, z] : before) AddChip(c, z);
    AddSpinZone(SpinDirection::right, 22, 30);
    AddChip(B, 56);
    AddChip(R, 58);
    AddSpinZone(SpinDirection::left, 62, 32);
    AddChip(R, 98);
    AddRoadLine(100);
    AddChip(B, 101.5f);
    chipCount = static_cast<int>(koreo->chips.size());
  }

  void Play(AutoplayDriver& driver, int frames) {
    for (int i = 0; i < frames && !koreo->allObjectsOnRoad.empty(); ++i) {
      driver.BeforeFrame();
      // The level driver is not running here: the tap it would see starts or resumes the road,
      // which moves in the same frame.
      if (!koreo->playing && !koreo->death && world.input().PointerDown()) koreo->playing = koreo->firstStart = true;
      if (koreo->playing)
        RoadFrames(1);
      else
        Frames(1);
    }
  }

  int chipCount = 0;
};

TEST_F(AutoplayOnAShortRoad, CatchesEveryChipAndTakesEveryZone) {
  LayRoad();
  Begin();
  AutoplayOptions options;
  options.plainEvery = 3;
  AutoplayDriver driver(world, options);
  Play(driver, 3000);

  EXPECT_FALSE(koreo->death);
  EXPECT_TRUE(koreo->allObjectsOnRoad.empty());
  EXPECT_EQ(driver.TotalChips(), chipCount);
  EXPECT_EQ(driver.ChipsMet(), chipCount);
  EXPECT_EQ(driver.SpinsStarted(), 2);
  EXPECT_EQ(driver.Taps(), 1);
  std::vector<Met> run;
  auto chip = [&](int index) { run.push_back((index + 1) % 3 == 0 ? Met::Plain : Met::Perfect); };
  for (int i = 0; i < 6; ++i) chip(i);
  run.insert(run.end(), {Met::SpinStart, Met::RoadLine});
  chip(6), chip(7);
  run.insert(run.end(), {Met::SpinStart, Met::RoadLine});
  chip(8);
  run.push_back(Met::RoadLine);
  chip(9);
  EXPECT_EQ(koreo->scores, ExpectedScore(run));
  EXPECT_EQ(koreo->currentMoney, 6);
}

TEST_F(AutoplayOnAShortRoad, MissesTheChipItIsToldToAndPlaysOnAfterAContinue) {
  LayRoad();
  Begin();
  AutoplayOptions options;
  options.missAt = 3;
  options.pressContinue = true;
  options.continueDelayFrames = 10;
  int continues = 0;
  options.continueOverride = [&] {
    ++continues;
    koreo->death = false;  // what the continue does to the run, without the level's music
    hud->CancelInvoke("WinScreen");
  };
  AutoplayDriver driver(world, options);
  Play(driver, 4000);

  EXPECT_EQ(continues, 1);
  EXPECT_EQ(driver.ContinuesPressed(), 1);
  EXPECT_EQ(driver.Taps(), 2) << "the start, and the tap that resumes";
  EXPECT_FALSE(koreo->death);
  EXPECT_EQ(driver.ChipsMet(), chipCount);
  std::vector<Met> run = {Met::Perfect, Met::Perfect, Met::Perfect, Met::Miss, Met::Perfect, Met::Perfect,
                          Met::SpinStart, Met::RoadLine, Met::Perfect, Met::Perfect, Met::SpinStart, Met::RoadLine,
                          Met::Perfect, Met::RoadLine, Met::Perfect};
  EXPECT_EQ(koreo->scores, ExpectedScore(run));
}

TEST(ExpectedScoreRule, MatchesTheStreakRuleOfTheGame) {
  // Perfect catches in a row: 1, 3, 5, 8, 11, 15, 19; then a plain one adds 1.
  std::vector<Met> run;
  const int totals[] = {1, 3, 5, 8, 11, 15, 19};
  for (int total : totals) {
    run.push_back(Met::Perfect);
    EXPECT_EQ(ExpectedScore(run), total);
  }
  run.push_back(Met::Plain);
  EXPECT_EQ(ExpectedScore(run), 20);
  // An odd run keeps its parity: the next perfect catch raises the bonus to 1 at once.
  run.push_back(Met::Perfect);
  EXPECT_EQ(ExpectedScore(run), 22);
}
