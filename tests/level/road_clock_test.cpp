// The road's clock: one frame's travel handed out up to each physics step, frame time before the
// music, the heard music while it plays, and the relation a continue leaves.
#include <gtest/gtest.h>

#include "game/level/RoadClock.h"

TEST(RoadClock, AFramesTravelIsHandedOutUpToEachStepAndTheRestAfter) {
  RoadClock clock;
  clock.BeginFrame(1, 1.0 / 3, std::nullopt);  // a long frame before the music: frame time
  double total = 0, largest = 0;
  for (int step = 1; step <= 16; ++step) {
    const double piece = clock.TakeUntil(step * 0.02);
    largest = std::max(largest, piece);
    total += piece;
  }
  total += clock.TakeRest();
  EXPECT_NEAR(total, 1.0 / 3, 1e-12);
  EXPECT_NEAR(largest, 0.02, 1e-12) << "no piece longer than one step";
  EXPECT_EQ(clock.TakeRest(), 0) << "nothing is handed out twice";
  clock.BeginFrame(1, 1.0, std::nullopt);
  EXPECT_EQ(clock.TakeRest(), 0) << "a frame is planned once";
  EXPECT_NEAR(clock.RoadSeconds(), 1.0 / 3, 1e-12);
}

TEST(RoadClock, FollowsTheHeardSongWithTheOffsetItWasGiven) {
  RoadClock clock;
  for (int f = 0; f < 120; ++f) {  // two seconds of road before the music
    clock.BeginFrame(f, 1.0 / 60, std::nullopt);
    clock.TakeRest();
  }
  clock.Follow(2.0, false);
  // The sound is heard 30 ms later than the road expected: the road eases onto it.
  double heard = -0.03;
  for (int f = 120; f < 180; ++f) {
    heard += 1.0 / 60;
    clock.BeginFrame(f, 1.0 / 60, heard > 0 ? std::optional<double>(heard) : std::nullopt);
    clock.TakeRest();
  }
  EXPECT_NEAR(*clock.RoadSongSeconds(), heard, 0.002);

  // A continue takes the road back; holding until heard, the road stands until the sound comes.
  clock.StopFollowing();
  clock.Shift(-1.5);
  const double standing = clock.RoadSeconds();
  clock.Follow(standing - 1.0, true);
  clock.BeginFrame(200, 1.0 / 60, std::nullopt);
  EXPECT_EQ(clock.TakeRest(), 0);
  clock.BeginFrame(201, 1.0 / 60, 1.0 + 1.0 / 60);
  clock.TakeRest();
  EXPECT_NEAR(*clock.RoadSongSeconds(), 1.0 + 1.0 / 60, 0.002);
}
