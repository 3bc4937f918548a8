// Components waiting for their first Start while objects come and go (a level lays out thousands of
// chips and parks most of them inactive before the first frame).
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/World.h"
#include "support/Probe.h"

using testing_support::EarlyProbe;
using testing_support::Journal;
using testing_support::Probe;

namespace {
std::vector<std::string> Starts(const Journal& j) {
  std::vector<std::string> out;
  for (auto& e : j)
    if (e.ends_with(".Start")) out.push_back(e);
  return out;
}
struct Parker : engine::ComponentOf<Parker> {
  static constexpr int kExecutionOrder = -10;
  engine::GameObject* park = nullptr;
  std::vector<engine::GameObject*> bringBack;
  Journal* j = nullptr;
  void Start() override {
    j->push_back("parker.Start");
    park->SetActive(false);
    for (auto* o : bringBack) o->SetActive(true);
  }
};
}  // namespace

TEST(StartQueue, ObjectsParkedAndBroughtBackStartOnceInExecutionThenCreationOrder) {
  engine::World world;
  Journal j;
  std::vector<engine::GameObject*> objects;
  for (int i = 0; i < 6; ++i) {
    // Appended rather than literal + string: GCC 12's -Wrestrict misfires on that in release builds.
    const std::string name = std::string("o").append(std::to_string(i));
    auto& o = world.CreateObject(name);
    if (i % 3 == 2)
      o.AddComponent<EarlyProbe>(j, name);
    else
      o.AddComponent<Probe>(j, name);
    objects.push_back(&o);
  }
  // Park every object, then bring them back in reverse, one of them twice over.
  for (auto* o : objects) o->SetActive(false);
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) (*it)->SetActive(true);
  objects[1]->SetActive(false);
  objects[1]->SetActive(true);
  objects[4]->SetActive(false);  // stays parked
  world.Frame(0.02);
  EXPECT_EQ(Starts(j), (std::vector<std::string>{"o2.Start", "o5.Start", "o0.Start", "o1.Start", "o3.Start"}));

  j.clear();
  world.Frame(0.02);
  EXPECT_TRUE(Starts(j).empty()) << "nothing starts twice";
  objects[4]->SetActive(true);
  world.Frame(0.02);
  EXPECT_EQ(Starts(j), (std::vector<std::string>{"o4.Start"}));
}

TEST(StartQueue, ADisabledOrDestroyedComponentWaitingForStartNeverStarts) {
  engine::World world;
  Journal j;
  auto& disabled = world.CreateObject("disabled").AddComponent<Probe>(j, "disabled");
  auto& destroyedObject = world.CreateObject("destroyed");
  destroyedObject.AddComponent<Probe>(j, "destroyed");
  auto& destroyedComponent = world.CreateObject("component").AddComponent<Probe>(j, "component");
  world.CreateObject("kept").AddComponent<Probe>(j, "kept");
  disabled.SetEnabled(false);
  world.Destroy(destroyedObject);  // outside a frame: freed at once
  world.Destroy(destroyedComponent);
  world.Frame(0.02);
  EXPECT_EQ(Starts(j), (std::vector<std::string>{"kept.Start"}));
  j.clear();
  disabled.SetEnabled(true);
  world.Frame(0.02);
  EXPECT_EQ(Starts(j), (std::vector<std::string>{"disabled.Start"}));
}

TEST(StartQueue, AComponentParkedByAnEarlierStartOfThePassWaitsAndOneBroughtBackStartsNextPass) {
  engine::World world;
  Journal j;
  // Woken and waiting for its Start, then parked before the pass.
  auto& wokeThenParked = world.CreateTemplate("wokeThenParked");
  wokeThenParked.AddComponent<Probe>(j, "wokeThenParked");
  auto& back = world.Instantiate(wokeThenParked);
  back.SetActive(false);
  auto& parked = world.CreateObject("parked");
  parked.AddComponent<Probe>(j, "parked");
  auto& neverWoken = world.CreateObject("neverWoken");
  neverWoken.AddComponent<Probe>(j, "neverWoken");
  neverWoken.SetActive(false);
  auto& other = world.CreateObject("other");
  other.AddComponent<Probe>(j, "other");
  auto& parker = world.CreateObject("parker").AddComponent<Parker>();
  parker.park = &parked;
  parker.bringBack = {&back, &neverWoken};
  parker.j = &j;
  world.Frame(0.02);
  // Neither brought-back object was waiting when the pass began: both start in the pass's next
  // round (still this frame), after the others of the first round.
  EXPECT_EQ(Starts(j), (std::vector<std::string>{"parker.Start", "other.Start", "wokeThenParked.Start",
                                                 "neverWoken.Start"}));
}
