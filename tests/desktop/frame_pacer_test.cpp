/*
 * Feeds FramePacer made-up clock readings in seconds and checks the wait it returns, so no test
 * sleeps. A pacer keeps its schedule between calls, so the calls in a test build on one another.
 */
#include <gtest/gtest.h>

#include "platform/desktop/FramePacer.h"

namespace {

TEST(FramePacer, SpacesFrameStartsOnePeriodApart) {
  desktop::FramePacer pacer(0.016);
  EXPECT_DOUBLE_EQ(pacer.WaitAfterFrame(1.000), 0) << "the first frame sets the schedule";
  EXPECT_NEAR(pacer.WaitAfterFrame(1.004), 0.012, 1e-12) << "a 4 ms frame waits out the rest";
  EXPECT_NEAR(pacer.WaitAfterFrame(1.016 + 0.001), 0.015, 1e-12) << "the frame that started at 1.016 waits for 1.032";
}

TEST(FramePacer, ALateFrameMovesTheScheduleInsteadOfCatchingUp) {
  desktop::FramePacer pacer(0.016);
  pacer.WaitAfterFrame(0);
  // The start planned for 0.016 is more than a period past, so the schedule restarts from 0.100
  // and the next start falls at 0.116.
  EXPECT_DOUBLE_EQ(pacer.WaitAfterFrame(0.100), 0) << "a 100 ms stall (a scene load)";
  EXPECT_NEAR(pacer.WaitAfterFrame(0.101), 0.015, 1e-12) << "frames after it are paced normally";
}

TEST(FramePacer, ASlightlyLateFrameIsMadeUpByTheNext) {
  desktop::FramePacer pacer(0.016);
  pacer.WaitAfterFrame(0);  // next start 0.016
  EXPECT_DOUBLE_EQ(pacer.WaitAfterFrame(0.020), 0) << "4 ms late";
  EXPECT_NEAR(pacer.WaitAfterFrame(0.025), 0.007, 1e-12) << "the beat stays at 0.032";
}

TEST(FramePacer, ANonPositivePeriodNeverWaits) {
  desktop::FramePacer pacer(0);
  pacer.WaitAfterFrame(0);
  EXPECT_DOUBLE_EQ(pacer.WaitAfterFrame(0.001), 0);
}

}  // namespace
