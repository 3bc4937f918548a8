// Values as every scene data file writes them: colours, vectors, and the particle effect block.
// Each read stops with an error naming the file and the field when the value is malformed.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"
#include "engine/storage/JsonFields.h"

namespace scene_fields {

// [r, g, b, a]
engine::Color ReadColor(const engine::JsonFields& f, std::string_view field);
engine::Color ReadColor(const engine::JsonFields& f, std::string_view field, engine::Color fallback);
// [x, y, z]
engine::Vec3 ReadVec3(const engine::JsonFields& f, std::string_view field);
engine::Vec3 ReadVec3(const engine::JsonFields& f, std::string_view field, engine::Vec3 fallback);
// [x, y]
engine::Vec2 ReadVec2(const engine::JsonFields& f, std::string_view field);
engine::Vec2 ReadVec2(const engine::JsonFields& f, std::string_view field, engine::Vec2 fallback);

// "point", "sphere" (the default when the field is absent), "cone", "circle" or "box".
engine::ParticleShape ReadParticleShape(const engine::JsonFields& f, std::string_view field);

// A particle effect as the level's stages and the catcher describe it.
struct ParticleData {
  engine::Vec3 position{};  // where the effect sits under its parent
  float duration = 1, startLifetime = 1, startSpeed = 3, startSize = 0.2f, emissionRate = 10;
  int burstCount = 0;
  bool loop = false;
  engine::Color startColor = engine::Color::White();
  engine::ParticleShape shape = engine::ParticleShape::Sphere;
  float shapeRadius = 0.5f;
};

// Where the block is placed is named by `placeField` ("position" in a stage, "offset" from the
// ring's centre in the catcher); "loop" is read only where `withLoop` allows it.
ParticleData ReadParticles(const engine::JsonFields& f, const char* placeField, bool withLoop);
void ApplyParticles(engine::ParticleSystem& system, const ParticleData& data);

}  // namespace scene_fields
