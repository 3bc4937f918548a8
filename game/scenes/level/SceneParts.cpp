/*
 * Turns designer data into engine objects. MakeChild chooses between a template node and a scene
 * node by asking its parent, and the shape and sprite makers create their objects through it, so a
 * subtree built here follows the kind of its root. MakeShape falls back on MakeMaterial when its
 * caller passes no material.
 */
#include "game/scenes/level/SceneParts.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace level_scene {

// Each call creates a new Material, even for equal data, so a caller that wants several renderers
// to share one must keep the returned pointer and pass it around.
engine::MaterialPtr MakeMaterial(const MaterialData& data) {
  auto material = std::make_shared<engine::Material>(data.name, data.shader);
  material->SetTexturePath(data.texture);
  material->SetBlend(data.blend);
  for (const auto& [property, color] : data.colors) material->SetColor(property, color);
  return material;
}

engine::GameObject& MakeChild(engine::World& world, engine::Transform& parent, std::string name) {
  return parent.Object().IsTemplate() ? world.CreateTemplate(std::move(name), &parent)
                                      : world.CreateObject(std::move(name), &parent);
}

engine::GameObject& MakeShape(engine::World& world, engine::Transform& parent, const ShapeData& shape,
                              engine::MaterialPtr material) {
  engine::GameObject& object = MakeChild(world, parent, shape.name);
  object.transform().SetLocalPosition(shape.position);
  object.transform().SetLocalRotation(engine::Quat::Euler(shape.rotation));
  object.transform().SetLocalScale(shape.scale);
  auto& renderer = object.AddComponent<engine::MeshRenderer>();
  renderer.SetMesh(engine::MeshShape::Primitive(shape.kind));
  // A shape with no material of its own needs one passed in, because its own is read only when the
  // argument is null.
  renderer.SetSharedMaterial(material ? std::move(material) : MakeMaterial(shape.material.value()));
  return object;
}

engine::GameObject& MakeSprite(engine::World& world, engine::Transform& parent, const std::string& name,
                               const SpriteData& sprite) {
  engine::GameObject& object = MakeChild(world, parent, name);
  auto& renderer = object.AddComponent<engine::SpriteRenderer>();
  renderer.sprite = sprite.sprite;
  renderer.size = sprite.size;
  renderer.color = sprite.color;
  return object;
}

}  // namespace level_scene
