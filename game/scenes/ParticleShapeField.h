// Reads a particle effect's emission shape by name, for every scene data file that describes effects.
#pragma once

#include <string>
#include <string_view>

#include "engine/render/ParticleSystem.h"
#include "engine/storage/JsonFields.h"

// "point", "sphere" (the default when the field is absent), "cone", "circle" or "box"; anything
// else stops the read with an error naming the file and the field.
inline engine::ParticleShape ReadParticleShape(const engine::JsonFields& f, std::string_view field) {
  const std::string name = f.String(field, "sphere");
  if (name == "point") return engine::ParticleShape::Point;
  if (name == "sphere") return engine::ParticleShape::Sphere;
  if (name == "cone") return engine::ParticleShape::Cone;
  if (name == "circle") return engine::ParticleShape::Circle;
  if (name == "box") return engine::ParticleShape::Box;
  f.Fail(field, "must be one of point, sphere, cone, circle, box (found \"" + name + "\")");
}
