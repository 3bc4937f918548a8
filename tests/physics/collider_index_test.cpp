// The static index: far colliders are not looked at, the road may move and turn under them, and a
// collider moved inside its root is found again after Reindex (and reported as stale before).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "physics/PhysicsScene.h"

using engine::GameObject;
using engine::Quat;
using engine::Vec3;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::PhysicsScene;

namespace {

// Guards the cost of a step: ten thousand colliders share the road with one near chip, yet at most
// one candidate per frame may reach the part while the road moves under them all.
TEST(ColliderIndex, FarCollidersUnderAMovingRoadAreNeverTested) {
  PhysicsScene s;
  s.Body("Part", {0, 0, 0});
  GameObject& road = s.world.CreateObject("Road");
  for (int i = 0; i < 10000; ++i) s.Static("Far", &road.transform(), {0, 0, 100.0f + float(i)});
  s.Static("Near", &road.transform(), {0, 0, 3});
  for (int frame = 0; frame < 3; ++frame) {
    road.transform().SetLocalPosition({0, 0, -float(frame)});
    s.Steps();
    // Part alone has a body, so it is the one moving collider, although the road carries all the
    // others along.
    EXPECT_EQ(s.physics().LastStepStats().movingColliders, 1);
    EXPECT_EQ(s.physics().LastStepStats().groupsQueried, 1);
    EXPECT_LE(s.physics().LastStepStats().candidates, 1) << "frame " << frame;
  }
  // Near follows the road from z = 3 to 2 and then 1, where its face at 0.5 meets the part's.
  // Touching counts, so only the last frame reports, with an enter and the first stay.
  EXPECT_THAT(s.Take(), ElementsAre("Part enter Near", "Near enter Part", "Part stay Near", "Near stay Part"));
}

TEST(ColliderIndex, LongFarCollidersAreNeverTestedEither) {
  // Spin zones stretch their bodies over many cells; far ones must cost nothing either.
  PhysicsScene s;
  s.Body("Part", {0, 0, 0});
  GameObject& road = s.world.CreateObject("Road");
  for (int i = 0; i < 2000; ++i) s.Static("Far zone", &road.transform(), {0, 0, 200.0f + 50.0f * float(i)}, {3, 0.1f, 40});
  // Forty long around z = 10, this zone covers -10 to 30 and overlaps the part from frame 0. The
  // nearest far zone starts at 200 - 20 = 180.
  s.Static("Near zone", &road.transform(), {0, 0, 10}, {3, 0.1f, 40});
  for (int frame = 0; frame < 3; ++frame) {
    road.transform().SetLocalPosition({0, 0, -float(frame)});
    s.Steps();
    EXPECT_LE(s.physics().LastStepStats().candidates, 2) << "frame " << frame;
  }
  // Frame 0 gives the enter and first stay, and frames 1 and 2 add one pair of stays each.
  EXPECT_THAT(s.Take(), ElementsAre("Part enter Near zone", "Near zone enter Part", "Part stay Near zone",
                                    "Near zone stay Part", "Part stay Near zone", "Near zone stay Part",
                                    "Part stay Near zone", "Near zone stay Part"));
  // Once the road has carried a far zone to the part, it is met like any other.
  road.transform().SetLocalPosition({0, 0, -200});
  // The first far zone now sits at 200 - 200 = 0, over the part. The next, at 50, begins only at
  // 30, and the near zone ends at -190 + 20 = -170, hence its leave.
  s.Steps();
  EXPECT_THAT(s.Take(), ElementsAre("Part leave Near zone", "Near zone leave Part", "Part enter Far zone",
                                    "Far zone enter Part", "Part stay Far zone", "Far zone stay Part"));
}

TEST(ColliderIndex, TheRootMayTurnAndScaleUniformlyWithoutReindex) {
  PhysicsScene s;
  s.Body("Part", {0, 0, 0});
  GameObject& road = s.world.CreateObject("Road");
  s.Static("Chip", &road.transform(), {4, 0, 0});
  s.Steps();
  EXPECT_THAT(s.Take(), IsEmpty());
  // Turned so that local +x points to world -z, moved, and scaled: the chip lands on the part.
  road.transform().SetLocalRotation(Quat::Euler(0, 90, 0));
  // Half scale takes the chip's offset from (4, 0, 0) to (2, 0, 0), the turn makes that (0, 0,
  // -2), and the move by 2 puts it at the origin.
  road.transform().SetLocalScale({0.5f, 0.5f, 0.5f});
  road.transform().SetLocalPosition({0, 0, 2});
  s.Steps();
  EXPECT_THAT(s.Take(), ElementsAre("Part enter Chip", "Chip enter Part", "Part stay Chip", "Chip stay Part"));
  // The chip's pose relative to its root never changed, so moving the root itself must not count
  // as stale.
  EXPECT_EQ(s.physics().CountStaleColliders(), 0);
}

TEST(ColliderIndex, AColliderMovedInsideItsRootIsStaleUntilReindexed) {
  PhysicsScene s;
  s.Body("Part", {0, 0, 0});
  GameObject& road = s.world.CreateObject("Road");
  GameObject& roadObject = s.world.CreateObject("SpinZone", &road.transform());
  s.Static("Field", &roadObject.transform(), {0, 0, 0});
  roadObject.transform().SetLocalPosition({0, 0, 50});
  // This step indexes Field 50 units along the road, far from the part.
  s.Steps();
  roadObject.transform().SetLocalPosition({0, 0, 0.5f});  // an intermediate parent moved
  {
    engine::LogCapture log;
    EXPECT_EQ(s.physics().CountStaleColliders(), 1);
    EXPECT_TRUE(log.Contains("'Field' moved relative to its topmost ancestor 'Road'"));
  }
  // The moved parent is passed here, not Field's own object, so Reindex has to reach the colliders
  // below it. Field then lies at z = 0.5 and overlaps the part.
  s.physics().Reindex(roadObject);
  s.Steps();
  EXPECT_THAT(s.Take(), ElementsAre("Part enter Field", "Field enter Part", "Part stay Field", "Field stay Part"));
  EXPECT_EQ(s.physics().CountStaleColliders(), 0);
}

TEST(ColliderIndex, ARootThatGetsAParentIsIndexedAgain) {
  PhysicsScene s;
  s.Body("Part", {0, 0, 0});
  GameObject& level = s.world.CreateObject("Level");
  level.transform().SetLocalPosition({0, 0, -10});
  GameObject& road = s.world.CreateObject("Road");
  s.Static("Chip", &road.transform(), {0, 0, 10});
  s.Steps();
  // Passing false keeps the road's local pose, so the chip goes from z = 10 to -10 + 10 = 0. Its
  // topmost ancestor changes from Road to Level, and no Reindex call follows: the index must
  // notice by itself.
  road.transform().SetParent(&level.transform(), false);  // the chip is now at world z = 0
  s.Steps();
  EXPECT_THAT(s.Take(), ElementsAre("Part enter Chip", "Chip enter Part", "Part stay Chip", "Chip stay Part"));
}

TEST(ColliderIndex, ResizingACollidersItsIndexEntry) {
  PhysicsScene s;
  s.Body("Part", {0, 0, 0});
  GameObject& road = s.world.CreateObject("Road");
  GameObject& zone = s.Static("Zone", &road.transform(), {0, 0, 20});
  s.Steps();
  // A length of 40 around z = 20 reaches from 0 to 40, into the part's -0.5 to 0.5. SetSize alone
  // must refresh the index entry.
  zone.GetComponent<engine::BoxCollider>()->SetSize({1, 1, 40});  // stretched back to z = 0
  s.Steps();
  EXPECT_THAT(s.Take(), ElementsAre("Part enter Zone", "Zone enter Part", "Part stay Zone", "Zone stay Part"));
}

TEST(ColliderIndex, ABodyAddedLaterTurnsStaticCollidersIntoMovingOnes) {
  PhysicsScene s;
  GameObject& catcher = s.world.CreateObject("Catcher");
  s.Static("Volume", &catcher.transform(), {0, 0, 0});
  GameObject& road = s.world.CreateObject("Road");
  s.Static("Line", &road.transform(), {0, 0, 0.5f});
  s.Steps();
  EXPECT_THAT(s.Take(), IsEmpty());
  // Volume and Line overlapped all along but were both static, so nothing was reported. The body
  // makes Volume the moving side, which is why it hears first.
  auto& body = catcher.AddComponent<engine::Rigidbody>();
  s.Steps();
  EXPECT_THAT(s.Take(), ElementsAre("Volume enter Line", "Line enter Volume", "Volume stay Line", "Line stay Volume"));
  body.SetEnabled(false);  // static again: the pair is no longer tested and ends with a leave
  s.Steps();
  EXPECT_THAT(s.Take(), ElementsAre("Volume leave Line", "Line leave Volume"));
}

TEST(ColliderIndex, CellSizeMustBePositiveAndChangingItKeepsContacts) {
  PhysicsScene s;
  EXPECT_THROW(s.physics().SetCellSize(0), std::invalid_argument);
  EXPECT_THROW(s.physics().SetCellSize(-1), std::invalid_argument);
  EXPECT_THROW(s.physics().SetCellSize(INFINITY), std::invalid_argument);
  s.Body("Part", {0, 0, 0});
  GameObject& road = s.world.CreateObject("Road");
  s.Static("Chip", &road.transform(), {0, 0, 0.5f});
  s.Steps();
  // Drops the enter and first stay, so that the final check sees only what follows the change of
  // cell size.
  s.Take();
  s.physics().SetCellSize(0.25f);
  s.Steps();
  // A contact lost while the grid is rebuilt would show up here as a leave or a second enter.
  EXPECT_THAT(s.Take(), ElementsAre("Part stay Chip", "Chip stay Part"));
}

}  // namespace
