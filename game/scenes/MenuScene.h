// Scene 0: the start menu, built from assets/menu/start_menu.json, with the services bridge's
// manager (created with the first scene and kept for the process).
#pragma once

namespace engine {
class World;
}

inline constexpr int kMenuSceneIndex = 0;

void BuildMenuScene(engine::World& world);
