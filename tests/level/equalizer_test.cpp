// The equalizer bars: collecting, kicking and sinking at the rate the road's gaps give.
#include <gtest/gtest.h>

#include "level/LevelRig.h"

using namespace level_test;

namespace {

// A rig whose designer equalizer is driven by hand; its bars rest at scale 2 on y.
struct EqRig {
  // A rest height of 2 leaves room above the floor of 1 and below the limit of 4, so one ordinary
  // sink is not clamped. With the multiplier at 1, that sink is exactly 1 / divisor.
  explicit EqRig(std::vector<music::Event> events = {Point(600, kRed)}) : rig(Options(std::move(events))) {
    rig.Load();
    eq = rig.designerEQ;
    for (auto& bar : eq->leftFrequencyMembers) bar->SetLocalScale({1, 2, 1});
    eq->eqForceBreakMultiplier = 1;
  }
  // Static, because it is called in the constructor's initializer list, before the rig it
  // configures exists.
  static RigOptions Options(std::vector<music::Event> events) {
    RigOptions o;
    o.events = std::move(events);
    return o;
  }
  float BarY(size_t i = 0) const { return eq->leftFrequencyMembers.at(i)->LocalScale().y; }

  LevelRig rig;
  IndependentEQ* eq = nullptr;
};

}  // namespace

TEST(Equalizer, SinksSlowerTheFurtherAwayTheNextObjectIs) {
  struct Case {
    const char* what;
    float lastZ, nextZ;
    bool spinning, emptyRoad;
    float divisor;
  };
  // The divisor is the gap to the next object, but at least 2, which also covers a negative gap.
  // Spinning turns the same gap of 5 into 10, and an empty road gives 2 even though the stored
  // positions are 30 apart.
  const Case cases[] = {
      {"objects 5 apart", 10, 15, false, false, 5},
      {"objects 1 apart", 10, 11, false, false, 2},
      {"next behind the last", 10, 4, false, false, 2},
      {"spinning", 10, 15, true, false, 10},
      {"no object left", 10, 40, false, true, 2},
  };
  for (const Case& c : cases) {
    EqRig r;
    r.rig.koreo->UpdateEQ({0, 0, c.lastZ}, {0, 0, c.nextZ});
    r.rig.catcher->spinning = c.spinning;
    // Emptied after UpdateEQ, so the stored positions still describe a wide gap and the empty list
    // alone must bring the divisor down to 2.
    if (c.emptyRoad) r.rig.koreo->allObjectsOnRoad.clear();
    EXPECT_EQ(r.eq->SinkDivisor(), c.divisor) << c.what;
    r.rig.Step();
    // From the rest height of 2, a divisor of 5 leaves 1.8, 2 leaves 1.5 and 10 leaves 1.9.
    EXPECT_NEAR(r.BarY(), 2 - 1 / c.divisor, 1e-5f) << c.what << ": the single set sinks once per frame";
  }
}

TEST(Equalizer, TwoSetsSinkByFrameTimeAndTogether) {
  LevelRig rig;
  rig.Load();
  engine::GameObject& holder = rig.world.CreateObject("TwoSets");
  for (const char* side : {"Left", "Right"}) {
    engine::GameObject& set = rig.world.CreateObject(side, &holder.transform());
    for (int i = 0; i < 2; ++i) rig.world.CreateObject("Bar", &set.transform()).transform().SetLocalScale({1, 3, 1});
  }
  auto& eq = holder.AddComponent<IndependentEQ>();
  // Both the flag and the parent have to be set before EQStart, which collects the bars from them.
  eq.parallelEQ = true;
  eq.mainParent = holder.transform();
  eq.eqForceBreakMultiplier = 1;
  eq.EQStart();
  ASSERT_EQ(eq.leftFrequencyMembers.size(), 2u);
  ASSERT_EQ(eq.rightFrequencyMembers.size(), 2u);
  rig.koreo->allObjectsOnRoad.clear();  // divisor 2
  // With divisor 2, a frame of 1/120 s sinks a bar by 0.5, from 3 to 2.5, and the following one of
  // 1/60 s by 1.0, to 1.5.
  rig.Step(1.0 / 120.0);
  for (auto* list : {&eq.leftFrequencyMembers, &eq.rightFrequencyMembers})
    for (auto& bar : *list) EXPECT_NEAR(bar->LocalScale().y, 3 - 0.5f, 1e-5f);
  rig.Step(1.0 / 60.0);
  EXPECT_NEAR(eq.leftFrequencyMembers[0]->LocalScale().y, 2.5f - 1.0f, 1e-5f) << "twice the frame time, twice the sink";

  eq.FrequencyForce();
  // The kick is random, so exact equality holds only if one draw per index serves both sets.
  EXPECT_EQ(eq.leftFrequencyMembers[1]->LocalScale(), eq.rightFrequencyMembers[1]->LocalScale())
      << "bar i of both sets takes the same kick";
}

TEST(Equalizer, KicksAreKeptWithinOneAndEqMaxByTheNextLateStep) {
  EqRig r;
  r.eq->eqForce = 1;
  for (auto& bar : r.eq->leftFrequencyMembers) bar->SetLocalScale({1, 1, 1});
  r.eq->FrequencyForce();
  for (size_t i = 0; i < r.eq->leftFrequencyMembers.size(); ++i) {
    EXPECT_GE(r.BarY(i), 2.0f) << "a kick adds 1 to 3 times eqVector x eqForce";
    EXPECT_LE(r.BarY(i), 4.0f);
  }
  // A kick now adds at least 10, which puts every bar far above the limit of 4 whatever the random
  // factor is.
  r.eq->eqForce = 10;
  r.eq->FrequencyForce();
  EXPECT_GT(r.BarY(), 4.0f) << "no limit inside the kick";
  // The step sinks the bars before it clamps them: they are still well over 4 after sinking, so
  // they end at exactly 4.
  r.rig.Step();
  for (size_t i = 0; i < r.eq->leftFrequencyMembers.size(); ++i) EXPECT_EQ(r.BarY(i), 4.0f) << "clamped to eqMax.y";
  // Even with the spinning divisor of 10 this would sink a bar by 10, far more than its height of
  // 4, so the floor has to catch it.
  r.eq->eqForceBreakMultiplier = 100;
  r.rig.Step();
  EXPECT_EQ(r.BarY(), 1.0f) << "never below 1";
  EXPECT_EQ(r.eq->leftFrequencyMembers[0]->LocalScale().x, 1.0f);
}

TEST(Equalizer, StartingTwiceCollectsEveryBarTwice) {
  EqRig r;
  ASSERT_EQ(r.eq->leftFrequencyMembers.size(), 3u);
  // Loading the level has already started this equalizer once. EQStart appends to its lists
  // without clearing them, so 3 entries become 6.
  r.eq->EQStart();
  ASSERT_EQ(r.eq->leftFrequencyMembers.size(), 6u);
  r.rig.koreo->allObjectsOnRoad.clear();
  r.rig.Step();
  EXPECT_NEAR(r.BarY(), 2 - 2 * 0.5f, 1e-5f) << "each bar sinks twice per frame";
}

TEST(Equalizer, ARightSetWithFewerBarsIsRefusedBeforeAnythingIsCollected) {
  LevelRig rig;
  rig.Load();
  engine::GameObject& holder = rig.world.CreateObject("Uneven");
  engine::GameObject& left = rig.world.CreateObject("Left", &holder.transform());
  engine::GameObject& right = rig.world.CreateObject("Right", &holder.transform());
  // Three bars on the left against one on the right: kicking by a shared index would run past the
  // end of the right set.
  for (int i = 0; i < 3; ++i) rig.world.CreateObject("Bar", &left.transform());
  rig.world.CreateObject("Bar", &right.transform());
  auto& eq = holder.AddComponent<IndependentEQ>();
  eq.parallelEQ = true;
  eq.mainParent = holder.transform();
  EXPECT_THROW(eq.EQStart(), std::out_of_range);
  EXPECT_TRUE(eq.leftFrequencyMembers.empty());
  EXPECT_TRUE(eq.rightFrequencyMembers.empty());
  eq.FrequencyForce();  // and nothing reads past the right set afterwards
}

TEST(Equalizer, TheDriverKicksEveryEqualizerItLists) {
  EqRig r;
  ASSERT_EQ(r.rig.koreo->eqs.size(), 2u);
  IndependentEQ& background = *r.rig.koreo->eqs[1];
  // The background bars were not put at the fixed height of 2, so their own height before the kick
  // is the reference.
  const float before = background.leftFrequencyMembers[0]->LocalScale().y;
  r.rig.koreo->FrequencyForce();
  EXPECT_GT(r.BarY(), 2.0f);
  EXPECT_GT(background.leftFrequencyMembers[0]->LocalScale().y, before);
}
