/*
 * Turns raw scene pointers into shared handles and finds the copy that belongs to an original.
 * Each RefRemap table is filled in whatever order the copy runs; a Find sorts it if needed, then
 * searches by halves. That sort happens inside a const call, so two threads must not query one map
 * at once.
 */
#include "engine/core/Ref.h"

#include <algorithm>
#include <functional>

#include "engine/core/GameObject.h"

namespace engine {

template <class T>
T* RefRemap::Lookup(Table<T>& table, const T* from) {
  auto& entries = table.entries;
  // std::less orders pointers to unrelated objects, which plain < does not promise; Push judges
  // sortedness by the same order.
  const std::less<const T*> less;
  if (!table.sorted) {
    std::sort(entries.begin(), entries.end(), [&](const auto& a, const auto& b) { return less(a.first, b.first); });
    table.sorted = true;
  }
  auto it = std::lower_bound(entries.begin(), entries.end(), from,
                             [&](const std::pair<const T*, T*>& entry, const T* key) { return less(entry.first, key); });
  // lower_bound stops at the first key not below `from`, so an absent key lands on a neighbour or
  // the end; both give null, and Ref::Remap then keeps its old target.
  return it != entries.end() && it->first == from ? it->second : nullptr;
}

std::shared_ptr<GameObject> RefRemap::Find(const GameObject* from) const {
  GameObject* to = Lookup(objects_, from);
  return to ? detail::SharedOf(to) : nullptr;
}

std::shared_ptr<Component> RefRemap::Find(const Component* from) const {
  Component* to = Lookup(components_, from);
  return to ? detail::SharedOf(to) : nullptr;
}

void RefRemap::Clear() {
  // Capacity is kept: the next copy fills the same vectors.
  objects_.entries.clear();
  objects_.sorted = true;
  components_.entries.clear();
  components_.sorted = true;
}

namespace detail {

// The object must already be held by a shared_ptr, otherwise shared_from_this throws.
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
