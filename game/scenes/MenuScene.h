// Scene 0: the start menu, built from assets/menu/start_menu.json, with the services bridge's
// manager (created with the first scene and kept for the process).
#pragma once

#include "game/SceneIndices.h"

namespace engine {
class World;
}

void BuildMenuScene(engine::World& world);
