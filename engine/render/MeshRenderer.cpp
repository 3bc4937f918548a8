/*
 * Keeps a renderer's material slots with a flag for each that tells its own copies from shared
 * materials, and turns local boxes into world boxes. Asking for an own material through material()
 * or materials() fills an unflagged slot with a copy, or a new material if the slot is null, and
 * flags it. Assigning a shared material clears the flag, so the next such request copies again.
 */
#include "engine/render/MeshRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

Bounds TransformBounds(const Transform& transform, const Bounds& local) {
  // The box's centre and its three half-axes carried through the whole placement chain; the world
  // box is then as wide on each axis as the half-axes reach together.
  const Vec3 c = transform.TransformPoint(local.center);
  // Subtracting c removes the translation and leaves a bare half-axis. Half-sizes 1, 1, 1 turned
  // 45 degrees about z reach 0.71, 0.71 and 0 along x, so the world half-size there is 1.41.
  const Vec3 ax = transform.TransformPoint(local.center + Vec3{local.extents.x, 0, 0}) - c;
  const Vec3 ay = transform.TransformPoint(local.center + Vec3{0, local.extents.y, 0}) - c;
  const Vec3 az = transform.TransformPoint(local.center + Vec3{0, 0, local.extents.z}) - c;
  return {c,
          {std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x), std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
           std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)}};
}

// owned_ stays empty: with the flags copied too, material() on the copy would return the
// original's own material, and recolouring one would recolour both.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : ComponentOf<MeshRenderer>(other), mesh_(other.mesh_), materials_(other.materials_) {}

void MeshRenderer::SetOwned(size_t index, bool owned) {
  // An empty list means no own copies: a copied renderer (one per road object) allocates none.
  if (index >= owned_.size()) {
    if (!owned) return;
    // Sized from the material list, so a slot must be added to materials_ before it is flagged.
    owned_.resize(materials_.size(), false);
  }
  owned_[index] = owned;
}

void MeshRenderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
  materials_ = std::move(materials);
  owned_.clear();
}

const MaterialPtr& MeshRenderer::SharedMaterial() const {
  static const MaterialPtr kNone;
  return materials_.empty() ? kNone : materials_.front();
}

void MeshRenderer::SetSharedMaterial(MaterialPtr material) {
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
    owned_.clear();
  } else {
    materials_[0] = std::move(material);
    SetOwned(0, false);
  }
}

Material& MeshRenderer::material() {
  if (materials_.empty()) {
    materials_.push_back(std::make_shared<Material>(Object().Name() + " (Instance)"));
    SetOwned(0, true);
  } else if (!OwnsMaterial(0)) {
    materials_[0] = materials_[0] ? materials_[0]->Instance() : std::make_shared<Material>(Object().Name() + " (Instance)");
    SetOwned(0, true);
  }
  return *materials_[0];
}

const std::vector<MaterialPtr>& MeshRenderer::materials() {
  for (size_t i = 0; i < materials_.size(); ++i)
    if (!OwnsMaterial(i)) {
      materials_[i] = materials_[i] ? materials_[i]->Instance() : std::make_shared<Material>();
      SetOwned(i, true);
    }
  return materials_;
}

Bounds MeshRenderer::WorldBounds() const { return TransformBounds(GetTransform(), LocalBounds()); }

}  // namespace engine
