// A scene object: a name, an active flag, a transform and components. Objects are made and owned
// by the World; others hold them through Ref<GameObject>.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  GameObject(World& world, std::string name, bool isTemplate);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  World& GetWorld() const { return *world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  // Templates live outside the running scene: they are copied, never updated.
  bool IsTemplate() const { return isTemplate_; }
  // Destruction has been asked for and happens at the end of this frame.
  bool IsDestroyPending() const { return destroyPending_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto component = MakePooled<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component), detail::HooksOf<T>(), detail::ExecutionOrderOf<T>());
    return ref;
  }

  // First component of type T (or derived), or null.
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = ComponentAs<T>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = ComponentAs<T>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
  }
  // Depth-first search of this object and its descendants (inactive ones included when asked).
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (includeInactive || activeInHierarchy_ || isTemplate_)
      if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.Children())
      if (auto* t = child->Object().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  T& RequireComponent() const;  // throws std::runtime_error naming the object and type

  // The object's components, in the pool beside the object itself.
  using ComponentList = std::vector<std::shared_ptr<Component>, PoolAllocator<std::shared_ptr<Component>>>;
  const ComponentList& Components() const { return components_; }

 private:
  friend class World;
  friend class Component;
  friend class Transform;
  void Attach(std::shared_ptr<Component> component, HookMask hooks, int executionOrder);
  void RefreshActiveInHierarchy();

  World* world_;
  std::string name_;
  Transform transform_;
  ComponentList components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool isTemplate_ = false;
  bool destroyPending_ = false;
  bool persistent_ = false;  // survives scene loads (set on the root)
  size_t worldIndex_ = 0;    // slot in the world's object list
};

[[noreturn]] void ThrowMissingComponent(const GameObject& object, std::string_view typeName);

template <class T>
T& GameObject::RequireComponent() const {
  if (auto* t = GetComponent<T>()) return *t;
  ThrowMissingComponent(*this, detail::DemangledName(typeid(T)));
}

template <class T>
Transform& Ref<T>::TransformOf(GameObject& object) {
  return object.transform();
}

}  // namespace engine
