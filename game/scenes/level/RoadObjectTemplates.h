// The road-object templates of the level driver's chipsStorage, indexed by event payload, built
// from road-objects.json. Heights in that file are relative to the catching height: the height of
// the ring's centre, where chips travel.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "game/scenes/level/LevelData.h"

namespace level_scene {

struct ChipMaterials {
  engine::MaterialPtr red, blue;
};

std::vector<engine::Ref<engine::GameObject>> BuildRoadObjectTemplates(engine::World& world, const RoadObjectsData& data,
                                                                      const ChipMaterials& chipMaterials,
                                                                      float catchingHeight);

}  // namespace level_scene
