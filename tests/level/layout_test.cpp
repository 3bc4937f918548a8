// Laying a song out on the road: where each object goes, the stretched spin zones, the chip list.
#include <gtest/gtest.h>

#include "game/level/RoadTiming.h"
#include "level/LevelRig.h"

using namespace level_test;

namespace {
// The worked example: speed 10, startMusicDelay 2, overDistance 3, tempo 60, 600 samples per beat.
RigOptions WorkedExample(std::vector<music::Event> events) {
  // Only the events are set here. Speed, delay, tempo and sample rate stay at the defaults of
  // RigOptions, so a change to those defaults shifts the distances expected below.
  RigOptions o;
  o.events = std::move(events);
  return o;
}

// The index counts road objects in event order; at() throws if the layout stopped early, instead
// of reading past the end.
engine::Transform& Object(LevelRig& rig, size_t index) { return rig.koreo->allObjectsOnRoad.at(index)->transform(); }
}  // namespace

TEST(RoadTiming, PlacesSamplesByTheWorkedExample) {
  const RoadTiming timing{600, 60, 10, 2, 3};
  EXPECT_EQ(timing.Seconds(600), 1.0f);
  EXPECT_EQ(timing.Z(600), 33.0f);  // 10 x 2 + (3 + 10 x 1)
  // Sample 0 is not at the origin: 10 x 2 for the music delay plus 3 gives 23.
  EXPECT_EQ(timing.Z(0), 23.0f);
  EXPECT_EQ(timing.SpanSeconds(600, 900), 0.5f);
  // The span is the same whichever end comes first: 300 of 600 samples per beat at 60 bpm is 0.5
  // s.
  EXPECT_EQ(timing.SpanSeconds(900, 600), 0.5f);
  // 4.9 has no exact binary form, so this check allows for float rounding where its neighbours
  // compare exactly.
  EXPECT_FLOAT_EQ(timing.BodyLength(0.5f), 4.9f);
  EXPECT_EQ(RoadTiming::Middle(600, 900), 750.0f);
}

TEST(Layout, PutsAPointEventAtItsDistanceAndAStretchedOneOverItsSpan) {
  LevelRig rig(WorkedExample({Point(600, kRed), Span(1200, 1500, kLeftZone)}));
  rig.Load();
  ASSERT_EQ(rig.koreo->allObjectsOnRoad.size(), 2u);
  EXPECT_EQ(Object(rig, 0).Position(), (engine::Vec3{0, 0, 33}));

  // Sample 1200 is 2 s in: z(1200) = 20 + 3 + 20 = 43, z(1350) = 45.5, z(1500) = 48.
  engine::Transform& zone = Object(rig, 1);
  EXPECT_EQ(zone.Position(), (engine::Vec3{0, 0.05f, 43}));
  ASSERT_EQ(zone.ChildCount(), 4);
  // The body went off and back on: it is the last child now, and the end children moved up.
  EXPECT_EQ(zone.GetChild(1).Object().Name(), "RoadLine");
  EXPECT_EQ(zone.GetChild(2).Object().Name(), "End");
  engine::Transform& body = zone.GetChild(3);
  ASSERT_NE(body.Object().GetComponent<SpinField>(), nullptr);
  // The body is centred on the span, at z(1350), half-way between 43 and 48.
  EXPECT_NEAR(body.Position().z, 45.5f, 1e-4f);
  EXPECT_NEAR(body.Position().y, 0.05f, 1e-6f);
  EXPECT_NEAR(body.LocalScale().x, 2.9f, 1e-5f);
  EXPECT_NEAR(body.LocalScale().y, 4.9f, 1e-5f);  // D = 0.5: 10 x 0.5 - 0.1
  // The quarter turn about x lays the body's local y along the road, which is why its length is
  // read from LocalScale().y above.
  EXPECT_NEAR(engine::Quat::Angle(body.Rotation(), engine::Quat::Euler(90, 0, 0)), 0.0f, 0.01f);
  // Both end children sit at z(1500) = 48, the end of the span.
  for (int end : {1, 2}) {
    EXPECT_NEAR(zone.GetChild(end).Position().z, 48.0f, 1e-4f);
    EXPECT_NEAR(zone.GetChild(end).Position().y, 0.01f, 1e-6f);
  }
  EXPECT_EQ(rig.koreo->chips.size(), 1u) << "stretched objects never enter the chip list";
  // The object count includes the stretched zone, although the chip list leaves it out.
  EXPECT_EQ(rig.koreo->allObj, 2);
}

TEST(Layout, AZeroLengthSpanHasNoBodyAndItsEndAtItsStart) {
  LevelRig rig(WorkedExample({Span(600, 600, kRightZone)}));
  rig.Load();
  engine::Transform& zone = Object(rig, 0);
  EXPECT_EQ(zone.Position().z, 33.0f);
  // The length formula alone would give 10 x 0 - 0.1 = -0.1 here; the body must end up with 0, not
  // a negative scale.
  EXPECT_EQ(zone.GetChild(3).LocalScale().y, 0.0f);
  EXPECT_NEAR(zone.GetChild(3).Position().z, 33.0f, 1e-5f);
  EXPECT_NEAR(zone.GetChild(1).Position().z, 33.0f, 1e-5f);
  EXPECT_NEAR(zone.GetChild(2).Position().z, 33.0f, 1e-5f);
}

TEST(Layout, CollectsChipsInactiveAndTintedByTheChosenStyle) {
  RigOptions o = WorkedExample({Point(600, kRed), Point(900, kScenery), Point(1200, kBlue), Point(1500, kRoadLine)});
  o.targetBall = 1;
  LevelRig rig(o);
  rig.Load();
  ASSERT_EQ(rig.koreo->allObjectsOnRoad.size(), 4u);
  ASSERT_EQ(rig.koreo->chips.size(), 2u) << "scenery and road lines enter allObjectsOnRoad only";
  const StyleSettings& style = rig.effects->styles[1];
  // The tint is read from the sprite on the chip's first child: the red chip takes the style's
  // first cage colour, the blue one its second.
  auto sprite = [&](size_t i) { return rig.koreo->chips[i]->transform().GetChild(0).Object().GetComponent<engine::SpriteRenderer>(); };
  EXPECT_EQ(sprite(0)->color, style.cageFirstColor);
  EXPECT_EQ(sprite(1)->color, style.cageSecondColor);
  EXPECT_TRUE(rig.koreo->chips[0]->ActiveSelf() && rig.koreo->chips[1]->ActiveSelf())
      << "two chips are fewer than chipsOnScreen (5): both are shown";
  // The HUD measures progress from the road parent to the last object.
  EXPECT_EQ(rig.ui->startZ, 0 - Object(rig, 3).Position().z);
  EXPECT_EQ(rig.ui->finishVec.Get(), rig.koreo->chipsParent.Get());
  // Both break-force positions start out on the first road object, at z(600) = 33.
  EXPECT_EQ(rig.designerEQ->nextObjectForBreakForce, Object(rig, 0).Position());
  EXPECT_EQ(rig.designerEQ->lastObjectForBreakForce, Object(rig, 0).Position());
  EXPECT_TRUE(rig.ui->finger->ActiveSelf()) << "the driver's start-up shows the tap hint";
}

TEST(Layout, ProgressRunsToTheEndOfAClosingSpinZone) {
  LevelRig rig(WorkedExample({Point(600, kRed), Span(900, 4000, kRightZone)}));
  rig.Load();
  const engine::Transform& zone = Object(rig, 1);
  // Child 2 is "End" once the body has moved last. z(4000) is about 23 + 66.67 = 89.67, so startZ
  // is about -89.67; measured to the zone's start at z(900) = 38, progress would be full too
  // early.
  EXPECT_NEAR(rig.ui->startZ, 0 - zone.GetChild(2).Position().z, 1e-4f) << "the zone's end, not its start";
  // Without this, the check above would also pass if the end child had been left at the zone's
  // start.
  EXPECT_LT(rig.ui->startZ, 0 - zone.Position().z);
}

TEST(Layout, AnEventWithoutPayloadUsesTheFirstTemplate) {
  music::Event bare;
  bare.startSample = bare.endSample = 600;
  LevelRig rig(WorkedExample({bare}));
  rig.Load();
  ASSERT_EQ(rig.koreo->chips.size(), 1u);
  // The colour tells which template was used: the first one makes a red chip.
  EXPECT_EQ(rig.koreo->chips[0]->GetComponent<Chip>()->color, PartColor::red);
}

TEST(CheckChips, ActivatesTheFrontChipsOrAllWhenThereAreFewer) {
  struct Case {
    int chips, expectedActive;
  };
  // The cases lie above, at and below the limit of 5; with 3 or 1 chips the activation must stop
  // at the end of the list.
  for (const Case c : {Case{12, 5}, Case{5, 5}, Case{3, 3}, Case{1, 1}}) {
    std::vector<music::Event> events;
    // Payloads alternate between 0 and 1, both chip templates, so each event adds one entry to the
    // chip list.
    for (int i = 0; i < c.chips; ++i) events.push_back(Point(600 + 300 * i, i % 2));
    LevelRig rig(WorkedExample(events));
    // Loading alone must activate the front chips; CheckChips is not called by this test.
    rig.Load();
    int active = 0;
    for (size_t i = 0; i < rig.koreo->chips.size(); ++i) {
      const bool on = rig.koreo->chips[i]->ActiveSelf();
      active += on;
      EXPECT_EQ(on, static_cast<int>(i) < c.expectedActive) << c.chips << " chips, chip " << i;
    }
    EXPECT_EQ(active, c.expectedActive) << c.chips << " chips";
  }
}

TEST(CheckChips, NeverDeactivatesAndFollowsTheFrontAsChipsLeave) {
  std::vector<music::Event> events;
  for (int i = 0; i < 7; ++i) events.push_back(Point(600 + 300 * i, kRed));
  LevelRig rig(WorkedExample(events));
  rig.Load();
  // A reference, so that taking a chip off below changes the list CheckChips works on.
  auto& chips = rig.koreo->chips;
  chips.pop_front();  // as the catching code takes the caught chip off the list
  rig.koreo->CheckChips();
  // Six of the seven chips remain. The one now at index 4 was at index 5 and is newly shown; the
  // last stays inactive.
  for (size_t i = 0; i < chips.size(); ++i) EXPECT_EQ(chips[i]->ActiveSelf(), i < 5) << i;
  rig.koreo->chipsOnScreen = 2;
  rig.koreo->CheckChips();
  // Index 4 lies beyond the lowered limit of 2, yet the chip shown earlier stays shown.
  EXPECT_TRUE(chips[4]->ActiveSelf()) << "chips are never made inactive here";
}

TEST(Layout, APayloadWithoutTemplateStopsTheLayoutAtThatEvent) {
  engine::LogCapture log;
  LevelRig rig(WorkedExample({Point(600, kRed), Point(900, 5), Point(1200, kBlue)}));
  rig.Load();
  EXPECT_EQ(rig.koreo->allObjectsOnRoad.size(), 1u) << "the events before the bad one are laid out";
  EXPECT_EQ(rig.koreo->allObj, 0) << "the rest of the set-up did not run";
  // Exactly one error: the layout stops at the bad event, and the failure message below reads the
  // first logged text.
  ASSERT_EQ(log.Count(engine::LogChannel::Error), 1);
  EXPECT_TRUE(log.Contains("event 1 of track \"Chips\" has payload 5")) << log.Texts(engine::LogChannel::Error)[0];
  rig.StepSeconds(0.5);  // the level keeps running without the driver's set-up
}

TEST(Layout, AnEmptyTrackIsReportedInsteadOfReadingAMissingObject) {
  engine::LogCapture log;
  // With no road object there is no first one for the break force and no last one to measure
  // progress to.
  LevelRig rig(WorkedExample({}));
  rig.Load();
  EXPECT_TRUE(log.Contains("has no events; the level needs at least one road object"));
}
