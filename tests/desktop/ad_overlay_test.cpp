/*
 * Drives the ad overlay by hand and checks what its closed callback is told: true when the time
 * ran out, false when the video ended early. Closes keeps the answers in order, so a test sees
 * both their values and how often they came. Time passes only through Tick.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/gl/AdOverlay.h"

namespace {

const engine::Vec2 kScreen{540, 960};

struct Closes {
  std::vector<bool> calls;
  sdk::AdPresenter::ClosedCallback Callback() {
    // Captures this, so the Closes must stay alive and in place for as long as the callback may be
    // called.
    return [this](bool watched) { calls.push_back(watched); };
  }
};

TEST(AdOverlay, EndsWatchedWhenItsTimeIsUp) {
  desktop::AdOverlay ad;
  Closes closes;
  ad.Show(5, closes.Callback());
  EXPECT_TRUE(ad.Active());
  ad.Tick(4.9);
  EXPECT_TRUE(closes.calls.empty()) << "nothing is reported from inside Show or before the end";
  ad.Tick(0.2);
  EXPECT_FALSE(ad.Active());
  EXPECT_EQ(closes.calls, std::vector<bool>{true});
  ad.Tick(10);
  EXPECT_EQ(closes.calls.size(), 1u) << "reported once";
}

TEST(AdOverlay, TheCloseButtonOrEscapeEndsItEarly) {
  desktop::AdOverlay ad;
  Closes closes;
  ad.Show(5, closes.Callback());
  ad.Press({kScreen.x / 2, kScreen.y / 2}, kScreen);
  EXPECT_TRUE(ad.Active()) << "a press elsewhere does nothing";
  ad.Press(desktop::AdOverlay::CloseButton(kScreen).Center(), kScreen);
  EXPECT_EQ(closes.calls, std::vector<bool>{false});
  ad.Show(5, closes.Callback());
  ad.Close();
  EXPECT_EQ(closes.calls, (std::vector<bool>{false, false}));
}

TEST(AdOverlay, ANewVideoClosesTheOneStillShowing) {
  desktop::AdOverlay ad;
  Closes first, second;
  ad.Show(5, first.Callback());
  ad.Show(5, second.Callback());
  EXPECT_EQ(first.calls, std::vector<bool>{false});
  EXPECT_TRUE(ad.Active());
  // A callback may start the next video at once.
  ad.Show(1, [&](bool) { ad.Show(2, second.Callback()); });
  // Ends the one-second video, whose callback starts one of two seconds. The full 2 left shows
  // that this tick takes nothing from the new video.
  ad.Tick(1);
  EXPECT_TRUE(ad.Active());
  EXPECT_DOUBLE_EQ(ad.Remaining(), 2);
}

}  // namespace
