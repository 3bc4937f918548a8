// Scene 0: the main menu, built from assets/menu/main_menu.json (layout, templates, the menu's
// designer values, the colour-set entries and the paths that link the components), with the
// services bridge's manager (created with the first scene and kept for the process).
#pragma once

#include "game/SceneIndices.h"

namespace engine {
class JsonFields;
class World;
}

inline constexpr const char* kMenuAsset = "menu/main_menu.json";

void BuildMenuScene(engine::World& world);

// The main menu's ads switch (haveAd) as the menu's file sets it.
bool ReadHaveAd(const engine::JsonFields& menuFile);
