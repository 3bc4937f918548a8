/*
 * Drives an Animator through whole world frames and checks which state each layer is in, how far
 * it has run and what pose results. The controller is built in code with short, straight-line
 * curves, so every expected value can be worked out from the number of 0.1 s frames. Play and
 * CrossFade act on one layer at a time, and the resulting pose combines all layers.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"

using engine::AnimatorController;
using engine::AnimatorState;
using engine::AnimProperty;

namespace {
constexpr double kFrame = 0.1;  // long frames keep the arithmetic readable

// States are given as name, layer, length in seconds, looping and curves. Curve key times are
// fractions of the length, so 0.5 in Touch_Section is halfway through its second. Alpha uses only
// the first of the three key values.
std::shared_ptr<AnimatorController> AimController() {
  auto c = std::make_shared<AnimatorController>();
  AnimatorState idle{"Idle", 0, 1.0f, true, {}};
  AnimatorState out{"Aim_Fade_Out", 0, 0.5f, false, {{AnimProperty::Alpha, {{0, {1, 0, 0}}, {1, {0, 0, 0}}}}}};
  AnimatorState in{"Aim_Fade_in", 0, 0.5f, false, {{AnimProperty::Alpha, {{0, {0, 0, 0}}, {1, {1, 0, 0}}}}}};
  AnimatorState pulse{"Touch_Section", 1, 1.0f, false, {{AnimProperty::Scale, {{0, {1, 1, 1}}, {0.5f, {2, 2, 2}}, {1, {1, 1, 1}}}}}};
  c->states = {idle, out, in, pulse};
  c->defaultStates = {"Idle"};
  return c;
}

struct AnimatorFixture : ::testing::Test {
  engine::World world;
  engine::Animator* animator = nullptr;
  void SetUp() override {
    animator = &world.CreateObject("aim").AddComponent<engine::Animator>();
    animator->SetController(AimController());
    // Wakes the new component before the test body, so the default state is already current
    // without a frame having run.
    world.FlushAwake();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kFrame);
  }
};
}  // namespace

TEST_F(AnimatorFixture, StartsInTheDefaultStateAndAdvancesWithGameTime) {
  EXPECT_EQ(animator->CurrentStateName(0), "Idle");
  animator->Play("Aim_Fade_Out", 0, 0);
  EXPECT_EQ(animator->CurrentStateName(), "Aim_Fade_Out");
  EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0);
  Frames(2);  // 0.2 s of a 0.5 s state
  // 0.2 / 0.5 = 0.4 of the state, and alpha falling from 1 to 0 has reached 1 - 0.4 = 0.6.
  EXPECT_NEAR(animator->NormalizedTime(), 0.4f, 1e-4f);
  EXPECT_NEAR(animator->Pose().alpha, 0.6f, 1e-4f);
  Frames(5);
  // Seven frames make 0.7 / 0.5 = 1.4. Code that waits for an end must therefore test for at least
  // 1, not for equality.
  EXPECT_GT(animator->NormalizedTime(), 1.0f) << "normalised time runs on past the end";
  EXPECT_FLOAT_EQ(animator->Pose().alpha, 0) << "a finished state holds its last pose";

  world.time().timeScale = 0;
  const float frozen = animator->NormalizedTime();
  Frames(3);
  EXPECT_FLOAT_EQ(animator->NormalizedTime(), frozen) << "animations run on scaled game time";
}

TEST_F(AnimatorFixture, PlayAtTheEndShowsTheLastPoseAtOnce) {
  // Time 1 is the end of the state. The pose is right without a frame in between, so a caller can
  // jump to a finished look.
  animator->Play("Aim_Fade_Out", 0, 1);
  EXPECT_EQ(animator->CurrentStateName(), "Aim_Fade_Out");
  EXPECT_FLOAT_EQ(animator->Pose().alpha, 0);
}

TEST_F(AnimatorFixture, PlayWithoutTimeKeepsARunningStateAndRestartsFromZeroOtherwise) {
  animator->Play("Aim_Fade_Out");
  Frames(2);
  // Leaving out the time means "make sure it is playing", so repeating the call each frame does
  // not hold the animation at its start.
  animator->Play("Aim_Fade_Out");
  EXPECT_NEAR(animator->NormalizedTime(), 0.4f, 1e-4f);
  animator->Play("Aim_Fade_Out", 0, 0);
  EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0) << "an explicit time restarts it";
}

TEST_F(AnimatorFixture, CrossFadeKeepsTheSourceCurrentUntilTheBlendEnds) {
  animator->Play("Aim_Fade_Out", 0, 1);
  // 0.4 of the source's 0.5 s length: the blend lasts 0.2 s.
  animator->CrossFade("Aim_Fade_in", 0.4f);
  // Code that asks for the current state still gets the old one during a fade; the target is
  // visible only as the next state.
  EXPECT_EQ(animator->CurrentStateName(), "Aim_Fade_Out");
  EXPECT_TRUE(animator->IsInTransition());
  EXPECT_EQ(animator->NextStateName(), "Aim_Fade_in");
  Frames(1);
  animator->CrossFade("Aim_Fade_in", 0.4f);  // asked again while fading: the fade goes on
  EXPECT_TRUE(animator->IsInTransition());
  Frames(1);
  // Two frames of 0.1 s complete the 0.2 s blend and the target takes over.
  EXPECT_EQ(animator->CurrentStateName(), "Aim_Fade_in");
  EXPECT_FALSE(animator->IsInTransition());
  // The target has run through the whole blend: 0.2 / 0.5 = 0.4. Had the second CrossFade
  // restarted it, this would be lower.
  EXPECT_NEAR(animator->NormalizedTime(), 0.4f, 1e-4f) << "the new state started with the fade";
  // Four more frames bring the state to 0.6 s, past its 0.5 s length, so it holds full alpha.
  Frames(4);
  EXPECT_FLOAT_EQ(animator->Pose().alpha, 1);
}

TEST_F(AnimatorFixture, LayersRunSideBySideAndCombineTheirPoses) {
  animator->Play("Aim_Fade_Out", 0, 0.5f);
  animator->Play("Touch_Section", -1, 0.5f);  // -1 finds the state's own layer
  EXPECT_EQ(animator->CurrentStateName(1), "Touch_Section");
  EXPECT_EQ(animator->CurrentStateName(0), "Aim_Fade_Out");
  const engine::AnimatedPose pose = engine::LocalPoseOf(animator->Object());
  // The two layers drive different properties, so both show unchanged: alpha is halfway from 1 to
  // 0, and scale is at its peak of 2.
  EXPECT_NEAR(pose.alpha, 0.5f, 1e-4f);
  EXPECT_NEAR(pose.scale.x, 2.0f, 1e-4f);
}

TEST_F(AnimatorFixture, UnknownStateIsReportedAndChangesNothing) {
  engine::LogCapture log;
  animator->Play("Star_IN", 0, 0);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  EXPECT_TRUE(log.Contains("Star_IN"));
  // The report also names the object, so that a wrong state name can be traced to its animator.
  EXPECT_TRUE(log.Contains("aim"));
}

TEST(AnimatorTint, ColourEffectsPassDownToChildren) {
  engine::World world;
  auto& panel = world.CreateObject("panel");
  auto& label = world.CreateObject("label", &panel.transform());
  auto c = std::make_shared<AnimatorController>();
  // A single key acts as a constant, so alpha is 0.5 whatever the time.
  c->states = {AnimatorState{"Fade", 0, 1.0f, false, {{AnimProperty::Alpha, {{0, {0.5f, 0, 0}}}}}}};
  auto& a = panel.AddComponent<engine::Animator>();
  a.SetController(c);
  a.Play("Fade", 0, 0);
  // The label has no animator; its tint comes from the parent panel. Its own local pose stays at
  // the neutral alpha of 1.
  EXPECT_FLOAT_EQ(engine::AnimatedTintOf(label).a, 0.5f);
  EXPECT_FLOAT_EQ(engine::LocalPoseOf(label).alpha, 1.0f) << "placement effects stay on the animated object";
}
