// The catcher's own volume: swipes in spin zones, road lines, and a zone left without a spin.
#include <gtest/gtest.h>

#include "catcher/CatcherScene.h"
#include "engine/render/ParticleSystem.h"
#include "game/progress/StoredKeys.h"
#include "game/progress/StoredValue.h"

using catcher_test::CatcherScene;
namespace Keys = Orvane::Velmora::StoredKeys;

class CatcherSpin : public CatcherScene {
 protected:
  // A zone whose body reaches the catcher's volume after a few frames; 3 s long at speed 10.
  engine::GameObject& Zone(SpinDirection direction) {
    zone = &AddSpinZone(direction, 2.5f, 30);
    zoneRef = *zone;
    return *zone;
  }
  bool ZoneListed() const {
    return std::find(koreo->allObjectsOnRoad.begin(), koreo->allObjectsOnRoad.end(), zoneRef) !=
           koreo->allObjectsOnRoad.end();
  }
  // Holds the finger still until the zone's body is inside, then moves it `dx` over four frames.
  void SwipeInZone(float dx) {
    Pointer(true, 500);
    RoadFrames(30);  // well inside the zone, the recording started at the first step inside
    // The finger moves in four steps of a quarter of dx: with dx 120 it reaches 530, 560, 590 and
    // 620, so only the last is more than 100 from the start.
    for (int i = 1; i <= 4; ++i) {
      Pointer(true, 500 + dx * static_cast<float>(i) / 4);
      RoadFrames(1);
    }
  }

  engine::GameObject* zone = nullptr;
  // zone dangles once the world destroys the object, while zoneRef then reads empty; checks that
  // the zone is gone must use zoneRef.
  engine::Ref<engine::GameObject> zoneRef;
};

TEST_F(CatcherSpin, ASwipeInTheZonesDirectionStartsTheSpin) {
  catcher->minSwipeDistForSpin = 100;
  Zone(SpinDirection::right);
  // This chip lies beyond the zone, so it is still on the road when the zone has gone and gives
  // the aims a colour to come back to.
  AddChip(PartColor::red, 60);
  Begin();
  SwipeInZone(120);
  ASSERT_TRUE(catcher->spinning);
  EXPECT_EQ(catcher->spinDir, 1);
  EXPECT_EQ(koreo->scores, 10);
  EXPECT_TRUE(catcher->rightSpinPS->Object().ActiveSelf());
  EXPECT_TRUE(catcher->rightSpinPS->IsPlaying());
  EXPECT_FALSE(catcher->leftSpinPS->Object().ActiveSelf());
  for (auto& aim : catcher->aimTransforms) EXPECT_FALSE(aim->Object().ActiveSelf());
  EXPECT_EQ(PartColorNow(0), catcher->right_spinPartsColor);
  EXPECT_EQ(catcher->catcherMiddle->color, catcher->right_spinPartsColor);
  EXPECT_TRUE(catcher->leftTurbine->IsPlaying()) << "the stage shows the spaceship";
  EXPECT_TRUE(catcher->rightTurbine->IsPlaying());

  // The ring spins on until the zone's road line ends it; the zone then leaves without harm.
  const float before = RingYaw();
  RoadFrames(1);
  // The yaw may wrap, so the difference is brought into 0 to 360 first: from 174 to -174 is -348,
  // plus 360 gives the expected 12.
  EXPECT_NEAR(std::fmod(RingYaw() - before + 360.0f, 360.0f), 12, 1e-2);
  // Gold is a stored total that may not start at 0, so the payment is measured as a difference;
  // currentMoney must simply read 2.
  const int gold = Orvane::Velmora::Settings::GetGold();
  for (int i = 0; i < 200 && catcher->spinning; ++i) RoadFrames(1);
  EXPECT_FALSE(catcher->spinning);
  EXPECT_TRUE(catcher->endSpinPS->IsPlaying());
  EXPECT_FALSE(catcher->rightSpinPS->Object().ActiveSelf());
  for (auto& aim : catcher->aimTransforms) EXPECT_TRUE(aim->Object().ActiveSelf());
  EXPECT_EQ(koreo->scores, 20) << "10 for the spin, 10 for the road line";
  EXPECT_EQ(Orvane::Velmora::Settings::GetGold(), gold + 2);
  EXPECT_EQ(koreo->currentMoney, 2);
  EXPECT_TRUE(Part(0).currentColor) << "the next chip (red) is shown again";
  // Time for the rest of the zone to pass. A zone that has had its spin may leave the catcher
  // without ending the run.
  RoadFrames(20);
  EXPECT_FALSE(koreo->death);
  EXPECT_FALSE(zoneRef) << "the destroy volume took the zone off the road";
  EXPECT_EQ(koreo->allObjectsOnRoad.size(), 1u) << "only the chip is left";
}

TEST_F(CatcherSpin, ASwipeTheOtherWayDoesNothingAndLeavingTheZoneEndsTheRun) {
  catcher->minSwipeDistForSpin = 100;
  Zone(SpinDirection::right);
  Begin();
  koreo->playing = true;
  // 400 pixels are well past the minimum of 100 but to the left in a right-hand zone, so detection
  // stays on until the zone is left.
  SwipeInZone(-400);
  EXPECT_FALSE(catcher->spinning);
  EXPECT_TRUE(catcher->detecting);
  for (int i = 0; i < 400 && !koreo->death; ++i) RoadFrames(1);
  EXPECT_TRUE(koreo->death);
  EXPECT_FALSE(koreo->playing);
  EXPECT_TRUE(koreo->hasSpin);
  EXPECT_FALSE(catcher->detecting);
  EXPECT_FALSE(ZoneListed());
  EXPECT_TRUE(secondChancePanel->ActiveSelf());
  EXPECT_TRUE(hud->IsInvoking("WinScreen"));
  EXPECT_EQ(koreo->scores, 0);
  Frames(1);
  EXPECT_FALSE(zoneRef) << "the missed zone is destroyed";
}

TEST_F(CatcherSpin, ASwipeBeforeTheZoneDoesNotCount) {
  catcher->minSwipeDistForSpin = 100;
  Zone(SpinDirection::right);
  Begin();
  // The whole swipe happens while the body is still ahead; then the finger rests inside.
  Pointer(true, 100);
  Frames(1);
  // 600 pixels in one frame would be a clear swipe if the recording had already begun; the 700
  // checked below shows that it began afterwards.
  Pointer(true, 700);
  Frames(1);
  RoadFrames(40);
  EXPECT_FALSE(catcher->spinning);
  EXPECT_EQ(catcher->fingerUpPos.x, 700) << "the recording starts inside, where the finger is";
}

TEST_F(CatcherSpin, ImmortalSpinsAtTheFirstStepWithoutATouch) {
  // Any value but 0 counts. No pointer is set in this test, so the switch alone starts the spin,
  // and the direction, colour and effect must come from the left-hand zone.
  Orvane::Velmora::StoredValue::WriteInt(Keys::Immortal, 3);
  Zone(SpinDirection::left);
  Begin();
  for (int i = 0; i < 60 && !catcher->spinning; ++i) RoadFrames(1);
  ASSERT_TRUE(catcher->spinning);
  EXPECT_EQ(catcher->spinDir, -1);
  EXPECT_EQ(catcher->catcherMiddle->color, catcher->left_spinPartsColor);
  EXPECT_TRUE(catcher->leftSpinPS->Object().ActiveSelf());
}

TEST_F(CatcherSpin, ARoadLineWithoutASpinPaysTwoGoldAndTenPoints) {
  engine::Ref<engine::GameObject> line = AddRoadLine(4);
  Begin();
  const int gold = Orvane::Velmora::Settings::GetGold();
  for (int i = 0; i < 60 && koreo->scores == 0; ++i) RoadFrames(1);
  EXPECT_EQ(koreo->scores, 10);
  EXPECT_EQ(Orvane::Velmora::Settings::GetGold(), gold + 2);
  EXPECT_EQ(koreo->currentMoney, 2);
  EXPECT_TRUE(koreo->allObjectsOnRoad.empty());
  EXPECT_TRUE(catcher->roadLineEffectAnimator->Object().ActiveSelf());
  EXPECT_EQ(catcher->roadLineEffectAnimator->CurrentStateName(), "RoadLine_Catch_effect");
  // The play count is used because IsPlaying would also be false for an effect that had played and
  // finished.
  EXPECT_EQ(catcher->endSpinPS->PlayCount(), 0u) << "no spin, no spin-end effect";
  EXPECT_EQ(catcher->cameraTransform->Object().RequireComponent<engine::Animator>().CurrentStateName(),
            "CameraShake");
  Frames(1);
  EXPECT_FALSE(line) << "the road line is destroyed";
}

TEST_F(CatcherSpin, WithoutASpaceshipTheSpinStartsAllTheSame) {
  // Must be set before Begin(), after which the catcher already lacks its spaceShip. Immortal then
  // replaces the swipe, and the 10 points show that the start ran to its scoring.
  stage.withSpaceship = false;
  Orvane::Velmora::StoredValue::WriteInt(Keys::Immortal, 1);
  Zone(SpinDirection::right);
  Begin();
  EXPECT_FALSE(catcher->spaceShip);
  EXPECT_FALSE(world.Find("Spaceship")) << "hidden on stages without it";
  for (int i = 0; i < 60 && !catcher->spinning; ++i) RoadFrames(1);
  EXPECT_TRUE(catcher->spinning);
  EXPECT_EQ(koreo->scores, 10);
}
