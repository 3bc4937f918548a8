#include "game/scenes/GameScenes.h"

#include "engine/core/World.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/MenuScene.h"
#include "game/services/TavrelManager.h"

void RegisterGameScenes(engine::World& world) {
  world.RegisterScene(kMenuSceneIndex, BuildMenuScene);
  world.RegisterScene(kLevelSceneIndex, [](engine::World& w) {
    // A later copy destroys itself on creation, so this only matters when the level comes first.
    Tavrel::TavrelManager::AddToScene(w);
    BuildLevelScene(w);
  });
}
