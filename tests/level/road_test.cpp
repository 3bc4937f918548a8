// The road's verbs on their own: each verdict takes its object off the lists and out of the world
// once, kicks and aims the equalizers as that verdict does, and shows the next chips. No catcher,
// no level driver: a road whose answers are written down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/level/Road.h"

namespace {

class WrittenRoad : public Road {
 public:
  void CheckChips() override { calls.push_back("CheckChips"); }
  void FrequencyForce() override { calls.push_back("FrequencyForce"); }
  void UpdateEQ(engine::Vec3 last, engine::Vec3 next) override {
    calls.push_back("UpdateEQ " + std::to_string(static_cast<int>(last.z)) + " " +
                    std::to_string(static_cast<int>(next.z)));
  }
  std::vector<std::string> calls;
};

// Three objects at z 10, 20, 30: a chip's road object (chip as its first child), a spin zone, and
// a road line of its own.
struct RoadOfThree {
  RoadOfThree() {
    chipObject = &world.CreateObject("ChipObject");
    chipObject->transform().SetPosition({0, 0, 10});
    chip = &world.CreateObject("Chip", &chipObject->transform());
    zone = &world.CreateObject("SpinZone");
    zone->transform().SetPosition({0, 0, 20});
    line = &world.CreateObject("RoadLine");
    line->transform().SetPosition({0, 0, 30});
    road.chips.emplace_back(*chip);
    for (engine::GameObject* object : {chipObject, zone, line}) road.allObjectsOnRoad.emplace_back(*object);
  }
  bool Gone(engine::GameObject* object) const {
    for (const auto& live : world.Objects())
      if (live.get() == object) return false;
    return true;
  }

  engine::World world;
  WrittenRoad road;
  engine::GameObject* chipObject = nullptr;
  engine::GameObject* chip = nullptr;
  engine::GameObject* zone = nullptr;
  engine::GameObject* line = nullptr;
};

}  // namespace

TEST(Road, EachVerdictTakesItsObjectOffOnceAndAnswersAsThatVerdictDoes) {
  using Calls = std::vector<std::string>;
  struct Case {
    const char* verdict;
    void (*act)(RoadOfThree&);
    engine::GameObject* RoadOfThree::*gone;
    Calls calls;
    size_t chipsLeft, objectsLeft;
  };
  const Case cases[] = {
      {"chip caught", [](RoadOfThree& r) { r.road.ChipCaught(*r.chip); }, &RoadOfThree::chipObject,
       {"FrequencyForce", "UpdateEQ 10 20", "CheckChips"}, 0, 2},
      {"chip missed", [](RoadOfThree& r) { r.road.ChipMissed(*r.chip); }, &RoadOfThree::chipObject,
       {"UpdateEQ 10 20", "CheckChips"}, 0, 2},
      {"spin zone passed", [](RoadOfThree& r) { r.road.SpinZonePassed(*r.zone); }, &RoadOfThree::zone, {}, 1, 2},
      {"spin zone missed", [](RoadOfThree& r) { r.road.SpinZoneMissed(*r.zone); }, &RoadOfThree::zone, {}, 1, 2},
      {"object left the road", [](RoadOfThree& r) { r.road.ObjectLeftRoad(*r.line); }, &RoadOfThree::line, {}, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.verdict);
    RoadOfThree r;
    engine::GameObject* object = r.*c.gone;
    c.act(r);
    EXPECT_TRUE(r.Gone(object));
    EXPECT_EQ(r.road.calls, c.calls);
    EXPECT_EQ(r.road.chips.size(), c.chipsLeft);
    ASSERT_EQ(r.road.allObjectsOnRoad.size(), c.objectsLeft);
    for (const auto& left : r.road.allObjectsOnRoad) EXPECT_NE(left.Get(), object);
    // A second report of the same object changes nothing more.
    if (object != r.chipObject) {
      r.road.calls.clear();
      r.road.RemoveFrom(r.road.allObjectsOnRoad, object);
      EXPECT_EQ(r.road.allObjectsOnRoad.size(), c.objectsLeft);
    }
  }
}

TEST(Road, ARoadLineTakesTheNearestObjectWhateverItIs) {
  RoadOfThree r;
  r.road.RoadLineTaken(*r.line);
  EXPECT_TRUE(r.Gone(r.line));
  // The front (the chip's object) leaves the list, the line itself stays listed until its own exit.
  ASSERT_EQ(r.road.allObjectsOnRoad.size(), 2u);
  EXPECT_EQ(r.road.allObjectsOnRoad.front().Get(), r.zone);
  EXPECT_EQ(r.road.calls, (std::vector<std::string>{"FrequencyForce", "UpdateEQ 30 20"}));
  EXPECT_EQ(r.road.chips.size(), 1u) << "a road line shows no new chip";
}

TEST(Road, ASpinKicksAndAimsTheEqualizersButTakesNothingOff) {
  RoadOfThree r;
  r.road.SpinStarted({0, 0, 5});
  EXPECT_EQ(r.road.allObjectsOnRoad.size(), 3u);
  EXPECT_EQ(r.road.calls, (std::vector<std::string>{"FrequencyForce", "UpdateEQ 5 10"}));
}

TEST(Road, TheLastObjectLeavesWithoutAimingTheEqualizers) {
  engine::World world;
  WrittenRoad road;
  engine::GameObject& object = world.CreateObject("ChipObject");
  engine::GameObject& chip = world.CreateObject("Chip", &object.transform());
  road.chips.emplace_back(chip);
  road.allObjectsOnRoad.emplace_back(object);
  road.ChipCaught(chip);
  EXPECT_TRUE(road.allObjectsOnRoad.empty());
  EXPECT_TRUE(road.chips.empty());
  EXPECT_EQ(road.calls, (std::vector<std::string>{"FrequencyForce", "CheckChips"}));
  engine::Vec3 front;
  EXPECT_FALSE(road.FrontPosition(front));
}
