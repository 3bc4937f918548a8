// The ring's motion: drag rotation by pixels, the spin step, the swipe tests and the camera.
#include <gtest/gtest.h>

#include "catcher/CatcherScene.h"

using catcher_test::CatcherScene;

class CatcherMotion : public CatcherScene {};

TEST_F(CatcherMotion, DragTurnsTheRingOneDegreePerPixelAndNotOnThePressFrame) {
  Begin();
  Pointer(true, 900);  // the press, far from any earlier position
  Frames(1);
  EXPECT_NEAR(RingYaw(), 0, 1e-4) << "the press frame only records the position";

  Pointer(true, 925);
  Frames(1);
  EXPECT_NEAR(RingYaw(), 25, 1e-3);
  Pointer(true, 900);
  Frames(1);
  EXPECT_NEAR(RingYaw(), 0, 1e-3);
  Pointer(true, 875);
  Frames(1);
  EXPECT_NEAR(RingYaw(), -25, 1e-3);

  // Lifting and pressing elsewhere starts a new drag without a jump.
  Pointer(false, 875);
  Frames(1);
  Pointer(true, 100);
  Frames(1);
  EXPECT_NEAR(RingYaw(), -25, 1e-3);
}

TEST_F(CatcherMotion, AimsKeepTheWorldOrientationWhileTheRingTurns) {
  Begin();
  Pointer(true, 500);
  Frames(1);
  Pointer(true, 533);
  Frames(1);
  for (auto& aim : catcher->aimTransforms) EXPECT_LT(engine::Quat::Angle(aim->Rotation(), engine::Quat::Identity()), 1e-3f);
}

// A spin step is whole degrees per 60 Hz step, truncated toward zero: at any frame rate the ring
// turns the same angle per second as at 60 frames per second.
TEST_F(CatcherMotion, SpinStepTruncatesTowardZeroAtEveryFrameRate) {
  catcher->spinSpeed = 12.5f;
  Begin();
  struct Case {
    float dir;
    double frame;
    float perFrame;
  };
  for (Case c : {Case{1, 1.0 / 60, 12}, Case{-1, 1.0 / 60, -12}, Case{1, 1.0 / 30, 24}, Case{-1, 1.0 / 30, -24},
                 Case{1, 1.0 / 144, 12 * 60 / 144.0f}, Case{-1, 1.0 / 240, -3}}) {
    catcher->catcherRotatableTransform->SetRotation(engine::Quat::Identity());
    catcher->spinning = true;
    catcher->spinDir = c.dir;
    dt = c.frame;
    Frames(3);
    EXPECT_NEAR(RingYaw(), 3 * c.perFrame, 1e-3) << "dir " << c.dir << " frame " << c.frame;
  }
  // No drag while spinning, and oldPosition stays.
  catcher->oldPosition = {10, 0, 0};
  const float before = RingYaw();
  catcher->spinDir = 0;
  Pointer(true, 300);
  Frames(1);
  Pointer(true, 400);
  Frames(1);
  EXPECT_NEAR(RingYaw(), before, 1e-3);
  EXPECT_EQ(catcher->oldPosition.x, 10);
}

TEST_F(CatcherMotion, SwipesAreStrictlyLongerThanTheMinimumAlongX) {
  catcher->minSwipeDistForSpin = 50;
  struct Case {
    engine::Vec2 from, to;
    bool left, right;
  };
  const Case cases[] = {
      {{500, 500}, {550, 500}, false, false},    // exactly the minimum: no swipe
      {{500, 500}, {550.5f, 500}, false, true},  // just over it, to the right
      {{500, 500}, {449.5f, 500}, true, false},  // just over it, to the left
      {{500, 500}, {450, 500}, false, false},
      {{500, 100}, {500, 1900}, false, false},   // vertical, however long
      {{500, 500}, {560, 100}, false, true},     // y is ignored
  };
  for (const Case& c : cases) {
    catcher->fingerUpPos = c.from;
    catcher->fingerDownPos = c.to;
    EXPECT_EQ(catcher->LeftSwipe(), c.left) << c.from.x << " -> " << c.to.x << "," << c.to.y;
    EXPECT_EQ(catcher->RightSwipe(), c.right) << c.from.x << " -> " << c.to.x << "," << c.to.y;
  }
}

TEST_F(CatcherMotion, CameraOnlyEverMovesAlongZTowardItsOffset) {
  Begin();
  engine::Transform& camera = *catcher->cameraTransform;
  const engine::Vec3 start = camera.Position();
  EXPECT_NEAR(catcher->cameraOffset, catcher->catcherRotatableTransform->Position().z - start.z, 1e-5);
  // Pull the catcher forward: the camera follows along z at cameraLerpSpeed x frame time.
  catcher->Object().transform().SetPosition(catcher->Object().transform().Position() + engine::Vec3{0, 0, 6});
  Frames(1);
  const float expected = start.z + 6 * catcher->cameraLerpSpeed * static_cast<float>(dt);
  EXPECT_NEAR(camera.Position().z, expected, 1e-4);
  EXPECT_EQ(camera.Position().x, start.x);
  EXPECT_EQ(camera.Position().y, start.y);
}
