// The judgement of chips by the parts: caught, wrong, already judged, the developer switches, the
// perfect band, the spin a chip ends, and the part's flash and easing.
#include <gtest/gtest.h>

#include "catcher/CaseLabel.h"
#include "catcher/CatcherScene.h"
#include "engine/render/ParticleSystem.h"
#include "game/progress/StoredKeys.h"
#include "game/progress/StoredValue.h"

using catcher_test::CatcherScene;
using catcher_test::kSpeed;
namespace Keys = Orvane::Velmora::StoredKeys;

class CatcherCatch : public CatcherScene {
 protected:
  void TurnRing(float degrees) {
    catcher->catcherRotatableTransform->SetRotation(engine::Quat::AngleAxis(degrees, engine::Vec3::Up()));
  }
  // Runs the road until the chip has been judged and its object destroyed, or a second passes.
  void RunUntilJudged(const catcher_test::ChipFate& fate) {
    // The cap of 60 frames lets a chip that is never judged show up as failed expectations in the
    // test instead of an endless loop.
    for (int i = 0; i < 60 && !fate.destroyed; ++i) RoadFrames(1);
  }
  void SetSwitch(std::string_view key, int value) { Orvane::Velmora::StoredValue::WriteInt(key, value); }
};

// The score runs 1, 3, 4: the first perfect adds 1, the second adds 2 because the streak has
// grown, and the plain catch adds 1.
TEST_F(CatcherCatch, MatchingChipsAreCaughtPerfectInTheMiddleAndPlainOffIt) {
  catcher_test::ChipFate first, second, third;
  AddChip(PartColor::red, 5, &first);
  AddChip(PartColor::red, 8, &second);
  AddChip(PartColor::blue, 11, &third);
  Begin();
  RunUntilJudged(first);
  EXPECT_TRUE(first.catched);
  EXPECT_EQ(koreo->scores, 1);
  EXPECT_TRUE(koreo->getStrick) << "a perfect catch";
  EXPECT_FALSE(first.colliderOn) << "the caught chip's collider is off";
  EXPECT_EQ(Part(0).middle->CurrentStateName(), "Middle_Point");
  EXPECT_TRUE(catcher->middlePS->IsPlaying());
  EXPECT_EQ(Part(0).Object().RequireComponent<engine::Animator>().CurrentStateName(), "Touch_Section");
  EXPECT_EQ(koreo->allObjectsOnRoad.size(), 2u);
  EXPECT_EQ(koreo->chips.size(), 2u);

  RunUntilJudged(second);
  EXPECT_EQ(koreo->scores, 3) << "second perfect in a row: 1 + 1";
  EXPECT_TRUE(Part(1).currentColor) << "the next chip is blue";

  // The eight parts alternate red and blue every 45 degrees, so 45 puts a blue one in front
  // whichever way the ring turns; the further 10 keep the contact from being perfect.
  TurnRing(45 + 10);  // a blue part in front, off its middle
  RunUntilJudged(third);
  EXPECT_TRUE(third.catched);
  EXPECT_EQ(koreo->scores, 4) << "a plain catch adds 1 and resets the streak";
  EXPECT_EQ(koreo->strick, 0);
  EXPECT_FALSE(koreo->death);
  EXPECT_EQ(koreo->allObjectsOnRoad.size(), 0u);
  EXPECT_EQ(road->ChildCount(), 0) << "caught road objects are destroyed";
}

TEST_F(CatcherCatch, WrongColourEndsTheRun) {
  catcher_test::ChipFate blue;
  AddChip(PartColor::blue, 5, &blue);
  AddChip(PartColor::red, 9);
  Begin();
  // Both fields get values the wrong chip must change, so the false and the 0 checked below can't
  // be left over from the start.
  koreo->playing = true;
  koreo->strick = 3;
  RunUntilJudged(blue);
  // catched marks a chip as judged, here by a part of the wrong colour, not as won.
  EXPECT_TRUE(blue.catched);
  EXPECT_FALSE(koreo->playing);
  EXPECT_TRUE(koreo->death);
  EXPECT_EQ(koreo->scores, 0);
  EXPECT_EQ(koreo->strick, 0) << "the end of a run resets the streak";
  EXPECT_TRUE(secondChancePanel->ActiveSelf()) << "the second chance is offered";
  EXPECT_TRUE(hud->IsInvoking("WinScreen"));
  EXPECT_TRUE(blue.colliderOn) << "a wrong chip's collider stays on";
  EXPECT_EQ(koreo->chips.size(), 1u);
  EXPECT_EQ(koreo->allObjectsOnRoad.size(), 1u);
}

TEST_F(CatcherCatch, AJudgedChipIsIgnored) {
  engine::GameObject& chip = AddChip(PartColor::blue, 5);
  // A blue chip on the red front part would end the run, so the flag alone keeps death false. The
  // chip also stays in the queue, since no part judged it.
  chip.RequireComponent<Chip>().catched = true;
  Begin();
  RoadFrames(40);  // through the front part
  EXPECT_FALSE(koreo->death);
  EXPECT_EQ(koreo->scores, 0);
  EXPECT_EQ(koreo->chips.size(), 1u);
}

// The perfect band's edge, worked from the rule: a catch on the road's line (x = 0) is perfect
// when the hit part's centre lies within a fifth of its right axis's |x| of that line. The ring
// turned by t puts the front part's centre 1.4 (the ring's radius) * sin t off the line and its
// right axis at |x| = cos t, so the edge is tan t = 1 / (5 * 1.4) = 1/7: t = 8.1301 degrees.
constexpr float kBandEdgeDegrees = 8.1301f;

struct BandCase {
  const char* label;
  PartColor chip;
  float ringYaw;  // red parts face the road at 0, blue ones at 45
  bool perfect;
};

std::string Describe(const BandCase& c) { return c.label; }
void PrintTo(const BandCase& c, std::ostream* os) { *os << catcher_test::CaseLabel(Describe(c)); }

class CatcherBand : public CatcherCatch, public ::testing::WithParamInterface<BandCase> {};

TEST_P(CatcherBand, ACatchIsPerfectOnlyWithinTheBand) {
  const BandCase& c = GetParam();
  catcher_test::ChipFate fate;
  AddChip(c.chip, 5, &fate);
  Begin();
  TurnRing(c.ringYaw);
  koreo->strick = 2;
  RunUntilJudged(fate);
  ASSERT_TRUE(fate.destroyed);
  EXPECT_TRUE(fate.catched);
  EXPECT_FALSE(koreo->death) << "met by a part of its own colour";
  EXPECT_EQ(koreo->scores, c.perfect ? 3 : 1) << "1 point, plus the streak of 2 when perfect";
  EXPECT_EQ(koreo->strick, c.perfect ? 2 : 0) << "a plain catch ends the streak";
  int marked = 0;
  for (int i = 0; i < 8; ++i) marked += Part(i).middle->CurrentStateName() == "Middle_Point";
  EXPECT_EQ(marked, c.perfect ? 1 : 0) << "the part that caught it marks a perfect catch";
}

INSTANTIATE_TEST_SUITE_P(
    Edges, CatcherBand,
    ::testing::Values(BandCase{"red in the middle", PartColor::red, 0, true},
                      BandCase{"red just inside the band", PartColor::red, kBandEdgeDegrees - 0.05f, true},
                      BandCase{"red just outside the band", PartColor::red, kBandEdgeDegrees + 0.05f, false},
                      BandCase{"red just inside the other edge", PartColor::red, -(kBandEdgeDegrees - 0.05f), true},
                      BandCase{"red just outside the other edge", PartColor::red, -(kBandEdgeDegrees + 0.05f), false},
                      BandCase{"red well inside the band", PartColor::red, kBandEdgeDegrees - 0.2f, true},
                      BandCase{"red well outside the band", PartColor::red, kBandEdgeDegrees + 0.2f, false},
                      BandCase{"red well inside the other edge", PartColor::red, -(kBandEdgeDegrees - 0.2f), true},
                      BandCase{"red well outside the other edge", PartColor::red, -(kBandEdgeDegrees + 0.2f), false},
                      BandCase{"red far off the middle", PartColor::red, 11, false},
                      BandCase{"blue in the middle", PartColor::blue, 45, true},
                      BandCase{"blue just inside the band", PartColor::blue, 45 + kBandEdgeDegrees - 0.05f, true},
                      BandCase{"blue just outside the band", PartColor::blue, 45 + kBandEdgeDegrees + 0.05f, false},
                      BandCase{"blue just inside the other edge", PartColor::blue, 45 - kBandEdgeDegrees + 0.05f, true},
                      BandCase{"blue just outside the other edge", PartColor::blue, 45 - kBandEdgeDegrees - 0.05f,
                               false}));

// A chip whose forward axis points away from the ring (upward): the judging ray meets nothing.
TEST_F(CatcherCatch, ACatchWhoseRayHitsNothingScoresNothing) {
  catcher_test::ChipFate fate;
  engine::GameObject& chip = AddChip(PartColor::red, 5, &fate);
  chip.transform().SetLocalRotation(engine::Quat::Euler(-90, 0, 0));
  Begin();
  koreo->strick = 2;
  koreo->getStrick = true;
  RunUntilJudged(fate);
  ASSERT_TRUE(fate.destroyed);
  EXPECT_TRUE(fate.catched) << "the chip is still caught";
  EXPECT_FALSE(fate.colliderOn);
  EXPECT_FALSE(koreo->death);
  EXPECT_TRUE(koreo->chips.empty());
  EXPECT_EQ(koreo->scores, 0) << "no points";
  EXPECT_EQ(koreo->strick, 2) << "no streak change";
  EXPECT_TRUE(koreo->getStrick);
  for (int i = 0; i < 8; ++i) EXPECT_NE(Part(i).middle->CurrentStateName(), "Middle_Point") << "no perfect effect";
  EXPECT_FALSE(catcher->middlePS->IsPlaying());
}

// "Immortal" acts on any value but 0; "AlPerf" only on exactly 1.
struct SwitchCase {
  int immortal, alwaysPerfect;
  // What a blue chip on a red part, 10 degrees off its middle, must give; caught false means the
  // run ends.
  bool caught, perfect;
};

std::string Describe(const SwitchCase& c) {
  return "Immortal " + std::to_string(c.immortal) + " AlPerf " + std::to_string(c.alwaysPerfect);
}
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << catcher_test::CaseLabel(Describe(c)); }

class CatcherSwitches : public CatcherCatch, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(CatcherSwitches, DeveloperSwitchesReadAtEveryContact) {
  const SwitchCase& c = GetParam();
  SetSwitch(Keys::Immortal, c.immortal);
  SetSwitch(Keys::AlPerf, c.alwaysPerfect);
  catcher_test::ChipFate chip;
  AddChip(PartColor::blue, 5, &chip);  // meets a red part, off its middle
  Begin();
  TurnRing(10);
  RunUntilJudged(chip);
  EXPECT_EQ(koreo->death, !c.caught);
  EXPECT_EQ(koreo->scores, c.caught ? 1 : 0);
  EXPECT_EQ(koreo->getStrick, c.perfect);
}

INSTANTIATE_TEST_SUITE_P(Values, CatcherSwitches,
                         ::testing::Values(SwitchCase{0, 0, false, false}, SwitchCase{1, 0, true, false},
                                           SwitchCase{2, 0, true, false}, SwitchCase{1, 1, true, true},
                                           SwitchCase{1, 2, true, false}, SwitchCase{-1, 1, true, true}));

struct SpinEndCase {
  PartColor chip;
  // The yaw at which a part of the chip's colour stands in front: 0 for red Part(0), 45 for a blue
  // neighbour.
  float ringAfter;
};

std::string Describe(const SpinEndCase& c) { return c.chip == PartColor::red ? "red chip" : "blue chip"; }
void PrintTo(const SpinEndCase& c, std::ostream* os) { *os << catcher_test::CaseLabel(Describe(c)); }

class CatcherSpinEnd : public CatcherCatch, public ::testing::WithParamInterface<SpinEndCase> {};

TEST_P(CatcherSpinEnd, AChipEndsASpinTurnsTheRingToItsColourAndCountsAsPerfect) {
  const SpinEndCase& c = GetParam();
  catcher_test::ChipFate chip;
  AddChip(c.chip, 6, &chip);
  AddChip(PartColor::red, 30);
  Begin();
  // The spin is assembled by hand instead of by a swipe in a zone, so that the chip has aims,
  // effect and flag to put back.
  catcher->spinPartsColor = {0.3f, 1, 0.5f, 1};
  catcher->SwitchAimState(false);
  catcher->SwitchPartsColor(false);
  catcher->spinning = true;
  catcher->spinDir = 1;
  catcher->rightSpinPS->Object().SetActive(true);
  // Dragging turns the ring by the distance from oldPosition, so a stale value there would make it
  // jump when the spin ends; 321 shows up in the check below.
  world.input().SetPointer(true, {321, 400});
  RunUntilJudged(chip);

  EXPECT_FALSE(catcher->spinning);
  EXPECT_NEAR(RingYaw(), c.ringAfter, 1e-3);
  EXPECT_EQ(koreo->scores, 1);
  EXPECT_TRUE(koreo->getStrick) << "perfect, whatever part it met";
  EXPECT_FALSE(koreo->death);
  EXPECT_EQ(catcher->oldPosition.x, 321) << "the drag resumes from where the finger is";
  EXPECT_FALSE(catcher->rightSpinPS->Object().ActiveSelf());
  EXPECT_TRUE(catcher->endSpinPS->IsPlaying());
  for (auto& aim : catcher->aimTransforms) EXPECT_TRUE(aim->Object().ActiveSelf());
  EXPECT_EQ(catcher->cameraTransform->Object().RequireComponent<engine::Animator>().CurrentStateName(),
            "CameraShake");
}

INSTANTIATE_TEST_SUITE_P(Colours, CatcherSpinEnd,
                         ::testing::Values(SpinEndCase{PartColor::red, 0}, SpinEndCase{PartColor::blue, 45}));

TEST_F(CatcherCatch, CaughtPartFlashesAndEasesBackOnEverySixthFrame) {
  dt = 0.02;  // one physics step per frame: the contact's frame is known
  Begin();
  CatcherPart& part = Part(0);
  part.startColor = {0.5f, 0.2f, 0.1f, 1.0f};
  // Due to touch in the next step, on a frame that is not a multiple of 6.
  while (world.time().frameCount % 6 != 1) Frames(1);
  AddChip(PartColor::red, catcher_test::kOverDistance + 0.25f);
  Frames(1);
  // The frame count below starts at the contact, so the test stops here if the chip was not judged
  // in exactly this frame.
  ASSERT_TRUE(koreo->chips.empty());
  // The flash is startColor times 1.4 in each channel: 0.5 gives 0.7, 0.2 gives 0.28, 0.1 gives
  // 0.14. Alpha goes to 1.4 and is not clamped to 1.
  engine::Color c = PartColorNow(0);
  EXPECT_NEAR(c.r, 0.7f, 1e-6);
  EXPECT_NEAR(c.g, 0.28f, 1e-6);
  EXPECT_NEAR(c.b, 0.14f, 1e-6);
  EXPECT_NEAR(c.a, 1.4f, 1e-6);
  // Frames 2..5 leave it; frame 6 moves it 8 x frame time of the way back.
  const float t = 8.0f * 0.02f;
  for (int frame = 2; frame <= 6; ++frame) {
    Frames(1);
    const engine::Color now = PartColorNow(0);
    if (frame < 6) {
      EXPECT_EQ(now, c) << "frame " << frame;
    } else {
      // With t = 0.16, red goes from 0.7 to 0.668 and alpha from 1.4 to 1.336.
      EXPECT_NEAR(now.r, 0.7f + (0.5f - 0.7f) * t, 1e-6);
      EXPECT_NEAR(now.a, 1.4f + (1.0f - 1.4f) * t, 1e-6);
    }
  }
  // No easing while the ring spins.
  catcher->spinning = true;
  const engine::Color held = PartColorNow(0);
  // Twelve frames include two multiples of 6, and the colour is still short of startColor, so an
  // easing step would be seen.
  Frames(12);
  EXPECT_EQ(PartColorNow(0), held);
}
