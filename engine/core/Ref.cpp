/*
 * Backs Ref with lookups from an original to its copy and with shared handles made from raw
 * pointers, which work only for objects already owned by a shared_ptr.
 */
#include "engine/core/Ref.h"

#include "engine/core/GameObject.h"

namespace engine {

// Null means the object was not recorded as copied, and Ref::Remap then keeps its old target.
std::shared_ptr<GameObject> RefRemap::Find(const GameObject* from) const {
  auto it = objects_.find(from);
  return it == objects_.end() ? nullptr : it->second;
}

std::shared_ptr<Component> RefRemap::Find(const Component* from) const {
  auto it = components_.find(from);
  return it == components_.end() ? nullptr : it->second;
}

namespace detail {

std::shared_ptr<GameObject> SharedOf(GameObject* object) { return object->shared_from_this(); }

std::shared_ptr<Component> SharedOf(Component* component) { return component->shared_from_this(); }

std::shared_ptr<Transform> SharedOf(Transform* transform) {
  // Aliasing: the handle shares the owning object's lifetime while pointing at its transform.
  return std::shared_ptr<Transform>(transform->Object().shared_from_this(), transform);
}

GameObject* OwnerOf(const Transform* transform) { return &transform->Object(); }

GameObject* OwnerOf(const Component* component) { return &component->Object(); }

}  // namespace detail
}  // namespace engine
