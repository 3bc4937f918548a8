/*
 * Feeds window events to an InputCollector and checks what an Input then reports, frame by frame.
 * Events gather in the collector until ApplyTo hands them to the Input, and EndFrame closes the
 * frame. The fixture's NextFrame does both and keeps copies of the pointer edges, touches, wheel
 * and text in between, since those last a single frame. Tests about keys and press ages call
 * ApplyTo and EndFrame themselves, because they must read the Input before the frame ends.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "platform/gl/InputCollector.h"

namespace {

using engine::TouchPhase;

class Collecting : public ::testing::Test {
 protected:
  void SetUp() override { collector.SetViewport({400, 300}, {800, 600}); }  // a HiDPI window: 2 pixels per unit
  // Reading has to happen between ApplyTo and EndFrame. Pointer edges are appended, one entry per
  // call, while touches, wheel and text hold just the latest frame.
  void NextFrame() {
    collector.ApplyTo(input);
    // What World::Frame does after the frame's hooks.
    frames.push_back({input.PointerDown(), input.PointerHeld(), input.PointerUp()});
    touches = input.Touches();
    wheel = input.WheelDelta();
    typed = input.TypedText();
    input.EndFrame();
  }
  struct Edges {
    bool down, held, up;
    // Lets EXPECT_EQ compare a whole frame's edges at once.
    bool operator==(const Edges&) const = default;
  };

  desktop::InputCollector collector;
  engine::Input input;
  std::vector<Edges> frames;
  std::vector<engine::Touch> touches;
  engine::Vec2 wheel{};
  std::string typed;
};

TEST_F(Collecting, MousePositionsArePixelsFromTheBottomLeft) {
  // Window rows count down from the top and pixels count up from the bottom: row 299 of 300
  // becomes (299 - 299) * 2 = 0.
  collector.MouseMoved(0, 299);  // bottom-left pixel row of the window
  NextFrame();
  EXPECT_FLOAT_EQ(input.PointerPosition().x, 0);
  EXPECT_FLOAT_EQ(input.PointerPosition().y, 0);
  collector.MouseButton(true, 100, 0);  // top row
  NextFrame();
  EXPECT_FLOAT_EQ(input.PointerPosition().x, 200);
  // The top row gives (299 - 0) * 2 = 598, not 600, because the row is flipped before it is
  // scaled.
  EXPECT_FLOAT_EQ(input.PointerPosition().y, 598);
  EXPECT_EQ(input.ScreenSize(), (engine::Vec2{800, 600}));
}

TEST_F(Collecting, AClickBetweenTwoFramesStillShowsAsAPress) {
  collector.MouseButton(true, 10, 10);
  // The release is held back for a frame. Applied together with the press, it would leave the game
  // no frame in which the pointer is held.
  collector.MouseButton(false, 10, 10);
  NextFrame();
  NextFrame();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0], (Edges{true, true, false}));
  EXPECT_EQ(frames[1], (Edges{false, false, true}));
}

TEST_F(Collecting, TheFirstPointerDownStaysPrimaryUntilItLifts) {
  // Finger positions are fractions of the window, so 0.5 of 800 pixels is 400; mouse positions are
  // in window units.
  collector.FingerDown(7, 0.5f, 0.5f);
  collector.MouseButton(true, 0, 0);  // ignored: the finger is the primary pointer
  NextFrame();
  EXPECT_FLOAT_EQ(input.PointerPosition().x, 400);
  collector.MouseMoved(50, 50);
  collector.FingerMoved(7, 0.25f, 0.5f);
  NextFrame();
  EXPECT_FLOAT_EQ(input.PointerPosition().x, 200) << "the mouse does not move a pointer a finger holds";
  collector.FingerUp(7, 0.25f, 0.5f);
  // The ignored mouse button's release must add no second edge: the single up comes from the
  // finger.
  collector.MouseButton(false, 0, 0);
  NextFrame();
  EXPECT_FALSE(input.PointerHeld());
  EXPECT_EQ(frames.back(), (Edges{false, false, true}));
}

TEST_F(Collecting, TouchPhasesFollowTheFingers) {
  collector.FingerDown(100, 0.1f, 0.1f);
  NextFrame();
  ASSERT_EQ(touches.size(), 1u);
  EXPECT_EQ(touches[0].phase, TouchPhase::Began);
  // The system's finger numbers, here 100 and 200, are replaced by small ids counted from 0.
  EXPECT_EQ(touches[0].fingerId, 0);

  collector.FingerDown(200, 0.9f, 0.9f);
  collector.FingerMoved(100, 0.2f, 0.1f);
  NextFrame();
  ASSERT_EQ(touches.size(), 2u);
  EXPECT_EQ(touches[0].phase, TouchPhase::Moved);
  EXPECT_EQ(touches[1].phase, TouchPhase::Began);
  EXPECT_EQ(touches[1].fingerId, 1);

  // No event arrives for either finger in this frame, which turns Moved into Stationary.
  NextFrame();
  EXPECT_EQ(touches[0].phase, TouchPhase::Stationary);

  collector.FingerUp(100, 0.2f, 0.1f);
  NextFrame();
  // The lifted finger stays in the list for one more frame so that the game can see it end.
  ASSERT_EQ(touches.size(), 2u);
  EXPECT_EQ(touches[0].phase, TouchPhase::Ended);
  NextFrame();
  ASSERT_EQ(touches.size(), 1u) << "an ended touch is reported once";
  // The remaining finger keeps id 1 although it is now first in the list: ids are not renumbered
  // during a touch.
  EXPECT_EQ(touches[0].fingerId, 1);

  // A tap between two frames: Began now, Ended on the next frame.
  collector.FingerDown(300, 0.5f, 0.5f);
  collector.FingerUp(300, 0.5f, 0.5f);
  NextFrame();
  ASSERT_EQ(touches.size(), 2u);
  EXPECT_EQ(touches[1].phase, TouchPhase::Began);
  // Id 0 became free when finger 100 ended. The new touch still comes second, so list order does
  // not follow the ids.
  EXPECT_EQ(touches[1].fingerId, 0) << "the lowest free id is reused";
  NextFrame();
  EXPECT_EQ(touches[1].phase, TouchPhase::Ended);
}

TEST_F(Collecting, WithMultiTouchOffOnlyThePrimaryFingerIsATouch) {
  // The switch is set on the Input, yet it decides which of the collected fingers arrive as
  // touches.
  input.SetMultiTouchEnabled(false);
  collector.FingerDown(1, 0.1f, 0.1f);
  collector.FingerDown(2, 0.9f, 0.9f);
  NextFrame();
  ASSERT_EQ(touches.size(), 1u);
  // 0.1 of 800 pixels: the touch that remains is the finger that went down first.
  EXPECT_FLOAT_EQ(touches[0].position.x, 80);
}

TEST_F(Collecting, LosingFocusCancelsTouchesAndReleasesThePointer) {
  collector.FingerDown(1, 0.1f, 0.1f);
  NextFrame();
  // Cancelling also has to reach the game: the touch shows as Canceled for one frame and is gone
  // in the next.
  collector.CancelAll();
  NextFrame();
  ASSERT_EQ(touches.size(), 1u);
  EXPECT_EQ(touches[0].phase, TouchPhase::Canceled);
  EXPECT_FALSE(input.PointerHeld());
  NextFrame();
  EXPECT_TRUE(touches.empty());
}

TEST_F(Collecting, KeysAreHandedOverOnce) {
  collector.KeyPressed(engine::Key::R);
  collector.ApplyTo(input);
  EXPECT_TRUE(input.KeyDown(engine::Key::R));
  EXPECT_FALSE(input.KeyDown(engine::Key::A));
  input.EndFrame();
  // The key has not been released, but a second hand-over without a new press must not report it
  // as going down again.
  collector.ApplyTo(input);
  EXPECT_FALSE(input.KeyDown(engine::Key::R));
}

// A press's age goes to the game with the frame's own lead to its heard moment added; the first
// press of a frame counts, and the ages last one frame.
TEST_F(Collecting, PressesCarryTheirEventsAge) {
  collector.MouseButton(true, 10, 10, 0.012);
  collector.MouseButton(false, 10, 10);
  collector.MouseButton(true, 10, 10, 0.003);
  collector.KeyPressed(engine::Key::Space, 0.020);
  collector.KeyPressed(engine::Key::Space, 0.001);
  collector.ApplyTo(input, 0.030);
  // 0.012 + 0.030 = 0.042; the later press of 0.003 would have given 0.033.
  EXPECT_NEAR(input.PointerDownSecondsEarlier(), 0.042, 1e-12);
  // 0.020 + 0.030 = 0.050. The second Space has no release before it, so it does not replace the
  // first.
  EXPECT_NEAR(input.KeyDownSecondsEarlier(engine::Key::Space), 0.050, 1e-12);
  input.EndFrame();
  collector.FingerDown(7, 0.5, 0.5, 0.004);  // the mouse still holds the pointer: not the frame's press
  collector.ApplyTo(input, 0.030);
  // Exactly 0: the frame's lead is not added when there was no press.
  EXPECT_EQ(input.PointerDownSecondsEarlier(), 0);
  EXPECT_EQ(input.KeyDownSecondsEarlier(engine::Key::Space), 0);
}

TEST_F(Collecting, AKeyGoesDownOncePerPress) {
  struct Case {
    const char* what;
    std::vector<std::vector<bool>> eventsPerFrame;  // true: the key went down, false: it came up
    std::vector<bool> downInFrame;
  };
  // Each inner list holds the events that arrive before one frame, and an empty list is a frame
  // without events. Two presses within one gap still give a single down, and a repeat without a
  // release gives none.
  const Case cases[] = {
      {"pressed and released between two frames", {{true, false}, {}}, {true, false}},
      {"held over frames, the system repeating it", {{true}, {true}, {true, true}, {false}}, {true, false, false, false}},
      {"pressed twice between two frames", {{true, false, true}, {false}}, {true, false}},
      {"pressed again after its release", {{true}, {false}, {true}}, {true, false, true}},
  };
  for (const Case& c : cases) {
    std::vector<bool> seen;
    for (const auto& events : c.eventsPerFrame) {
      for (bool down : events) down ? collector.KeyPressed(engine::Key::A) : collector.KeyReleased(engine::Key::A);
      collector.ApplyTo(input);
      seen.push_back(input.KeyDown(engine::Key::A));
      input.EndFrame();
    }
    // The collector is shared by the cases, and one of them ends with the key held. Without this
    // release the next case's first press would pass for a repeat.
    collector.KeyReleased(engine::Key::A);
    EXPECT_EQ(seen, c.downInFrame) << c.what;
  }
}

TEST_F(Collecting, AKeyHeldWhenTheWindowLostFocusIsPressedAnewAfterwards) {
  collector.KeyPressed(engine::Key::A);
  NextFrame();
  // The collector must forget that A is held, or the next press would look like the system
  // repeating the key.
  collector.CancelAll();  // its release happens in another window
  NextFrame();
  collector.KeyPressed(engine::Key::A);
  collector.ApplyTo(input);
  EXPECT_TRUE(input.KeyDown(engine::Key::A));
}

TEST_F(Collecting, WheelTurnsBetweenTwoFramesAddUpForOneFrame) {
  collector.MouseWheel({0, 1});
  collector.MouseWheel({0.25f, -0.5f});
  NextFrame();
  // Both axes are summed: 0 + 0.25 across and 1 - 0.5 = 0.5 up.
  EXPECT_EQ(wheel, (engine::Vec2{0.25f, 0.5f}));
  NextFrame();
  EXPECT_EQ(wheel, (engine::Vec2{0, 0}));
}

TEST_F(Collecting, TextTypedBetweenTwoFramesArrivesWholeInTheNextOneOnly) {
  collector.TextTyped("ni");
  collector.TextTyped("\xc3\xa9");  // é, two bytes of one character
  NextFrame();
  // The pieces are joined byte for byte in order of arrival, so a character of several bytes stays
  // intact.
  EXPECT_EQ(typed, "ni\xc3\xa9");
  NextFrame();
  EXPECT_EQ(typed, "");
}

}  // namespace
