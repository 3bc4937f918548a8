// Scene 1, the level, built from assets/level: the level driver with its stages, styles and
// road-object templates, the catcher, the HUD, camera and scenery.
#pragma once

#include "game/SceneIndices.h"

namespace engine {
class World;
}
class CatcherController;
class UI_Manager;

// Registers with world.RegisterScene(kLevelSceneIndex, ...).
void BuildLevelScene(engine::World& world);

// Pieces of the level scene, each built from its own asset file and called by BuildLevelScene.
// The catcher: ring of parts, aims, middle, walls' road-line sprites, effects, spaceship, camera.
CatcherController& BuildCatcher(engine::World& world);
// The HUD canvas with tutorial template, tap hint, second-chance panel and result screen.
UI_Manager& BuildLevelHud(engine::World& world);
