// Registers the game's scenes with a world: 0 the main menu, 1 the level. Every scene holds the
// services bridge's manager, since whichever scene comes first creates the one that lives on.
#pragma once

namespace engine {
class World;
}

void RegisterGameScenes(engine::World& world);
