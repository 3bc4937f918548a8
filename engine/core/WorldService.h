// The engine's services: one instance per type and world (physics, audio mixer, render settings,
// the game's own bridges), made on first use with the world they serve, plus the two stores the
// backend installs from outside (preferences and resources).
#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Preferences;
class Resources;

// Base of every service; a service type is constructible from the world it serves.
class WorldService {
 public:
  virtual ~WorldService() = default;
};

namespace detail {
int NewServiceTypeId();
// A small number per service type, handed out on first use.
template <class S>
int ServiceTypeId() {
  static const int id = NewServiceTypeId();
  return id;
}
}  // namespace detail

class ServiceRegistry {
 public:
  // The service of type S, made from `args` on first use (later calls ignore them).
  template <class S, class... Args>
  S& Get(Args&&... args) {
    // Services are asked for on hot paths (every collider that wakes asks for the physics): a table
    // by type id answers before the map is searched.
    const auto id = static_cast<size_t>(detail::ServiceTypeId<S>());
    if (id < byId_.size() && byId_[id]) return static_cast<S&>(*byId_[id]);
    auto it = services_.find(typeid(S));
    if (it == services_.end())
      it = services_.emplace(typeid(S), std::make_unique<S>(std::forward<Args>(args)...)).first;
    if (id >= byId_.size()) byId_.resize(id + 1, nullptr);
    byId_[id] = it->second.get();
    return static_cast<S&>(*it->second);
  }
  // The service of type S if it has been made, else null.
  template <class S>
  S* Find() const {
    const auto id = static_cast<size_t>(detail::ServiceTypeId<S>());
    if (id < byId_.size() && byId_[id]) return static_cast<S*>(byId_[id]);
    auto it = services_.find(typeid(S));
    return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
  }
  // Destroys every service (world teardown, after its objects).
  void Clear() {
    byId_.clear();
    services_.clear();
  }

  void SetPreferences(Preferences* prefs) { prefs_ = prefs; }
  Preferences& Prefs() const;  // throws std::logic_error when none is installed
  void SetResources(const Resources* resources) { resources_ = resources; }
  const Resources& GetResources() const;  // throws std::logic_error when none is installed

 private:
  std::unordered_map<std::type_index, std::unique_ptr<WorldService>> services_;
  std::vector<WorldService*> byId_;  // by ServiceTypeId; null where not made (or not yet looked up)
  Preferences* prefs_ = nullptr;
  const Resources* resources_ = nullptr;
};

}  // namespace engine
