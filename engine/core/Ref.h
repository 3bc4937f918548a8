// Weak handles between scene objects. A Ref reads empty once its target has been destroyed (at the
// end of the frame the destruction was asked in); no raw pointer to an object should outlive a frame.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

class GameObject;
class Component;
class Transform;

// Old-to-new mapping used when an object tree is copied, so references inside the tree follow the copy.
// Flat, sorted on the first look-up: a road template has a handful of entries and the world keeps one
// map for every copy it makes, so a copy costs no allocation here once the vectors have grown.
class RefRemap {
 public:
  void Add(const GameObject* from, GameObject* to) { Push(objects_, from, to); }
  void Add(const Component* from, Component* to) { Push(components_, from, to); }
  std::shared_ptr<GameObject> Find(const GameObject* from) const;
  std::shared_ptr<Component> Find(const Component* from) const;
  void Clear();

 private:
  template <class T>
  struct Table {
    std::vector<std::pair<const T*, T*>> entries;
    bool sorted = true;
  };
  template <class T>
  static void Push(Table<T>& table, const T* from, T* to) {
    if (!table.entries.empty() && !std::less<const T*>{}(table.entries.back().first, from)) table.sorted = false;
    table.entries.emplace_back(from, to);
  }
  template <class T>
  static T* Lookup(Table<T>& table, const T* from);

  mutable Table<GameObject> objects_;
  mutable Table<Component> components_;
};

namespace detail {
std::shared_ptr<GameObject> SharedOf(GameObject* object);
std::shared_ptr<Component> SharedOf(Component* component);
std::shared_ptr<Transform> SharedOf(Transform* transform);  // aliases the owning object's lifetime
GameObject* OwnerOf(const Transform* transform);
GameObject* OwnerOf(const Component* component);
}  // namespace detail

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  Ref(T& target) { Reset(&target); }

  void Reset(T* target = nullptr) {
    if (!target) {
      ptr_.reset();
      return;
    }
    if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Transform>) {
      ptr_ = detail::SharedOf(target);
    } else {
      ptr_ = std::static_pointer_cast<T>(detail::SharedOf(static_cast<Component*>(target)));
    }
  }

  // The target, or null when it is gone. An object asked to be destroyed stays readable until the
  // frame ends, as the game's own logic expects (a caught chip's position is still read that frame).
  T* Get() const { return ptr_.lock().get(); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

  // After a tree copy: point at the copy of the target when the target was inside the copied tree.
  void Remap(const RefRemap& map) {
    T* old = Get();
    if (!old) return;
    if constexpr (std::is_same_v<T, GameObject>) {
      if (auto found = map.Find(old)) ptr_ = found;
    } else if constexpr (std::is_same_v<T, Transform>) {
      if (auto found = map.Find(detail::OwnerOf(old))) ptr_ = detail::SharedOf(&TransformOf(*found));
    } else {
      if (auto found = map.Find(static_cast<const Component*>(old))) ptr_ = std::static_pointer_cast<T>(found);
    }
  }

 private:
  static Transform& TransformOf(GameObject& object);
  std::weak_ptr<T> ptr_;
};

template <class T>
void RemapAll(std::vector<Ref<T>>& refs, const RefRemap& map) {
  for (auto& r : refs) r.Remap(map);
}

}  // namespace engine
