// The colours that announce the next chip: aims, middle, walls and road lines, the spin colour and
// the middle's flash.
#include <gtest/gtest.h>

#include "catcher/CaseLabel.h"
#include "catcher/CatcherScene.h"

using catcher_test::CatcherScene;
using engine::Color;

namespace {
// Channels are compared one by one within 1e-5, which absorbs float rounding. EXPECT rather than
// ASSERT lets one call report every channel that is off, and `what` tells which surface it was.
void ExpectColor(Color actual, Color expected, const char* what) {
  EXPECT_NEAR(actual.r, expected.r, 1e-5) << what;
  EXPECT_NEAR(actual.g, expected.g, 1e-5) << what;
  EXPECT_NEAR(actual.b, expected.b, 1e-5) << what;
  EXPECT_NEAR(actual.a, expected.a, 1e-5) << what;
}
}  // namespace

// Adds a palette to the scene. The fixtures for wall tests further down derive from it, so they
// share the same colours.
class CatcherColors : public CatcherScene {
 protected:
  // Each field gets its own colour, so a surface painted from the wrong field fails its test. The
  // alphas differ on purpose as well: 0.4 for the middle, 0.3 for the alpha colours and 1 for the
  // cage, which shows whose alpha a surface ended up with. Tests that check the start-up
  // highlights call this before Begin().
  void SetColourSet() {
    catcher->redMiddleColor = {1, 0.2f, 0.2f, 0.4f};
    catcher->blueMiddleColor = {0.2f, 0.2f, 1, 0.4f};
    catcher->alphaRedColor = {0.9f, 0.1f, 0.1f, 0.3f};
    catcher->alphaBlueColor = {0.1f, 0.1f, 0.9f, 0.3f};
    catcher->cageRedColor = {0.8f, 0, 0, 1};
    catcher->cageBlueColor = {0, 0, 0.8f, 1};
  }
};

TEST_F(CatcherColors, BlueNextChipShowsTheBlueAimsAndHidesTheRedOnesAtOnce) {
  AddChip(PartColor::blue, 40);
  AddChip(PartColor::blue, 45);
  SetColourSet();
  Begin();  // the start-up highlights for the first chip
  for (int i = 0; i < 8; ++i) {
    // Odd parts are blue and even ones red. The next line checks this on the parts themselves,
    // since the rest of the test steps through them by parity.
    const bool blue = i % 2 == 1;
    EXPECT_EQ(Part(i).partColor, blue ? PartColor::blue : PartColor::red);
    // currentColor is true on the parts whose colour matches the next chip.
    EXPECT_EQ(Part(i).currentColor, blue) << "part " << i;
    if (blue) {
      EXPECT_EQ(AimAnimator(i).CurrentStateName(), "") << "an aim already shown starts no fade";
    } else {
      EXPECT_EQ(AimAnimator(i).CurrentStateName(), "Aim_Fade_Out");
      EXPECT_GE(AimAnimator(i).NormalizedTime(), 1.0f) << "at the end of the fade: gone at once";
    }
  }
  ExpectColor(catcher->catcherMiddle->color, catcher->blueMiddleColor, "middle");
  // Road lines take the alpha colour, always opaque (its own alpha is 0.3).
  ExpectColor(catcher->leftRoadLine->color, {0.1f, 0.1f, 0.9f, 1}, "left road line");
  ExpectColor(catcher->rightRoadLine->color, {0.1f, 0.1f, 0.9f, 1}, "right road line");

  // The same colour again keeps the shown aims as they are.
  catcher->CheckPartState();
  // The frames give a wrongly started fade time to appear in the state name before it is checked.
  Frames(2);
  for (int i = 1; i < 8; i += 2) EXPECT_EQ(AimAnimator(i).CurrentStateName(), "");

  // A red chip next: the red parts' hidden aims fade back in, the blue ones vanish.
  koreo->chips.pop_front();
  // Both blue chips have to go, or a blue one would still be at the front when the red chip is
  // added.
  koreo->chips.pop_front();
  AddChip(PartColor::red, 50);
  catcher->CheckPartState();
  Frames(2);
  for (int i = 0; i < 8; ++i) {
    const bool red = i % 2 == 0;
    EXPECT_EQ(Part(i).currentColor, red);
    // Two frames on, the animator may still be crossing between states, so the fade counts as
    // either the current or the next state. Comparing with !red checks both directions: blue parts
    // must be in or entering the fade-out, and red parts must have left it.
    EXPECT_EQ(AimAnimator(i).IsInState("Aim_Fade_Out") || AimAnimator(i).NextStateName() == "Aim_Fade_Out", !red)
        << "part " << i;
    if (red) {
      EXPECT_TRUE(AimAnimator(i).IsInState("Aim_Fade_in") || AimAnimator(i).NextStateName() == "Aim_Fade_in");
    }
  }
  ExpectColor(catcher->catcherMiddle->color, catcher->redMiddleColor, "middle");
  ExpectColor(catcher->leftRoadLine->color, {0.9f, 0.1f, 0.1f, 1}, "left road line");
}

// With no next chip there is no colour to announce, so both calls must leave things alone. The
// expected colours are captured after Begin(), which keeps the test independent of the scene's
// defaults.
TEST_F(CatcherColors, WithoutChipsNothingChanges) {
  Begin();
  const Color middle = catcher->catcherMiddle->color;
  const Color line = catcher->leftRoadLine->color;
  catcher->CheckPartState();
  catcher->SwitchPartsColor(true);
  ExpectColor(catcher->catcherMiddle->color, middle, "middle");
  ExpectColor(catcher->leftRoadLine->color, line, "road line");
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(Part(i).currentColor);
}

TEST_F(CatcherColors, SpinColourPaintsEverythingAndAChipEndRestoresPartsAndMiddle) {
  AddChip(PartColor::red, 40);
  SetColourSet();
  Begin();
  // The spin alpha of 0.8 separates two rules: parts and middle take all four channels, while road
  // lines take only red, green and blue and stay at alpha 1.
  catcher->spinPartsColor = {0.3f, 1, 0.5f, 0.8f};
  catcher->SwitchPartsColor(false);
  for (int i = 0; i < 8; ++i) ExpectColor(PartColorNow(i), catcher->spinPartsColor, "part in spin");
  ExpectColor(catcher->catcherMiddle->color, catcher->spinPartsColor, "middle in spin");
  ExpectColor(catcher->leftRoadLine->color, {0.3f, 1, 0.5f, 1}, "road line in spin, opaque");
  ExpectColor(catcher->rightRoadLine->color, {0.3f, 1, 0.5f, 1}, "right road line");

  // Passing true ends the spin. Parts return to their own startColor, but the middle takes the
  // colour for the first chip, red here, not the colour it had before.
  catcher->SwitchPartsColor(true);
  for (int i = 0; i < 8; ++i) ExpectColor(PartColorNow(i), Part(i).startColor, "part restored");
  ExpectColor(catcher->catcherMiddle->color, catcher->redMiddleColor, "middle for the first chip");
  ExpectColor(catcher->leftRoadLine->color, {0.3f, 1, 0.5f, 1}, "road lines wait for CheckPartState");
}

TEST_F(CatcherColors, MiddleFlashesHalfAgainAndEasesBack) {
  Begin();
  catcher->middleAlpha = 0.4f;
  // The flash multiplies middleAlpha by 1.5: 0.4 becomes 0.6.
  catcher->MiddleAlphaUp();
  EXPECT_NEAR(catcher->catcherMiddle->color.a, 0.6f, 1e-6);
  Frames(1);
  // Each frame closes a share of 4 x dt of the gap to middleAlpha. At dt = 1/60 the share is about
  // 0.067, so the first frame takes the alpha from 0.6 to about 0.587.
  const float step = 4.0f * static_cast<float>(dt);
  EXPECT_NEAR(catcher->catcherMiddle->color.a, 0.6f + (0.4f - 0.6f) * step, 1e-5);
  Frames(120);
  EXPECT_NEAR(catcher->catcherMiddle->color.a, 0.4f, 1e-3);
}

// The wall set-up finds the translucent layer by "Alpha" in the first material's name only.
struct WallCase {
  const char* first;
  const char* second;
  // Expected positions in wallMaterials. If the first name lacks "Alpha", the second slot counts
  // as the translucent layer whatever it is called, as the "Wall_alpha" then "WallCage" row shows.
  int cage, alpha;
};

std::string Describe(const WallCase& c) { return std::string(c.first) + " then " + c.second; }
// GoogleTest finds PrintTo by argument-dependent lookup and uses it to show the parameter in test
// output; without it the struct would be printed as raw bytes.
void PrintTo(const WallCase& c, std::ostream* os) { *os << catcher_test::CaseLabel(Describe(c)); }

class CatcherWalls : public CatcherColors, public ::testing::WithParamInterface<WallCase> {};

TEST_P(CatcherWalls, CageAndAlphaIndicesComeFromTheFirstMaterialsName) {
  const WallCase& c = GetParam();
  auto first = std::make_shared<engine::Material>(c.first);
  auto second = std::make_shared<engine::Material>(c.second);
  // The translucent layer starts at alpha 0.25, which differs from the 0.3 of alphaBlueColor, so
  // the later check proves that the recolour also sets the alpha. When the layer is in slot 0, the
  // cage starts at 0.25 too and must end at 1.
  second->SetMainColor({1, 1, 1, 0.25f});
  if (c.alpha == 0) first->SetMainColor({1, 1, 1, 0.25f});
  // Background template: child 0 holds two groups of wall segments.
  engine::GameObject& background = world.CreateTemplate("Background");
  engine::GameObject& walls = world.CreateObject("Walls", &background.transform());
  std::vector<engine::MeshRenderer*> segments;
  for (int g = 0; g < 2; ++g) {
    engine::GameObject& group = world.CreateObject("Group", &walls.transform());
    for (int s = 0; s < 3; ++s) {
      auto& mesh = world.CreateObject("Segment", &group.transform()).AddComponent<engine::MeshRenderer>();
      // Only the first segment starts with the wall's materials; the set-up gives them to all.
      if (g == 0 && s == 0) mesh.SetSharedMaterials({first, second});
      segments.push_back(&mesh);
    }
  }
  // The stage has to be complete before Begin(), because the indices and shared materials are
  // checked straight after it.
  stage.coloredEQ = true;
  stage.background = background;
  AddChip(PartColor::blue, 40);
  SetColourSet();
  Begin();

  EXPECT_EQ(catcher->cageIndex, c.cage);
  EXPECT_EQ(catcher->alphaIndex, c.alpha);
  for (auto* mesh : segments) {
    // ASSERT stops here on a wrong count, so the index on the next line stays in range.
    ASSERT_EQ(mesh->SharedMaterials().size(), 2u);
    // Comparing pointers, not colours, matters: one recolour of a material reaches every segment
    // only if they all hold the same object.
    EXPECT_EQ(mesh->SharedMaterials()[0], first) << "the material objects themselves, shared";
  }
  // The first chip is blue: the cage and the translucent layer take the blue colours.
  ExpectColor(catcher->wallMaterials[catcher->cageIndex]->MainColor(), catcher->cageBlueColor, "cage");
  ExpectColor(catcher->wallMaterials[catcher->alphaIndex]->MainColor(), catcher->alphaBlueColor, "alpha layer");

  // A spin paints both; the translucent layer keeps the alpha it has.
  catcher->spinPartsColor = {0.3f, 1, 0.5f, 1};
  // The spin colour has alpha 1, yet the translucent layer must stay at the 0.3 it got from the
  // blue chip.
  catcher->SwitchPartsColor(false);
  ExpectColor(catcher->wallMaterials[catcher->cageIndex]->MainColor(), catcher->spinPartsColor, "cage in spin");
  ExpectColor(catcher->wallMaterials[catcher->alphaIndex]->MainColor(), {0.3f, 1, 0.5f, 0.3f}, "alpha layer in spin");
}

INSTANTIATE_TEST_SUITE_P(Names, CatcherWalls,
                         ::testing::Values(WallCase{"WallCage", "WallAlpha", 0, 1},
                                           WallCase{"WallAlpha", "WallCage", 1, 0},
                                           WallCase{"Wall_alpha", "WallCage", 0, 1},  // case-sensitive
                                           WallCase{"Cage", "Alpha", 0, 1}));

// A coloured-wall stage whose walls are not all there stops the wall set-up with a message naming
// what is missing; later recolours of the walls then stop with a message instead of crashing.
struct MissingWallCase {
  bool withBackground;
  // With 0 the segment gets no materials, with 1 only the cage, and with 2 a cage followed by a
  // null slot.
  int materials;  // on the first segment
  const char* message;
};

std::string Describe(const MissingWallCase& c) { return c.message; }
void PrintTo(const MissingWallCase& c, std::ostream* os) { *os << catcher_test::CaseLabel(Describe(c)); }

class CatcherMissingWalls : public CatcherColors, public ::testing::WithParamInterface<MissingWallCase> {};

TEST_P(CatcherMissingWalls, AreReportedNotCrashedOn) {
  const MissingWallCase& c = GetParam();
  if (c.withBackground) {
    engine::GameObject& background = world.CreateTemplate("Background");
    engine::GameObject& walls = world.CreateObject("Walls", &background.transform());
    for (int g = 0; g < 2; ++g) {
      engine::GameObject& group = world.CreateObject("Group", &walls.transform());
      auto& mesh = world.CreateObject("Segment", &group.transform()).AddComponent<engine::MeshRenderer>();
      if (g == 0 && c.materials == 1) mesh.SetSharedMaterials({std::make_shared<engine::Material>("WallCage")});
      // The slot count is right here, so only a check for null entries can catch this case.
      if (g == 0 && c.materials == 2) mesh.SetSharedMaterials({std::make_shared<engine::Material>("WallCage"), nullptr});
    }
    stage.background = background;
  }
  stage.coloredEQ = true;
  // The chip is needed for the CheckPartState() expectation below: without one that call changes
  // nothing and would have no wall to recolour.
  AddChip(PartColor::blue, 40);
  Begin();
  // Begin() itself must return normally; the set-up failure is expected in the log, while the
  // direct recolours below throw to their caller.
  EXPECT_TRUE(log.Contains(c.message)) << c.message;
  catcher->spinPartsColor = {0.3f, 1, 0.5f, 1};
  EXPECT_THROW(catcher->SwitchPartsColor(false), std::runtime_error);
  EXPECT_THROW(catcher->CheckPartState(), std::runtime_error);
  log.Clear();
}

INSTANTIATE_TEST_SUITE_P(Walls, CatcherMissingWalls,
                         ::testing::Values(MissingWallCase{false, 0, "StagesSettings.background is empty"},
                                           MissingWallCase{true, 0, "has 0 material slots"},
                                           MissingWallCase{true, 1, "has 1 material slots"},
                                           MissingWallCase{true, 2, "has 2 material slots (or an empty one)"}));
