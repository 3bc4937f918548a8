// The real level scene from assets/level: its data, its templates, and every demo song on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/JsonFields.h"
#include "game/level/RoadExitTrigger.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/level/LevelData.h"
#include "game/scenes/level/LevelGeometry.h"
#include "game/scenes/level/RoadObjectTemplates.h"
#include "level/LevelRig.h"
#include "physics/TriggerRecorder.h"

using namespace level_test;
using namespace level_scene;

namespace {

const std::filesystem::path kGenerated = VELMORA_GENERATED_ASSETS;

// One chart stands for the whole set: if it is missing, the tests that need songs skip themselves
// instead of failing.
bool DemoSongsBuilt() { return std::filesystem::exists(kGenerated / "Songs/first-light/chart.json"); }

// The app's set-up: one preferences file, the source assets then the generated ones.
struct RealLevel {
  // The store is bound first because the settings go through it, and Load writes the chosen song
  // there before the scene is built.
  RealLevel() {
    Orvane::Velmora::ProgressStore::Bind(prefs, resources, "Velmora");
    world.SetPreferences(&prefs);
    world.SetResources(&resources);
    world.RegisterScene(kLevelSceneIndex, BuildLevelScene);
  }
  // The store's binding is static and would outlive this object. The destructor body runs before
  // the members are destroyed, so the store lets go of prefs and resources while they still exist.
  ~RealLevel() { Orvane::Velmora::ProgressStore::Unbind(); }
  void Load(int song) {
    // The song has to be chosen before the scene is loaded, since the level is built for the
    // stored track. The single frame afterwards lets the start-up run.
    Orvane::Velmora::Settings::SetTargetTrackID(song);
    world.LoadScene(kLevelSceneIndex);
    world.Frame(1.0 / 60.0);
  }
  // The member order counts: prefs lives in the temporary folder, and the world holds pointers to
  // prefs and resources. Destruction runs in reverse, so the world goes first and the folder last.
  testing_support::TempFolder data;
  engine::Preferences prefs{data / "prefs.json"};
  engine::Resources resources{{VELMORA_SOURCE_ASSETS, VELMORA_GENERATED_ASSETS}};
  engine::World world;
};

// Only JsonError is turned into text; another exception escapes and fails the test. If parsing
// succeeds, the returned text matches none of the expected messages, so a missing error fails as
// well.
std::string ErrorOf(const std::function<void()>& parse) {
  try {
    parse();
  } catch (const engine::JsonError& e) {
    return e.what();
  }
  return "(no error)";
}

}  // namespace

TEST(LevelData, TheAssetsReadAndPassTheGeometryChecks) {
  // Only the source assets are listed, so this test also runs where the demo songs have not been
  // built.
  const engine::Resources resources({VELMORA_SOURCE_ASSETS});
  const LevelData data = LoadLevelData(resources);
  EXPECT_GE(data.stages.looks.size(), 3u);
  EXPECT_GE(data.styles.styles.size(), 4u);
  // The check returns a list of complaints, and comparing it with an empty list prints them all on
  // failure.
  EXPECT_EQ(CheckRoadGeometry(data, kAssumedCatcherVolumeDepth), std::vector<std::string>{});
  EXPECT_LT(ShortestSpinZoneSeconds(data, kAssumedCatcherVolumeDepth), 1.0f) << "far below the 3 s charts allow";
}

TEST(LevelData, ErrorsNameTheFileAndTheField) {
  struct Case {
    std::function<void()> parse;
    const char* expected;
  };
  const std::string f = "assets/level/x.json";
  // The expected texts are searched for as parts of the message. In the third case the look is
  // unknown too and fields are absent, so the song number must be checked first: stages are
  // numbered by position, from 0.
  const Case cases[] = {
      {[&] { ParseTuning(R"({"speed": "fast"})", f); }, "x.json: field 'speed' must be a number"},
      {[&] { ParseStages(R"({"looks": [], "stages": [{"song": 0, "look": "Moon", "eventID": "Chips",
                          "specialEffectID": "S", "withSpaceship": false}]})", f); },
       "field 'stages[0].look' names no look"},
      {[&] { ParseStages(R"({"looks": [], "stages": [{"song": 1, "look": "x"}]})", f); }, "field 'stages[0].song' must be 0"},
      {[&] { ParseRoadObjects(R"({"templates": ["redChip", "spinZoneLeft"]})", f); },
       "field 'templates[1]' is a spin zone, but only payloads 10 and 11"},
      {[&] { ParseStyles(R"({"chipMaterials": {"red": {"name": "R"}, "blue": {"name": "B"}},
                          "styles": [{"name": "A", "firstPartColor": [1, 0, 0]}]})", f); },
       "field 'styles[0].firstPartColor' must hold exactly 4 numbers"},
  };
  for (const Case& c : cases) EXPECT_NE(ErrorOf(c.parse).find(c.expected), std::string::npos) << ErrorOf(c.parse);
}

TEST(LevelData, ColouredWallsNeedTwoGroupsAndAnAlphaMaterial) {
  // The bars are parallel and so form two groups, which leaves the materials as the reason for
  // refusal: neither "Cage" nor "Glass" contains "Alpha".
  const std::string look = R"({"looks": [{"name": "L", "sky": {"name": "S"}, "road": [{"name": "R"}], "coloredEQ": true,
      "bars": {"parallel": true, "count": 2, "first": [1, 0, 0], "step": [0, 0, 1], "size": [1, 1, 1],
               "materials": [{"name": "Cage"}, {"name": "Glass"}], "eqVector": [0, 1, 0], "eqMax": [1, 2, 1],
               "eqForce": 1, "eqForceBreakMultiplier": 0.1}}],
      "stages": [{"song": 0, "look": "L", "eventID": "Chips", "specialEffectID": "S", "withSpaceship": false}]})";
  EXPECT_NE(ErrorOf([&] { ParseStages(look, "stages.json"); }).find("one (and only one) with \"Alpha\""), std::string::npos);
}

TEST(LevelScene, LaysOutEveryDemoSongWithoutErrors) {
  if (!DemoSongsBuilt()) GTEST_SKIP() << "the demo songs are made by the build (target velmora_songs)";
  for (int song = 0; song < 5; ++song) {
    // Each song gets a fresh world and preferences file, so nothing carries over from the song
    // before.
    RealLevel level;
    engine::LogCapture log;
    level.Load(song);
    EXPECT_EQ(log.Count(engine::LogChannel::Error), 0) << "song " << song << ": "
                                                       << (log.Count(engine::LogChannel::Error) ? log.Texts(engine::LogChannel::Error)[0] : "");
    KoreoManager* koreo = KoreoManager::instance.Get();
    ASSERT_NE(koreo, nullptr);
    ASSERT_TRUE(koreo->koreo);
    const size_t events = koreo->koreo->Track("Chips").Count();
    EXPECT_GT(events, 20u) << "song " << song;
    EXPECT_EQ(koreo->allObjectsOnRoad.size(), events) << "song " << song;
    EXPECT_EQ(koreo->allObj, static_cast<int>(events));
    // This is what makes the exact count below hold: with fewer chips than chipsOnScreen,
    // CheckChips would activate none.
    EXPECT_GE(static_cast<int>(koreo->chips.size()), koreo->chipsOnScreen);
    int active = 0;
    for (const auto& chip : koreo->chips) active += chip->ActiveSelf();
    EXPECT_EQ(active, koreo->chipsOnScreen);
    // Every object after the first lies further up the road: the list is in road order.
    for (size_t i = 1; i < koreo->allObjectsOnRoad.size(); ++i)
      ASSERT_GT(koreo->allObjectsOnRoad[i]->transform().Position().z, koreo->allObjectsOnRoad[i - 1]->transform().Position().z);
  }
}

TEST(LevelScene, StagesLookDifferentAndCarryWhatTheCatcherReads) {
  if (!DemoSongsBuilt()) GTEST_SKIP() << "the demo songs are made by the build (target velmora_songs)";
  RealLevel level;
  level.Load(0);
  EffectManager& effects = *EffectManager::instance;
  ASSERT_EQ(effects.stages.size(), 5u);
  // Sets of pointers count distinct objects, so stages that share a look count once: five stages
  // need at least three different backgrounds and skies.
  std::set<const engine::GameObject*> backgrounds;
  std::set<const engine::Material*> skies;
  bool spaceship = false, walls = false;
  for (const StagesSettings& stage : effects.stages) {
    ASSERT_TRUE(stage.koreo);
    EXPECT_EQ(stage.eventID, "Chips");
    EXPECT_EQ(stage.specialEffectID, "SpecialEffect");
    ASSERT_TRUE(stage.background);
    backgrounds.insert(stage.background.Get());
    skies.insert(stage.skybox.get());
    spaceship |= stage.withSpaceship;
    engine::Transform& root = stage.background->transform();
    // The equalizer is looked up by position, as child 0 of the background, while the effect is
    // found by name.
    EXPECT_NE(root.GetChild(0).Object().GetComponent<IndependentEQ>(), nullptr);
    engine::Transform* effect = root.Find("SpecialEffect");
    ASSERT_NE(effect, nullptr);
    EXPECT_NE(effect->Object().GetComponent<engine::ParticleSystem>(), nullptr);
    if (stage.coloredEQ) {
      walls = true;
      engine::Transform& w = root.GetChild(0);
      ASSERT_GE(w.ChildCount(), 2);
      // The right group needs at least as many bars as the left, because EQStart throws when it
      // has fewer.
      EXPECT_GE(w.GetChild(1).ChildCount(), w.GetChild(0).ChildCount());
      const auto& materials = w.GetChild(0).GetChild(0).Object().GetComponent<engine::MeshRenderer>()->SharedMaterials();
      // The order is part of the contract: the material with "Alpha" in its name must be the
      // second of exactly two.
      ASSERT_EQ(materials.size(), 2u);
      EXPECT_NE(materials[1]->Name().find("Alpha"), std::string::npos);
    }
  }
  EXPECT_GE(backgrounds.size(), 3u);
  EXPECT_GE(skies.size(), 3u);
  EXPECT_TRUE(spaceship);
  // Without this, a set of stages with no coloured walls would pass while the wall checks inside
  // the loop had not run once.
  EXPECT_TRUE(walls);
  EXPECT_GE(effects.styles.size(), 4u);
}

TEST(LevelScene, TemplatesHaveTheShapesTheLayoutAndTheCatcherRead) {
  if (!DemoSongsBuilt()) GTEST_SKIP() << "the demo songs are made by the build (target velmora_songs)";
  RealLevel level;
  level.Load(0);
  const auto& storage = KoreoManager::instance->chipsStorage;
  // The index in this list is the payload of an event, so empty places have to stay in it to keep
  // the later templates at their numbers.
  ASSERT_EQ(storage.size(), 12u);
  for (int p : {0, 1}) {
    // The chip is a child of its template. The root marks the event's point on the road, and the
    // chip can sit a little behind it.
    engine::Transform& chip = storage[static_cast<size_t>(p)]->transform().GetChild(0);
    ASSERT_NE(chip.Object().GetComponent<Chip>(), nullptr);
    EXPECT_EQ(chip.Object().GetComponent<Chip>()->color, p == 0 ? PartColor::red : PartColor::blue);
    ASSERT_NE(chip.Object().GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_NEAR(chip.Object().GetComponent<engine::BoxCollider>()->WorldBounds().min.z,
                storage[static_cast<size_t>(p)]->transform().Position().z, 1e-5f)
        << "the face toward the catcher lies at the event's point, so it meets the ring on the beat";
    EXPECT_NE(chip.GetChild(0).Object().GetComponent<engine::SpriteRenderer>(), nullptr);
    EXPECT_NEAR(chip.Forward().z, -1.0f, 1e-5f) << "the catching ray runs from behind the chip toward the catcher";
    const auto* body = chip.GetChild(1).Object().GetComponent<engine::MeshRenderer>();
    // The same material object is expected, not an equal copy, so the chips and the effect manager
    // refer to one shared material.
    EXPECT_EQ(body->SharedMaterial(), p == 0 ? EffectManager::instance->redChipsMat : EffectManager::instance->blueChipsMat);
  }
  EXPECT_NE(storage[2]->GetComponent<engine::BoxCollider>(), nullptr);
  EXPECT_NE(storage[2]->Name().find("RoadLine"), std::string::npos);
  // Payloads 4 to 9 are left empty, and an event that carries one of them stops the layout with an
  // error.
  for (int p = 4; p <= 9; ++p) EXPECT_FALSE(storage[static_cast<size_t>(p)]) << p;
  EXPECT_NE(storage[3]->transform().Find("Exit")->Object().GetComponent<RoadExitTrigger>(), nullptr);
  for (int p : {10, 11}) {
    engine::Transform& zone = storage[static_cast<size_t>(p)]->transform();
    ASSERT_GE(zone.ChildCount(), 4);
    // This is the order before the layout: body, road line, end at 1, 2, 3. Laying a zone out
    // moves the body behind the other two.
    const SpinField* field = zone.GetChild(1).Object().GetComponent<SpinField>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->spinDir, p == 10 ? SpinDirection::left : SpinDirection::right);
    EXPECT_NE(zone.GetChild(1).Object().GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_NE(zone.GetChild(2).Object().Name().find("RoadLine"), std::string::npos);
    EXPECT_NE(zone.GetChild(3).Object().GetComponent<SpinDestroyTrigger>(), nullptr);
  }
}

// A spin zone laid out from the real templates and tuning passes through a stand-in for the
// catcher's own volume (and a part in front of it): the spin field must leave the volume before
// the road line enters it, and the destroy volume come last and meet no part.
TEST(LevelGeometry, AZoneLeavesTheCatcherInTheOrderThatLetsASpunZonePass) {
  const engine::Resources resources({VELMORA_SOURCE_ASSETS});
  const LevelData data = LoadLevelData(resources);
  testing_support::TriggerJournal journal;
  RigOptions o;
  // Speed, distance and delay come from the real tuning, so a change there that breaks the order
  // of contacts fails here.
  o.speed = data.tuning.speed;
  o.overDistance = data.tuning.overDistance;
  o.startMusicDelay = data.tuning.startMusicDelay;
  o.sampleRate = 8000;
  o.bpm = 120;  // 4000 samples per beat
  // With a single chip in the song, a larger value would leave it inactive, and the part could not
  // meet it.
  o.chipsOnScreen = 1;
  // In seconds of music, the chip comes at 1, the zone runs from 2 to 5 and the scenery follows at
  // 6.
  o.events = {Point(8000, level_test::kRed), Span(16000, 16000 + 3 * 8000, level_test::kLeftZone), Point(48000, level_test::kScenery)};
  o.customize = [&](engine::World& w, KoreoManager& koreo) {
    auto storage = BuildRoadObjectTemplates(w, data.roadObjects, {std::make_shared<engine::Material>("R"),
                                                                  std::make_shared<engine::Material>("B")}, 0.5f);
    // The real templates must be in place before the layout copies from them.
    koreo.chipsStorage = storage;
    // The catcher: a thin volume on the ring's axis and a part in front of it, at height 0.5.
    const float front = data.tuning.overDistance;
    engine::GameObject& catcher = w.CreateObject("Catcher");
    catcher.AddComponent<engine::Rigidbody>();
    catcher.transform().SetPosition({0, 0.5f, front - 1.45f});
    // Along the road the volume reaches from front - 1.53 to front - 1.37. It is 3 high, so it
    // also meets things above or below the part.
    catcher.AddComponent<engine::BoxCollider>().SetSize({0.8f, 3.0f, 0.16f});
    catcher.AddComponent<testing_support::TriggerRecorder>(journal);
    engine::GameObject& part = w.CreateObject("Part", &catcher.transform());
    part.transform().SetPosition({0, 0.5f, front - 0.45f});
    // The part spans front - 0.9 to front, so arriving objects touch it first and then cross a gap
    // of 0.47 before the volume. In height it covers 0.05 to 0.95, which the destroy volume and
    // the exit have to miss.
    part.AddComponent<engine::BoxCollider>().SetSize({0.9f, 0.9f, 0.9f});
    part.AddComponent<testing_support::TriggerRecorder>(journal);
  };
  LevelRig rig(o);
  rig.Load();
  rig.Tap();
  // Long enough for the start delay and the 6 s of music up to the scenery, which has to pass the
  // catcher as well.
  rig.StepSeconds(9);
  // Gives the position of the first matching entry, or the journal's size if there is none. Below,
  // a result equal to the size therefore means that it did not happen, and a smaller one that it
  // did.
  auto at = [&](const std::string& entry) {
    return std::find(journal.begin(), journal.end(), entry) - journal.begin();
  };
  const auto leaves = at("Catcher leave SpinField"), line = at("Catcher enter RoadLine"), end = at("Catcher enter SpinEnd");
  ASSERT_LT(leaves, static_cast<long>(journal.size())) << "the spin field never left the catcher's volume";
  EXPECT_LT(leaves, line);
  EXPECT_LT(line, end);
  EXPECT_LT(end, static_cast<long>(journal.size()));
  EXPECT_EQ(at("Part enter SpinEnd"), static_cast<long>(journal.size())) << "no part reaches the destroy volume";
  EXPECT_EQ(at("Part enter Exit"), static_cast<long>(journal.size())) << "no part reaches the scenery's exit";
  EXPECT_LT(at("Catcher enter Exit"), static_cast<long>(journal.size()));
  EXPECT_LT(at("Part enter Chip"), static_cast<long>(journal.size())) << "chips meet the part at the catching height";
  // The zone goes when its destroy volume meets the catcher and the scenery when its exit does, so
  // this also shows that both triggers acted and were not merely touched.
  ASSERT_EQ(rig.koreo->allObjectsOnRoad.size(), 1u) << "the zone and the scenery took themselves off the road";
  EXPECT_NE(rig.koreo->allObjectsOnRoad[0]->transform().GetChild(0).Object().GetComponent<Chip>(), nullptr)
      << "only the chip is left: taking it is the catching code's part";
}
