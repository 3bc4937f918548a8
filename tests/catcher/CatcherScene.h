// A small level for catcher tests: the real catcher from assets/level/catcher.json (road tuning from
// tests/fixtures/catcher), a stage list, the level driver and the HUD as plain objects whose
// operations the catcher calls, and a road parent that the test moves by hand with road objects
// shaped as the level's templates are (chips facing the catcher, road lines, spin zones).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Image.h"
#include "game/catcher/CatcherController.h"
#include "game/catcher/CatcherPart.h"
#include "game/level/Chip.h"
#include "game/level/EffectManager.h"
#include "game/level/KoreoManager.h"
#include "game/level/RoadLine.h"
#include "game/level/SpinDestroyTrigger.h"
#include "game/level/SpinField.h"
#include "game/level/UI_Manager.h"
#include "game/progress/ProgressStore.h"
#include "game/progress/Settings.h"
#include "game/scenes/LevelScene.h"
#include "storage/TempFolder.h"

namespace catcher_test {

inline constexpr float kSpeed = 10;        // tests/fixtures/catcher/level/tuning.json
inline constexpr float kOverDistance = 3;  // the front part's face

// What became of a chip, noted when its object is destroyed (a judged chip's road object goes at
// the end of the frame that judged it, so the test cannot look at it afterwards).
struct ChipFate {
  bool destroyed = false;
  bool catched = false;
  bool colliderOn = false;
};

class ChipWitness : public engine::ComponentOf<ChipWitness> {
 public:
  explicit ChipWitness(ChipFate& fate) : fate_(&fate) {}
  void OnDestroy() override {
    fate_->destroyed = true;
    if (auto* chip = Object().GetComponent<Chip>()) fate_->catched = chip->catched;
    if (auto* box = Object().GetComponent<engine::BoxCollider>()) fate_->colliderOn = box->Enabled();
  }

 private:
  ChipFate* fate_;
};

class CatcherScene : public ::testing::Test {
 protected:
  CatcherScene() {
    Orvane::Velmora::ProgressStore::Bind(prefs, resources, "Velmora");
    world.SetPreferences(&prefs);
    world.SetResources(&resources);

    effects = &world.CreateObject("Effects").AddComponent<EffectManager>();
    stage.withSpaceship = true;

    // The level driver and the HUD are not started here: their own start-ups need the whole
    // level. The catcher only calls their operations and reads their lists and flags.
    koreo = &world.CreateTemplate("Level").AddComponent<KoreoManager>();
    KoreoManager::instance = *koreo;
    koreo->allObj = 100;  // a run long enough that a miss opens the second chance
    hud = &world.CreateTemplate("Hud").AddComponent<UI_Manager>();
    UI_Manager::instance = *hud;
    hud->_koreo = *koreo;
    koreo->_uiManager = *hud;  // the end of a run goes through the level driver to the HUD
    secondChancePanel = &world.CreateObject("SecondChancePanel");
    secondChancePanel->SetActive(false);
    hud->secondChancePanel = *secondChancePanel;
    hud->counterFill = world.CreateObject("CounterFill").AddComponent<engine::ui::Image>();

    catcher = &BuildCatcher(world);
    road = &world.CreateObject("Road").transform();
    koreo->chipsParent = *road;
  }

  // A failure inside any hook is logged and stops that hook only: a test that passes must have
  // logged none.
  void TearDown() override {
    for (const auto& text : log.Texts(engine::LogChannel::Error)) ADD_FAILURE() << "logged error: " << text;
  }

  ~CatcherScene() override {
    KoreoManager::instance = nullptr;
    UI_Manager::instance = nullptr;
    CatcherController::instance = nullptr;
    CatcherBase::instance = nullptr;
    EffectManager::instance = nullptr;
    Orvane::Velmora::ProgressStore::Unbind();
  }

  // Runs the first frame: creation and start-ups, as the level scene does after its build.
  void Begin() {
    effects->stages = {stage};
    world.Frame(dt);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Frame(dt);
  }
  // Frames while the road moves toward the catcher at the tuning's speed.
  void RoadFrames(int count) {
    for (int i = 0; i < count; ++i) {
      road->SetPosition(road->Position() - engine::Vec3{0, 0, kSpeed * static_cast<float>(dt)});
      world.Frame(dt);
    }
  }

  // --- Road objects, shaped as the level's templates ---
  // The chip's fate is noted in `fate` when given.
  engine::GameObject& AddChip(PartColor color, float z, ChipFate* fate = nullptr) {
    engine::GameObject& root = world.CreateObject(color == PartColor::red ? "RedChip" : "BlueChip", road);
    root.transform().SetPosition({0, 0, z});
    engine::GameObject& chip = world.CreateObject("Chip", &root.transform());
    if (fate) chip.AddComponent<ChipWitness>(*fate);  // first, so it sees the others before they go
    chip.transform().SetLocalRotation(engine::Quat::Euler(0, 180, 0));  // faces the catcher
    chip.AddComponent<Chip>().color = color;
    chip.AddComponent<engine::BoxCollider>().SetSize({0.7f, 0.7f, 0.6f});
    world.CreateObject("Cage", &chip.transform()).AddComponent<engine::SpriteRenderer>().color =
        color == PartColor::red ? engine::Color{1, 0, 0, 1} : engine::Color{0, 0, 1, 1};
    koreo->chips.emplace_back(chip);
    koreo->allObjectsOnRoad.emplace_back(root);
    return chip;
  }

  engine::GameObject& AddRoadLine(float z, engine::Transform* parent = nullptr) {
    engine::GameObject& line = world.CreateObject("RoadLine", parent ? parent : road);
    line.transform().SetPosition({0, 0, z});
    line.AddComponent<engine::BoxCollider>().SetSize({3, 0.2f, 0.2f});
    line.AddComponent<RoadLine>();
    if (!parent) koreo->allObjectsOnRoad.emplace_back(line);
    return line;
  }

  // A zone from z to z + length: the spin field's body, then the road line and the destroy volume
  // (below the parts, behind the line) at its end.
  engine::GameObject& AddSpinZone(SpinDirection direction, float z, float length) {
    engine::GameObject& root = world.CreateObject("SpinZone", road);
    root.transform().SetPosition({0, 0, z});
    world.CreateObject("Sign", &root.transform());
    engine::GameObject& body = world.CreateObject("SpinField", &root.transform());
    body.transform().SetPosition({0, 0, z + length * 0.5f});
    auto& field = body.AddComponent<SpinField>();
    field.spinDir = direction;
    body.AddComponent<engine::BoxCollider>().SetSize({2.9f, 1, length - 0.6f});
    AddRoadLine(z + length, &root.transform());
    engine::GameObject& end = world.CreateObject("SpinEnd", &root.transform());
    end.transform().SetPosition({0, 0, z + length});
    auto& destroy = end.AddComponent<engine::BoxCollider>();
    destroy.SetSize({1, 0.4f, 0.2f});
    destroy.SetCenter({0, -1, 0.5f});
    end.AddComponent<SpinDestroyTrigger>();
    koreo->allObjectsOnRoad.emplace_back(root);
    return root;
  }

  // --- Reading the catcher ---
  CatcherPart& Part(int index) const {
    return catcher->catcherRotatableTransform->GetChild(index).Object().RequireComponent<CatcherPart>();
  }
  engine::Color PartColorNow(int index) const {
    return Part(index).Object().RequireComponent<engine::MeshRenderer>().material().GetColor(
        CatcherController::baseColorID);
  }
  engine::Animator& AimAnimator(int index) const {
    return Part(index).graphic->Object().RequireComponent<engine::Animator>();
  }
  float RingYaw() const {
    const engine::Vec3 f = catcher->catcherRotatableTransform->Forward();
    return std::atan2(f.x, f.z) * engine::kRadToDeg;
  }
  // Holds the pointer (pressing it first when it was up) at x for the coming frame.
  void Pointer(bool held, float x, float y = 500) { world.input().SetPointer(held, {x, y}); }

  engine::LogCapture log;
  testing_support::TempFolder data;
  engine::Preferences prefs{data / "prefs.json"};
  engine::Resources resources{{VELMORA_TEST_FIXTURES "/catcher", VELMORA_SOURCE_ASSETS}};
  engine::World world;
  StagesSettings stage;
  EffectManager* effects = nullptr;
  KoreoManager* koreo = nullptr;
  UI_Manager* hud = nullptr;
  engine::GameObject* secondChancePanel = nullptr;
  CatcherController* catcher = nullptr;
  engine::Transform* road = nullptr;
  double dt = 1.0 / 60;
};

}  // namespace catcher_test
