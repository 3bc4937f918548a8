// Small makers shared by the level scene's builders: materials, shapes, sprites and particles
// from their designer data.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "game/scenes/level/LevelData.h"

namespace level_scene {

engine::MaterialPtr MakeMaterial(const MaterialData& data);
// A child (template child when `parent` is a template) drawing the shape, with `material`, or the
// shape's own one when `material` is null.
engine::GameObject& MakeShape(engine::World& world, engine::Transform& parent, const ShapeData& shape,
                              engine::MaterialPtr material = nullptr);
engine::GameObject& MakeSprite(engine::World& world, engine::Transform& parent, const std::string& name,
                               const SpriteData& sprite);
using scene_fields::ApplyParticles;
// A template child under a template parent, or a scene object under a scene object.
engine::GameObject& MakeChild(engine::World& world, engine::Transform& parent, std::string name);

}  // namespace level_scene
