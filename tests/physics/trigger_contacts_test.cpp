// Enter / stay / leave reports: counts per fixed step, who is tested, what a collider that goes away
// reports, and what hooks may do to the colliders while reports are being delivered.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/physics/SphereCollider.h"
#include "physics/PhysicsScene.h"

using engine::BoxCollider;
using engine::Collider;
using engine::GameObject;
using engine::Vec3;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::PhysicsScene;
using testing_support::TriggerJournal;
using testing_support::TriggerRecorder;

namespace {

// A part at the origin and a chip on a road that carries it towards the part one unit per frame:
// the unit boxes touch at road z = -2, -3 and -4 (touching counts as contact).
struct RoadFixture : PhysicsScene {
  GameObject& part = Body("Part", {0, 0, 0});
  GameObject& road = world.CreateObject("Road");
  GameObject& chip = Static("Chip", &road.transform(), {0, 0, 3});

  void MoveRoadTo(float z) { road.transform().SetLocalPosition({0, 0, z}); }
  // Brings the chip into contact (enter and first stay delivered) and forgets those reports.
  void Touch() {
    MoveRoadTo(-3);
    Steps();
    ASSERT_THAT(Take(), ElementsAre("Part enter Chip", "Chip enter Part", "Part stay Chip", "Chip stay Part"));
  }
};

TEST(TriggerContacts, EnterStayLeaveFollowTheMovingRoadStepByStep) {
  RoadFixture f;
  std::vector<TriggerJournal> perFrame;
  for (int frame = 0; frame <= 5; ++frame) {
    f.MoveRoadTo(-float(frame));
    f.Steps();
    perFrame.push_back(f.Take());
  }
  EXPECT_THAT(perFrame[0], IsEmpty());
  EXPECT_THAT(perFrame[1], IsEmpty());
  // The step a contact begins in reports enter and its first stay; the moving side hears first.
  EXPECT_THAT(perFrame[2], ElementsAre("Part enter Chip", "Chip enter Part", "Part stay Chip", "Chip stay Part"));
  EXPECT_THAT(perFrame[3], ElementsAre("Part stay Chip", "Chip stay Part"));
  EXPECT_THAT(perFrame[4], ElementsAre("Part stay Chip", "Chip stay Part"));
  EXPECT_THAT(perFrame[5], ElementsAre("Part leave Chip", "Chip leave Part"));
}

TEST(TriggerContacts, StayComesOncePerFixedStepAlsoWhenAFrameRunsSeveral) {
  RoadFixture f;
  f.Touch();
  f.world.Frame(3 * f.world.time().fixedDeltaTime);  // three steps in one frame
  EXPECT_THAT(f.Take(), ElementsAre("Part stay Chip", "Chip stay Part", "Part stay Chip", "Chip stay Part",
                                    "Part stay Chip", "Chip stay Part"));
  f.world.Frame(f.world.time().fixedDeltaTime / 2);  // no step due: no report
  EXPECT_THAT(f.Take(), IsEmpty());
}

TEST(TriggerContacts, ReportsOfOneStepComeLeavesFirstThenEntersThenStaysInCreationOrder) {
  PhysicsScene s;
  GameObject& first = s.Body("First", {0, 0, 0});
  s.Body("Second", {10, 0, 0});
  GameObject& road = s.world.CreateObject("Road");
  s.Static("B", &road.transform(), {10, 0, 0.5f});
  s.Static("A", &road.transform(), {0, 0, 0.5f});
  s.Static("Gone", &road.transform(), {0, 0, -1});
  s.Steps();
  s.Take();
  // In one step the first body moves off "Gone" while "New" arrives at the second.
  first.transform().SetLocalPosition({0, 0, 0.2f});
  s.Static("New", &road.transform(), {10, 0, -0.5f});
  s.Steps();
  EXPECT_THAT(s.Take(), ElementsAre("First leave Gone", "Gone leave First",  //
                                    "Second enter New", "New enter Second",  //
                                    "First stay A", "A stay First",          //
                                    "Second stay B", "B stay Second",        //
                                    "Second stay New", "New stay Second"));
}

TEST(TriggerContacts, StaticVolumesNeverTestEachOtherNorDoCollidersOfOneBody) {
  PhysicsScene s;
  GameObject& road = s.world.CreateObject("Road");
  s.Static("LineA", &road.transform(), {0, 0, 0});
  s.Static("LineB", &road.transform(), {0, 0, 0.2f});
  s.Static("Loose", nullptr, {0, 0, 0.4f});  // another root, overlapping both
  // The catcher and a part below it share one body: its own colliders do not meet.
  GameObject& catcher = s.Body("Catcher", {50, 0, 0});
  GameObject& part = s.world.CreateObject("Part", &catcher.transform());
  part.AddComponent<BoxCollider>();
  part.AddComponent<TriggerRecorder>(s.journal);
  s.Steps(3);
  EXPECT_THAT(s.Take(), IsEmpty());

  // Nor does a body of its own below it (one rig moving together, as the catcher's parts do).
  GameObject& rigPart = s.world.CreateObject("Rig part", &catcher.transform());
  rigPart.AddComponent<engine::Rigidbody>();
  rigPart.AddComponent<BoxCollider>();
  rigPart.AddComponent<TriggerRecorder>(s.journal);
  s.Steps(2);
  EXPECT_THAT(s.Take(), IsEmpty());
  rigPart.SetActive(false);

  // Two different bodies do meet.
  s.Body("Other", {50, 0, 0.5f});
  s.Steps();
  EXPECT_THAT(s.Take(), ElementsAre("Catcher enter Other", "Other enter Catcher", "Part enter Other",
                                    "Other enter Part", "Catcher stay Other", "Other stay Catcher",
                                    "Part stay Other", "Other stay Part"));
}

// What the collider's side does between steps, and whether anything is heard afterwards.
struct GoneCase {
  const char* name;
  void (*act)(GameObject& part, GameObject& chip);
};
void PrintTo(const GoneCase& c, std::ostream* os) { *os << c.name; }


class ColliderThatGoesAway : public testing::TestWithParam<GoneCase> {};

TEST_P(ColliderThatGoesAway, ReportsNoLeaveOnEitherSide) {
  RoadFixture f;
  f.Touch();
  GetParam().act(f.part, f.chip);
  f.Steps(3);
  EXPECT_THAT(f.Take(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    TriggerContacts, ColliderThatGoesAway,
    testing::Values(
        GoneCase{"StaticObjectDestroyed", [](GameObject&, GameObject& chip) { chip.GetWorld().Destroy(chip); }},
        GoneCase{"StaticObjectDeactivated", [](GameObject&, GameObject& chip) { chip.SetActive(false); }},
        GoneCase{"RoadParentDeactivated",
                 [](GameObject&, GameObject& chip) { chip.transform().Parent()->Object().SetActive(false); }},
        GoneCase{"StaticColliderSwitchedOff",
                 [](GameObject&, GameObject& chip) { chip.GetComponent<Collider>()->SetEnabled(false); }},
        GoneCase{"StaticColliderDestroyed",
                 [](GameObject&, GameObject& chip) { chip.GetWorld().Destroy(*chip.GetComponent<Collider>()); }},
        GoneCase{"BodyObjectDestroyed", [](GameObject& part, GameObject&) { part.GetWorld().Destroy(part); }},
        GoneCase{"BodyColliderSwitchedOff",
                 [](GameObject& part, GameObject&) { part.GetComponent<Collider>()->SetEnabled(false); }}),
    [](const testing::TestParamInfo<GoneCase>& info) { return info.param.name; });

TEST(TriggerContacts, AColliderSwitchedBackOnStartsAFreshContact) {
  RoadFixture f;
  f.Touch();
  auto& collider = *f.chip.GetComponent<Collider>();
  collider.SetEnabled(false);
  f.Steps();
  collider.SetEnabled(true);
  f.Steps();
  EXPECT_THAT(f.Take(), ElementsAre("Part enter Chip", "Chip enter Part", "Part stay Chip", "Chip stay Part"));
}

TEST(TriggerContacts, SwitchingTheOtherColliderOffInAHookStopsEveryLaterReport) {
  // As a caught chip does: the part's enter hook switches the chip's collider off.
  RoadFixture f;
  f.part.GetComponent<TriggerRecorder>()->onEnter = [](Collider& other) { other.SetEnabled(false); };
  f.MoveRoadTo(-3);
  f.world.Frame(3 * f.world.time().fixedDeltaTime);
  f.MoveRoadTo(-6);
  f.Steps(2);
  EXPECT_THAT(f.Take(), ElementsAre("Part enter Chip"));  // not the chip's own enter, no stay, no leave
}

TEST(TriggerContacts, DestroyingTheOtherObjectInAHookEndsItsContactsForTheRestOfTheFrame) {
  // Two chips enter one part in the same step; the part destroys each chip's road object (the
  // chip's parent), which takes effect only at the end of the frame. The frame runs three steps.
  PhysicsScene s;
  GameObject& part = s.Body("Part", {0, 0, 0});
  GameObject& road = s.world.CreateObject("Road");
  for (const char* name : {"Chip1", "Chip2"}) {
    GameObject& roadObject = s.world.CreateObject(std::string(name) + "Object", &road.transform());
    s.Static(name, &roadObject.transform(), {0, 0, 0.25f});
  }
  int destroyed = 0;
  part.GetComponent<TriggerRecorder>()->onEnter = [&](Collider& other) {
    s.world.Destroy(other.GetTransform().Parent()->Object());
    ++destroyed;
  };
  s.world.Frame(3 * s.world.time().fixedDeltaTime);
  EXPECT_THAT(s.Take(), ElementsAre("Part enter Chip1", "Part enter Chip2"));
  EXPECT_EQ(destroyed, 2);
  s.Steps(2);
  EXPECT_THAT(s.Take(), IsEmpty());
  EXPECT_EQ(s.world.Find("Chip1"), nullptr);
}

TEST(TriggerContacts, AHookThatDestroysItsOwnBodyGetsNoFurtherReports) {
  RoadFixture f;
  f.part.GetComponent<TriggerRecorder>()->onEnter = [&](Collider&) { f.world.Destroy(f.part); };
  f.MoveRoadTo(-3);
  f.world.Frame(2 * f.world.time().fixedDeltaTime);
  EXPECT_THAT(f.Take(), ElementsAre("Part enter Chip"));
}

TEST(TriggerContacts, AFailingHookIsLoggedAndTheOtherReportsGoOn) {
  RoadFixture f;
  f.part.GetComponent<TriggerRecorder>()->onEnter = [](Collider&) { throw std::runtime_error("bad chip"); };
  engine::LogCapture log;
  f.MoveRoadTo(-3);
  f.Steps();
  EXPECT_THAT(f.Take(), ElementsAre("Part enter Chip", "Chip enter Part", "Part stay Chip", "Chip stay Part"));
  ASSERT_EQ(log.Count(engine::LogChannel::Error), 1);
  EXPECT_TRUE(log.Contains("OnTriggerEnter failed on 'Part': bad chip")) << log.Texts(engine::LogChannel::Error)[0];
}

TEST(TriggerContacts, InactiveObjectsAreNotIndexedUntilActivated) {
  RoadFixture f;
  f.chip.SetActive(false);
  f.MoveRoadTo(-3);
  f.Steps();
  EXPECT_FALSE(f.chip.GetComponent<Collider>()->IsRegistered());
  EXPECT_THAT(f.Take(), IsEmpty());
  f.chip.SetActive(true);
  f.Steps();
  EXPECT_THAT(f.Take(), ElementsAre("Part enter Chip", "Chip enter Part", "Part stay Chip", "Chip stay Part"));
}

TEST(TriggerContacts, TemplatesAndTheirCopies) {
  // A template's collider is never registered; a copy registers once it is in the scene.
  PhysicsScene s;
  s.Body("Part", {0, 0, 0});
  GameObject& road = s.world.CreateObject("Road");
  GameObject& chipTemplate = s.world.CreateTemplate("Chip");
  chipTemplate.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
  chipTemplate.AddComponent<TriggerRecorder>(s.journal);
  s.Steps();
  EXPECT_FALSE(chipTemplate.GetComponent<Collider>()->IsRegistered());
  GameObject& copy = s.world.Instantiate(chipTemplate, &road.transform());
  copy.transform().SetLocalPosition({0, 0, 0.9f});
  s.Steps();
  EXPECT_TRUE(copy.GetComponent<Collider>()->IsRegistered());
  EXPECT_THAT(s.Take(), ElementsAre("Part enter Chip", "Chip enter Part", "Part stay Chip", "Chip stay Part"));
}

}  // namespace
