// A level scene reduced to what the HUD reads: the HUD from the shipped assets/level/hud.json, a
// road parent it measures, the level driver and catcher as idle stand-ins (their own hooks off, so
// only the HUD runs), a main camera, the services bridge, and a menu scene to go back to. Every
// error logged during a test fails it, unless the test takes the errors it expects.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/catcher/CatcherController.h"
#include "game/level/KoreoManager.h"
#include "game/level/UI_Manager.h"
#include "game/progress/ProgressStore.h"
#include "game/progress/Settings.h"
#include "game/progress/StoredKeys.h"
#include "game/scenes/LevelScene.h"
#include "game/services/BridgeSetup.h"
#include "game/services/TavrelManager.h"
#include "services/ServicesTestKit.h"
#include "storage/TempFolder.h"
#include "support/GameWorld.h"

namespace hud_test {

using engine::GameObject;
using engine::Vec2;
using Orvane::Velmora::ProgressStore;
using Orvane::Velmora::Settings;
namespace Keys = Orvane::Velmora::StoredKeys;

// Distance from the road parent to the last road object: progress is the road's travel over this.
inline constexpr float kRoadLength = 100.0f;

class HudRig : public ::testing::Test {
 protected:
  engine::LogCapture log;
  testing_support::TempFolder data;
  engine::Preferences prefs{data / "prefs.json"};
  engine::Resources resources{{VELMORA_SOURCE_ASSETS, VELMORA_GENERATED_ASSETS}};
  engine::World world;
  engine::ScriptedInput pointer{world.input()};
  int menuBuilds = 0;
  int levelBuilds = 0;

  // The current level scene's pieces (refreshed by every build of scene 1).
  engine::Ref<UI_Manager> ui;
  engine::Ref<KoreoManager> koreo;
  engine::Ref<CatcherController> catcher;
  engine::Ref<engine::ParticleSystem> starPS;
  engine::Ref<engine::Transform> road;

  HudRig() {
    testing_support::WireGameWorld(world, prefs, resources, data / "user");
    // Initialised analytics send at once, so every event lands in the service's record file.
    Tavrel::TavrelManager::Instance()->analyticsManager->RefreshActivation();
    world.RegisterScene(0, [this](engine::World& w) {
      ++menuBuilds;
      w.CreateObject("Menu");
    });
    world.RegisterScene(kLevelSceneIndex, [this](engine::World& w) { BuildLevel(w); });
  }
  ~HudRig() override {
    world.Quit();
    ProgressStore::Unbind();
  }

  void TearDown() override {
    for (const std::string& error : log.Texts(engine::LogChannel::Error)) ADD_FAILURE() << "error logged: " << error;
  }

  // Loads the level with the tutorial already done (or not) and runs its first frame (an even one).
  void StartLevel(bool tutorialDone = true, int songId = 0) {
    if (tutorialDone) prefs.SetInt(Keys::First, 1);
    Settings::SetTargetTrackID(songId);
    world.LoadScene(kLevelSceneIndex);
    Frame();
  }

  void Frame(double seconds = 1.0 / 60) {
    pointer.Apply();
    world.Frame(seconds);
  }
  void RunFor(double seconds) {
    const double end = world.time().time + seconds;
    while (world.time().time < end - 1e-9) Frame();
  }
  // Moves the road parent to z and runs the next even frame (after an odd one when needed).
  void EvenFrameAt(float z) {
    if (world.time().frameCount % 2 != 0) Frame();
    road->SetPosition({0, 0, z});
    Frame();
  }
  void Tap(Vec2 at) {
    pointer.Press(at);
    Frame();
    pointer.Release();
    Frame();
  }
  void TapOn(const GameObject& object) { Tap(engine::ui::ScreenCenterOf(object)); }

  // Sets how many of the run's road objects are still on the road.
  void ObjectsLeftOnRoad(int total, int left) {
    koreo->allObj = total;
    koreo->allObjectsOnRoad.clear();
    for (int i = 0; i < left; ++i) koreo->allObjectsOnRoad.emplace_back(world.CreateObject("road object"));
  }

  int StoredStars() const { return Settings::Tracks().at(Settings::GetTargetTrackID())->GetStars(); }

  std::vector<std::string> SentEvents() const {
    std::vector<std::string> names;
    for (auto& r :
         services_test::RecordsOf(data / "user" / Tavrel::kServiceRecordsFolder / "analytics.jsonl", "app_event"))
      names.push_back(r["name"]);
    return names;
  }

 private:
  void BuildLevel(engine::World& w) {
    ++levelBuilds;
    w.CreateObject("Main Camera").AddComponent<engine::Camera>().isMain = true;
    GameObject& roadParent = w.CreateObject("Road");
    auto& driver = w.CreateObject("Level").AddComponent<KoreoManager>();
    driver.SetEnabled(false);
    GameObject& catcherObject = w.CreateObject("Catcher");
    auto& catcher = catcherObject.AddComponent<CatcherController>();
    catcher.SetEnabled(false);
    catcher.starPS = w.CreateObject("StarPS", &catcherObject.transform()).AddComponent<engine::ParticleSystem>();

    UI_Manager& hud = BuildLevelHud(w);
    // What the level driver's layout writes into the HUD.
    hud.startZ = roadParent.transform().Position().z - kRoadLength;
    hud.finishVec = roadParent.transform();
    driver._uiManager = hud;
    // What the catcher's start-up links (it is off here), so its miss code runs as in the game.
    catcher._koreo = driver;
    catcher._uiManager = hud;

    ui = hud;
    koreo = driver;
    this->catcher = catcher;
    starPS = catcher.starPS;
    road = roadParent.transform();
  }
};

}  // namespace hud_test
