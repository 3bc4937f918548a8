/*
 * Turns fields of a scene's JSON into colours, vectors and particle settings. The forms with a
 * fallback use it only when the field is absent and otherwise go through the strict form, so a
 * malformed value is not replaced silently. A particle effect travels in two steps: ReadParticles
 * gathers the block into a plain ParticleData, and ApplyParticles copies that onto a particle
 * system.
 */
#include "game/scenes/SceneFields.h"

#include <vector>

namespace scene_fields {

engine::Color ReadColor(const engine::JsonFields& f, std::string_view field) {
  const std::vector<float> c = f.Floats(field, 4);
  return {c[0], c[1], c[2], c[3]};
}

engine::Color ReadColor(const engine::JsonFields& f, std::string_view field, engine::Color fallback) {
  return f.Has(field) ? ReadColor(f, field) : fallback;
}

engine::Vec3 ReadVec3(const engine::JsonFields& f, std::string_view field) {
  const std::vector<float> v = f.Floats(field, 3);
  return {v[0], v[1], v[2]};
}

engine::Vec3 ReadVec3(const engine::JsonFields& f, std::string_view field, engine::Vec3 fallback) {
  return f.Has(field) ? ReadVec3(f, field) : fallback;
}

engine::Vec2 ReadVec2(const engine::JsonFields& f, std::string_view field) {
  const std::vector<float> v = f.Floats(field, 2);
  return {v[0], v[1]};
}

engine::Vec2 ReadVec2(const engine::JsonFields& f, std::string_view field, engine::Vec2 fallback) {
  return f.Has(field) ? ReadVec2(f, field) : fallback;
}

// Fail does not return, which is why nothing follows it. A new shape needs a line here and its
// name in the message.
engine::ParticleShape ReadParticleShape(const engine::JsonFields& f, std::string_view field) {
  const std::string name = f.String(field, "sphere");
  if (name == "point") return engine::ParticleShape::Point;
  if (name == "sphere") return engine::ParticleShape::Sphere;
  if (name == "cone") return engine::ParticleShape::Cone;
  if (name == "circle") return engine::ParticleShape::Circle;
  if (name == "box") return engine::ParticleShape::Box;
  f.Fail(field, "must be one of point, sphere, cone, circle, box (found \"" + name + "\")");
}

// The placement key is part of the allowed list, so a block that uses the other kind's name for it
// is refused, as is "loop" where it is not wanted.
ParticleData ReadParticles(const engine::JsonFields& f, const char* placeField, bool withLoop) {
  if (withLoop)
    f.AllowOnly({placeField, "duration", "startLifetime", "startSpeed", "startSize", "emissionRate", "burstCount", "loop",
                 "startColor", "shape", "shapeRadius"});
  else
    f.AllowOnly({placeField, "duration", "startLifetime", "startSpeed", "startSize", "emissionRate", "burstCount",
                 "startColor", "shape", "shapeRadius"});
  // The defaults live in ParticleData: each read passes the member's present value as the
  // fallback, so a block without "emissionRate" keeps 10 and one without "duration" keeps 1.
  ParticleData p;
  // An absent placement means zero, right at the parent.
  p.position = ReadVec3(f, placeField, {});
  p.duration = f.Float("duration", p.duration);
  p.startLifetime = f.Float("startLifetime", p.startLifetime);
  p.startSpeed = f.Float("startSpeed", p.startSpeed);
  p.startSize = f.Float("startSize", p.startSize);
  p.emissionRate = f.Float("emissionRate", p.emissionRate);
  p.burstCount = f.Int("burstCount", p.burstCount);
  // Without withLoop the member stays false, and ApplyParticles then writes that false to the
  // system.
  if (withLoop) p.loop = f.Bool("loop", p.loop);
  p.startColor = ReadColor(f, "startColor", p.startColor);
  p.shape = ReadParticleShape(f, "shape");
  p.shapeRadius = f.Float("shapeRadius", p.shapeRadius);
  return p;
}

// The position is not copied, since it belongs to the object's transform; the caller has to place
// the object. A field added to ParticleData has to be copied here too.
void ApplyParticles(engine::ParticleSystem& system, const ParticleData& data) {
  system.duration = data.duration;
  system.loop = data.loop;
  system.startLifetime = data.startLifetime;
  system.startSpeed = data.startSpeed;
  system.startSize = data.startSize;
  system.emissionRate = data.emissionRate;
  system.burstCount = data.burstCount;
  system.startColor = data.startColor;
  system.shape = data.shape;
  system.shapeRadius = data.shapeRadius;
}

}  // namespace scene_fields
