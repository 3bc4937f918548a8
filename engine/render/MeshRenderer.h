// Draws a mesh shape with a list of materials. The list holds shared materials; material() gives
// this renderer its own copy of the first one on first use (later calls return the same copy), so
// recolouring one part does not recolour every part that started from the same material.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/MeshShape.h"

namespace engine {

class MeshRenderer : public ComponentOf<MeshRenderer> {
 public:
  MeshRenderer() = default;
  // A copy (template instantiation) shares the original's materials and owns none of them yet.
  MeshRenderer(const MeshRenderer& other);

  const MeshShape& Mesh() const { return mesh_; }
  void SetMesh(MeshShape mesh) { mesh_ = std::move(mesh); }

  // Shared materials: the objects themselves, not copies. Assigning the list drops any own copies.
  const std::vector<MaterialPtr>& SharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<MaterialPtr> materials);
  // First shared material, or null.
  const MaterialPtr& SharedMaterial() const;
  void SetSharedMaterial(MaterialPtr material);

  // This renderer's own copy of its first material, made from the shared one on first use.
  // Without any material an empty one is made. The copy lives as long as the renderer uses it.
  Material& material();
  // The same own copy as a pointer, for code that keeps it (a part keeps its material copy).
  const MaterialPtr& OwnMaterial() {
    material();
    return materials_.front();
  }
  // Own copies of every material slot (made where missing), in slot order.
  const std::vector<MaterialPtr>& materials();
  // Whether slot `index` holds a copy that this renderer made for itself.
  bool OwnsMaterial(size_t index) const { return index < owned_.size() && owned_[index]; }

  // Bounds of the mesh in local space, and as an axis-aligned box in world space (through the
  // object's full world placement: position, rotation and scale of every parent).
  Bounds LocalBounds() const { return mesh_.LocalBounds(); }
  Bounds WorldBounds() const;

 private:
  void SetOwned(size_t index, bool owned);

  MeshShape mesh_;
  std::vector<MaterialPtr> materials_;
  std::vector<bool> owned_;  // per slot: a copy this renderer made (empty: none)
};

// World-space axis-aligned box around a local box placed by a transform.
Bounds TransformBounds(const class Transform& transform, const Bounds& local);

}  // namespace engine
