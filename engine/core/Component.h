// Base class of every behaviour attached to a scene object, with its lifecycle hooks, its delayed
// calls by name and its waiting routines. A component overrides only the hooks it needs; the world
// visits a component for a hook only when its type overrides it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

namespace detail {
int NewComponentTypeId();
// A small number per concrete component type, handed out on first use.
template <class T>
int ComponentTypeId() {
  static const int id = NewComponentTypeId();
  return id;
}
}  // namespace detail

class Collider;
class GameObject;
class Transform;
class World;

// Start is never listed: its bit only tells the world whether a component has a Start to run.
enum class Hook : uint8_t { Update, LateUpdate, FixedUpdate, TriggerEnter, TriggerStay, TriggerExit, Start, Count };
using HookMask = uint32_t;
inline constexpr HookMask HookBit(Hook h) { return HookMask{1} << static_cast<unsigned>(h); }

// The methods a component can run as delayed calls, by name. Built once per type.
class CallTable {
 public:
  using Method = std::function<void(Component&)>;
  template <class T>
  static CallTable Of(std::initializer_list<std::pair<const char*, void (T::*)()>> methods) {
    CallTable table;
    for (auto& [name, method] : methods)
      table.entries_.emplace_back(name, [call = method](Component& c) { (static_cast<T&>(c).*call)(); });
    return table;
  }
  const Method* Find(std::string_view name) const {
    for (auto& [n, m] : entries_)
      if (n == name) return &m;
    return nullptr;
  }

 private:
  std::vector<std::pair<std::string, Method>> entries_;
};

class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  // Copies carry the designer-visible state only; owner, schedule and registration are per instance.
  Component(const Component& other) : std::enable_shared_from_this<Component>(), enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  GameObject& Object() const { return *owner_; }
  Transform& GetTransform() const;
  World& GetWorld() const;
  // The component's type as written in code, for messages ("UI_Manager").
  std::string TypeName() const;
  // The concrete type's id (see ComponentOf); -1 for a type that does not derive through it.
  virtual int TypeId() const { return -1; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, inside a running scene (not a template).
  bool IsLive() const;
  // Destruction of this component (or of its object) was asked for and happens at the end of the frame.
  bool IsDestroyPending() const;

  // --- Lifecycle hooks; each is called only when the type overrides it. ---
  // Once, when the component first exists on an active object (after a scene build or a copy completes).
  virtual void Awake() {}
  // Each time the component becomes enabled and active.
  virtual void OnEnable() {}
  // Once, before the component's first frame (and before its first fixed step).
  virtual void Start() {}
  // Every frame.
  virtual void Update() {}
  // Every frame, after every Update, delayed call and routine of the frame.
  virtual void LateUpdate() {}
  // Every fixed step, before that step's trigger contacts.
  virtual void FixedUpdate() {}
  // Trigger contacts reported in the fixed step; stay comes once per step while the contact lasts.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  // The application goes to the background (true) or comes back (false).
  virtual void OnApplicationPause(bool /*paused*/) {}
  // The application is quitting (after the last frame).
  virtual void OnApplicationQuit() {}
  // Each time the component stops being enabled and active (also before destruction).
  virtual void OnDisable() {}
  // Once, when the component is destroyed at the end of a frame or with its scene.
  virtual void OnDestroy() {}

  // --- Copying (templates). ---
  virtual std::shared_ptr<Component> Clone() const = 0;
  // Point references at the copies of their targets; override when the type holds Refs.
  virtual void RemapRefs(const RefRemap& /*map*/) {}

  // --- Delayed calls by name, on scaled game time; they end with the component. ---
  virtual const CallTable& Calls() const;
  void Invoke(std::string_view method, float delaySeconds);
  void CancelInvoke(std::string_view method);
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;

  // --- Waiting routines, resumed once per frame after Update; they end with the component. ---
  // Runs the routine at once up to its first wait.
  void StartRoutine(Routine routine);
  void StopAllRoutines();

 private:
  friend class GameObject;
  friend class World;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool awakeQueued_ = false;
  bool started_ = false;
  bool live_ = false;        // registered in the world's hook lists / pending start
  bool destroyed_ = false;
  bool destroyPending_ = false;
  HookMask hooks_ = 0;
  int executionOrder_ = 0;
  uint64_t sequence_ = 0;    // creation order, for deterministic visiting
};

// Derive components from this: it supplies the copy (Clone) for the concrete type.
template <class T, class Base = Component>
class ComponentOf : public Base {
 public:
  using Base::Base;
  std::shared_ptr<Component> Clone() const override { return MakePooled<T>(static_cast<const T&>(*this)); }
  int TypeId() const override { return detail::ComponentTypeId<T>(); }
};

namespace detail {
// Whether components of the concrete type `id` are a T, learnt once per pair of types: lookups on
// hot paths then cost a table read instead of a dynamic_cast. Main thread only, like the world.
template <class T>
bool ConcreteTypeIsA(int id, Component& c) {
  static std::vector<int8_t> known;  // per concrete id: -1 not learnt yet, 0 no, 1 yes
  const auto slot = static_cast<size_t>(id);
  if (slot >= known.size()) known.resize(slot + 1, -1);
  if (known[slot] < 0) known[slot] = dynamic_cast<T*>(&c) ? 1 : 0;
  return known[slot] == 1;
}
}  // namespace detail

// `c` as a T (the type itself or one derived from it), or null; dynamic_cast's answer, faster.
template <class T>
T* ComponentAs(Component* c) {
  if constexpr (std::is_same_v<std::remove_const_t<T>, Component>) {
    return c;
  } else if constexpr (!std::is_base_of_v<Component, T>) {
    return dynamic_cast<T*>(c);
  } else {
    const int id = c->TypeId();
    if (id < 0) return dynamic_cast<T*>(c);
    if (id == detail::ComponentTypeId<std::remove_const_t<T>>()) return static_cast<T*>(c);
    if constexpr (std::is_final_v<T>) return nullptr;
    return detail::ConcreteTypeIsA<std::remove_const_t<T>>(id, *c) ? static_cast<T*>(c) : nullptr;
  }
}

namespace detail {
// Readable C++ type name ("UI_Manager", "engine::Camera") for messages.
std::string DemangledName(const std::type_info& type);

template <class T>
constexpr HookMask HooksOf() {
  HookMask m = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>) m |= HookBit(Hook::Update);
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>)
    m |= HookBit(Hook::LateUpdate);
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>)
    m |= HookBit(Hook::FixedUpdate);
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), decltype(&Component::OnTriggerEnter)>)
    m |= HookBit(Hook::TriggerEnter);
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), decltype(&Component::OnTriggerStay)>)
    m |= HookBit(Hook::TriggerStay);
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerExit), decltype(&Component::OnTriggerExit)>)
    m |= HookBit(Hook::TriggerExit);
  if constexpr (!std::is_same_v<decltype(&T::Start), decltype(&Component::Start)>) m |= HookBit(Hook::Start);
  return m;
}

// A type may declare `static constexpr int kExecutionOrder = -100;` to run its hooks before others.
template <class T>
constexpr int ExecutionOrderOf() {
  if constexpr (requires { T::kExecutionOrder; }) return T::kExecutionOrder;
  return 0;
}
}  // namespace detail

}  // namespace engine
