// The catcher as built from assets/level/catcher.json: which colour faces the road, where the
// perfect band lies, what each part carries, and the geometry checks of the data file.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "catcher/CaseLabel.h"
#include "catcher/CatcherScene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/storage/JsonFields.h"
#include "game/scenes/CatcherData.h"
#include "game/scenes/level/LevelData.h"

using catcher_test::CatcherScene;
using catcher_test::kOverDistance;

namespace {
// The path is joined from adjacent string literals, so VELMORA_SOURCE_ASSETS has to be a literal
// itself. A file that does not open gives an empty string here and no error. Each call reads the
// file again, so a test may edit its copy freely.
std::string SourceCatcherJson() {
  std::ifstream in(VELMORA_SOURCE_ASSETS "/level/catcher.json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
}  // namespace

class CatcherBuilt : public CatcherScene {
 protected:
  // The part whose centre is nearest the road's line (x = 0) on the road's side.
  CatcherPart& FrontPart() const {
    // The largest z wins, and the strict comparison keeps the lower index on an exact tie. With
    // the ring at 22.5 degrees two parts are equally near the front, so which one is returned then
    // should not matter to a test.
    CatcherPart* best = nullptr;
    float bestZ = -1e9f;
    for (int i = 0; i < 8; ++i) {
      const engine::Vec3 p = Part(i).GetTransform().Position();
      if (p.z > bestZ) bestZ = p.z, best = &Part(i);
    }
    return *best;
  }
  // Where the built ring puts the band: a catch on the road's line (x = 0) is perfect when the
  // part's centre lies within a fifth of |right.x| of that line, with its right axis toward -x.
  // (The catching code's own judgement at the band's edges is tested with real chips in
  // catcher_catch_test.cpp.)
  static bool BandOnTheRoadsLine(CatcherPart& part) {
    // With the ring turned by t the centre is 1.4 * sin t off the line and |right.x| is cos t. At
    // 10 degrees that is 0.243 against 0.985 / 5 = 0.197, so outside; at 7.93 degrees it is 0.193
    // against 0.198, so inside. The sign test turns down a part whose right axis points the other
    // way, as on the far side of the ring.
    const engine::Vec3 c = part.Object().RequireComponent<engine::MeshRenderer>().WorldBounds().center;
    const engine::Vec3 r = part.GetTransform().Right();
    return r.x < 0 && std::fabs(c.x) <= std::fabs(r.x) / 5;
  }
  // Sets the angle outright instead of adding to it, so cases can run in any order without
  // building on each other.
  void TurnRing(float degrees) {
    catcher->catcherRotatableTransform->SetRotation(engine::Quat::AngleAxis(degrees, engine::Vec3::Up()));
  }
};

TEST_F(CatcherBuilt, RedFacesTheRoadAtZeroAndBlueAtFortyFiveWithTheBandInFront) {
  Begin();
  struct Case {
    float yaw;
    PartColor front;
  };
  // Eight parts of alternating colour stand 45 degrees apart: an even number of steps (0, 90, 180)
  // brings red to the front, an odd number (45, -45) blue.
  for (Case c : {Case{0, PartColor::red}, Case{45, PartColor::blue}, Case{90, PartColor::red}, Case{-45, PartColor::blue},
                 Case{180, PartColor::red}}) {
    TurnRing(c.yaw);
    CatcherPart& front = FrontPart();
    EXPECT_EQ(front.partColor, c.front) << "yaw " << c.yaw;
    EXPECT_NEAR(front.GetTransform().Right().x, -1, 1e-4) << "right axis toward -x at the front";
    EXPECT_TRUE(BandOnTheRoadsLine(front)) << "yaw " << c.yaw;
    // The front face sits at the catching position.
    const auto box = front.Object().RequireComponent<engine::BoxCollider>().WorldBounds();
    // At multiples of 45 degrees the front part is square to the road, so the far side of its
    // world bounds is its face. At other angles a corner would reach further and this would not
    // hold.
    EXPECT_NEAR(box.max.z, kOverDistance, 1e-4);
  }
  // The band reaches atan(1 / (5 * 1.4)) = 8.13 degrees either way (the ring's radius is 1.4).
  const catcher_scene::CatcherData data =
      catcher_scene::ParseCatcherData(SourceCatcherJson(), "assets/level/catcher.json");
  const float band = catcher_scene::PerfectBandDegrees(data);
  EXPECT_NEAR(band, 8.13f, 0.01f);
  // Staying 0.2 degrees clear of the edge on both sides keeps float rounding from deciding the
  // result.
  for (float off : {band - 0.2f, -(band - 0.2f)}) {
    TurnRing(off);
    EXPECT_TRUE(BandOnTheRoadsLine(FrontPart())) << off;
  }
  // 15 and 22 stay below 22.5, where the neighbouring part would become the front one, so they
  // test the same part far off its middle.
  for (float off : {band + 0.2f, -(band + 0.2f), 15.0f, 22.0f}) {
    TurnRing(off);
    EXPECT_FALSE(BandOnTheRoadsLine(FrontPart())) << off;
  }
}

TEST_F(CatcherBuilt, EveryPartCarriesWhatTheCatchingCodeUses) {
  Begin();
  // These two counts are asserted because the loop below indexes the aims by part number.
  ASSERT_EQ(catcher->catcherRotatableTransform->ChildCount(), 8);
  ASSERT_EQ(catcher->aimTransforms.size(), 8u);
  for (int i = 0; i < 8; ++i) {
    CatcherPart& part = Part(i);
    engine::GameObject& o = part.Object();
    EXPECT_EQ(part.partColor, i % 2 == 0 ? PartColor::red : PartColor::blue);
    EXPECT_TRUE(o.GetComponent<engine::BoxCollider>());
    EXPECT_TRUE(o.GetComponent<engine::Rigidbody>());
    // FindState gives an index, so 0 is a valid find and only a negative result means the state is
    // missing.
    EXPECT_GE(o.RequireComponent<engine::Animator>().Controller()->FindState("Touch_Section"), 0);
    EXPECT_TRUE(o.RequireComponent<engine::MeshRenderer>().OwnsMaterial(0)) << "its own material copy";
    // The aim has to be the part's first child, and the list has to follow the order of the parts.
    EXPECT_EQ(catcher->aimTransforms[static_cast<size_t>(i)].Get(), &o.transform().GetChild(0));
    ASSERT_TRUE(part.graphic);
    EXPECT_GE(AimAnimator(i).Controller()->FindState("Aim_Fade_Out"), 0);
    EXPECT_GE(AimAnimator(i).Controller()->FindState("Aim_Fade_in"), 0);
    ASSERT_TRUE(part.middle);
    EXPECT_GE(part.middle->Controller()->FindState("Middle_Point"), 0);
    // Both must be the very same material: a colour written to another copy would not show on the
    // part.
    EXPECT_EQ(part.partMaterial.get(), &o.RequireComponent<engine::MeshRenderer>().material());
  }
  EXPECT_NE(PartColorNow(0), PartColorNow(1)) << "alternating colours";
  EXPECT_EQ(PartColorNow(0), PartColorNow(2));

  ASSERT_TRUE(catcher->cameraTransform);
  EXPECT_TRUE(catcher->cameraTransform->Object().RequireComponent<engine::Camera>().isMain);
  EXPECT_GE(catcher->cameraTransform->Object().RequireComponent<engine::Animator>().Controller()->FindState("CameraShake"), 0);
  EXPECT_GT(catcher->cameraOffset, 0) << "the camera sits behind the catcher";
  ASSERT_TRUE(catcher->spaceShip);
  EXPECT_EQ(catcher->spaceShip->Object().Name(), "Spaceship");
  // The turbines are identified by their place among the ship's children, so reordering those
  // children breaks these two checks.
  EXPECT_EQ(catcher->leftTurbine.Get(), catcher->spaceShip->GetChild(2).Object().GetComponent<engine::ParticleSystem>());
  EXPECT_EQ(catcher->rightTurbine.Get(), catcher->spaceShip->GetChild(3).Object().GetComponent<engine::ParticleSystem>());
  for (auto* ps : {catcher->leftSpinPS.Get(), catcher->rightSpinPS.Get(), catcher->endSpinPS.Get(), catcher->starPS.Get(),
                   catcher->middlePS.Get()})
    EXPECT_NE(ps, nullptr);
  ASSERT_TRUE(catcher->chipParticle);
  EXPECT_TRUE(catcher->chipParticle->GetComponent<engine::ParticleSystem>());
  EXPECT_NEAR(catcher->middleAlpha, 0.4f, 1e-6);
}

// Removal volumes (a spin zone's destroy trigger, scenery's exit) below the parts meet the
// catcher's own volume and no part.
TEST_F(CatcherBuilt, TheVolumeReachesBelowThePartsAndStaysInsideTheRing) {
  Begin();
  const auto& volume = catcher->Object().RequireComponent<engine::BoxCollider>();
  float partsBottom = 1e9f;
  // The ring's outline repeats every 45 degrees, so these angles sample one whole step, including
  // the halfway point where a gap between two parts faces the road.
  for (float yaw : {0.0f, 10.0f, 22.5f, 45.0f}) {
    TurnRing(yaw);
    for (int i = 0; i < 8; ++i) {
      const auto& part = Part(i).Object().RequireComponent<engine::BoxCollider>();
      partsBottom = std::min(partsBottom, part.WorldBounds().min.y);
      // The overlap test takes the turned shapes, not the world bounds, because the upright box
      // around a turned part is larger than the part and could report a contact that is not there.
      EXPECT_FALSE(engine::geom::Overlap(part.WorldShape(), volume.WorldShape())) << "part " << i << " yaw " << yaw;
    }
  }
  EXPECT_LE(volume.WorldBounds().min.y, partsBottom - 0.4f);
}

struct GeometryCase {
  const char* field;      // what the edit breaks
  const char* from;       // text in catcher.json
  const char* to;
  float speed;
};

std::string Describe(const GeometryCase& c) {
  return std::string(c.field) + " as " + c.to + " at speed " + std::to_string(static_cast<int>(c.speed));
}
// GoogleTest finds this overload through the type's namespace and prints the label in place of the
// raw bytes of the struct.
void PrintTo(const GeometryCase& c, std::ostream* os) { *os << catcher_test::CaseLabel(Describe(c)); }

class CatcherGeometry : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(CatcherGeometry, BrokenGeometryIsReportedWithItsField) {
  const GeometryCase& c = GetParam();
  std::string text = SourceCatcherJson();
  // Only the first match is replaced, and it must agree with the file to the space. The assertion
  // below stops a case whose text is no longer in the file from passing unedited.
  const size_t at = text.find(c.from);
  ASSERT_NE(at, std::string::npos) << c.from;
  text.replace(at, std::string(c.from).size(), c.to);
  const auto data = catcher_scene::ParseCatcherData(text, "assets/level/catcher.json");
  const auto problems = catcher_scene::CheckGeometry(data, {3, c.speed});
  ASSERT_FALSE(problems.empty()) << c.field;
  // Only the first problem is looked at, so the broken field has to be reported ahead of any other
  // it causes.
  EXPECT_NE(problems[0].find(std::string("assets/level/catcher.json: field '") + c.field + "'"), std::string::npos)
      << problems[0];
}

// The first case replaces the text with itself: the shipped size is kept and only the speed rises
// from 10 to 40. The others keep speed 10 and change one value.
INSTANTIATE_TEST_SUITE_P(
    Cases, CatcherGeometry,
    ::testing::Values(GeometryCase{"ring.partSize", "\"partSize\": 1.2", "\"partSize\": 1.2", 40},  // tunnels
                      GeometryCase{"ring.partSize", "\"partSize\": 1.2", "\"partSize\": 0.9", 10},  // gaps
                      GeometryCase{"ring.partSize", "\"partSize\": 1.2", "\"partSize\": 1.4", 10},  // neighbours
                      GeometryCase{"volume.size", "[0.8, 3.0, 0.16]", "[0.8, 3.0, 0.3]", 10},
                      GeometryCase{"volume.size", "[0.8, 3.0, 0.16]", "[1.8, 3.0, 0.16]", 10},
                      GeometryCase{"volume.size", "[0.8, 3.0, 0.16]", "[0.8, 1.2, 0.16]", 10},
                      GeometryCase{"ring.chipHalfWidth", "\"chipHalfWidth\": 0.4", "\"chipHalfWidth\": 0.7", 10}));

TEST(CatcherDataFile, TheShippedFileIsSoundAtTheFixtureSpeedAndErrorsNameTheirField) {
  const auto data = catcher_scene::ParseCatcherData(SourceCatcherJson(), "assets/level/catcher.json");
  EXPECT_TRUE(catcher_scene::CheckGeometry(data, {3, 10}).empty());
  // The shipped chips are no wider than the ring is laid out for, and a chip aimed 10 degrees
  // off (outside the band, where the autoplay makes its plain catches) meets its own part first.
  const std::string roadObjects = VELMORA_SOURCE_ASSETS "/level/road-objects.json";
  std::ifstream in(roadObjects);
  std::stringstream text;
  text << in.rdbuf();
  const auto chips = level_scene::ParseRoadObjects(text.str(), roadObjects).chip;
  // The collider's x is a full width, hence the half.
  EXPECT_LE(chips.collider.x * 0.5f, data.chipHalfWidth);
  // How far a chip travels at speed 10 during the longest gap between contact tests.
  const float testGap = 10 * catcher_scene::kWorstTestGapSeconds;
  // The limit of 11 leaves one degree to spare over the 10 degree aim.
  EXPECT_GE(catcher_scene::SafeMisalignmentDegrees(data, data.chipHalfWidth, testGap), 11.0f);
  EXPECT_GE(catcher_scene::SafeMisalignmentDegrees(data, 0.05f, testGap), 20.0f) << "a thin chip: nearly the whole part";

  // Returns the parser's message, or an empty string when the text is accepted, which then fails
  // the searches below. Any exception other than JsonError passes through and fails the test.
  auto failure = [](std::string text) -> std::string {
    try {
      catcher_scene::ParseCatcherData(text, "assets/level/catcher.json");
    } catch (const engine::JsonError& e) {
      return e.what();
    }
    return "";
  };
  std::string misspelt = SourceCatcherJson();
  // 11 is the length of the key with its quotes. If the key were gone from the file, find would
  // give npos and replace would throw, so the test cannot pass on an unedited text.
  misspelt.replace(misspelt.find("\"spinSpeed\""), 11, "\"spinSped\"");
  EXPECT_NE(failure(misspelt).find("assets/level/catcher.json"), std::string::npos);
  EXPECT_NE(failure(misspelt).find("spinSped"), std::string::npos) << failure(misspelt);

  std::string noState = SourceCatcherJson();
  noState.replace(noState.find("\"CameraShake\""), 13, "\"Shake\"");
  // The message has to name the state that is missing, not the name found in its place.
  EXPECT_NE(failure(noState).find("CameraShake"), std::string::npos) << failure(noState);
}
