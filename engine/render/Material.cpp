/*
 * Keeps a material's colours and numbers in lists of id and value pairs, searched from the front.
 * Setters overwrite the entry they find or append one, so an id appears at most once per list, and
 * then raise the version.
 */
#include "engine/render/Material.h"

namespace engine {

namespace {
template <class V>
V* FindProperty(std::vector<std::pair<int, V>>& list, int id) {
  // The result points into the vector, so it is good only until the next append, which may move
  // the entries.
  for (auto& [key, value] : list)
    if (key == id) return &value;
  return nullptr;
}
template <class V>
const V* FindProperty(const std::vector<std::pair<int, V>>& list, int id) {
  for (auto& [key, value] : list)
    if (key == id) return &value;
  return nullptr;
}
}  // namespace

void Material::SetColor(int propertyId, Color color) {
  // Colours are rewritten every frame by easing code: overwrite in place so only the first write allocates.
  if (Color* existing = FindProperty(colors_, propertyId))
    *existing = color;
  else
    colors_.emplace_back(propertyId, color);
  // Counts writes, not differences: setting the same colour again still raises it.
  ++version_;
}

Color Material::GetColor(int propertyId) const {
  const Color* found = FindProperty(colors_, propertyId);
  return found ? *found : Color::White();
}

bool Material::HasColor(int propertyId) const { return FindProperty(colors_, propertyId) != nullptr; }

void Material::SetFloat(int propertyId, float value) {
  if (float* existing = FindProperty(floats_, propertyId))
    *existing = value;
  else
    floats_.emplace_back(propertyId, value);
  ++version_;
}

float Material::GetFloat(int propertyId) const {
  const float* found = FindProperty(floats_, propertyId);
  return found ? *found : 0.0f;
}

bool Material::HasFloat(int propertyId) const { return FindProperty(floats_, propertyId) != nullptr; }

std::shared_ptr<Material> Material::Instance() const {
  auto copy = std::make_shared<Material>(*this);
  copy->name_ = name_ + " (Instance)";
  // The copy counts its own changes from 0, so versions are comparable only within one material
  // object.
  copy->version_ = 0;
  return copy;
}

}  // namespace engine
