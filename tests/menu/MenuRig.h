// The real main menu (scene 0 from the shipped assets) on a fresh preferences file, with the
// game's scenes registered and the local services installed, run frame by frame headless.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Resources.h"
#include "game/menu/MainMenu.h"
#include "game/progress/ProgressStore.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/MenuScene.h"
#include "game/uiscript/WidgetPaths.h"
#include "platform/headless/HeadlessBackend.h"
#include "sdk/analytics/AnalyticsService.h"
#include "storage/TempFolder.h"
#include "support/GameWorld.h"

namespace menu_test {

struct MenuRig {
  testing_support::TempFolder data;
  engine::Preferences prefs{data / "prefs.json"};
  engine::Resources resources{{VELMORA_SOURCE_ASSETS, VELMORA_GENERATED_ASSETS}};
  engine::World world;
  HeadlessBackend backend;

  MenuRig() {
    testing_support::WireGameWorld(world, prefs, resources, data.Path());
    RegisterGameScenes(world);
  }
  ~MenuRig() { Orvane::Velmora::ProgressStore::Unbind(); }

  void Step() { backend.Step(world); }

  // Builds the menu and runs its first frame (every Start).
  MainMenu& Open() {
    world.LoadScene(kMenuSceneIndex);
    Step();
    EXPECT_TRUE(MainMenu::instance) << "the menu did not build";
    return *MainMenu::instance;
  }
  void Run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) Step();
  }

  engine::GameObject& At(const std::string& path) {
    std::string why;
    engine::GameObject* object = Orvane::Velmora::FindByPath(world, "MainMenu/" + path, why);
    if (!object) throw std::runtime_error("no widget MainMenu/" + path + ": " + why);
    return *object;
  }
  template <class T>
  T& Get(const std::string& path) {
    return At(path).RequireComponent<T>();
  }
  bool Shown(const std::string& path) { return At(path).ActiveInHierarchy(); }

  std::vector<std::string> Events() {
    auto* analytics = world.FindService<sdk::AnalyticsService>();
    return analytics ? analytics->LoggedEventNames() : std::vector<std::string>{};
  }
  int EventCount(const std::string& name) {
    int n = 0;
    for (const auto& e : Events()) n += e == name;
    return n;
  }
  // What is on disk now (the writers that save at once have put it there).
  engine::Preferences OnDisk() { return engine::Preferences(data / "prefs.json"); }

  static std::string Row(int id) { return "Column/Pages/AllSongs/SongList/Content/Song" + std::to_string(id); }
};

}  // namespace menu_test
