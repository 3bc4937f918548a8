// The engine's services: one instance per type and world (physics, audio mixer, render settings,
// the game's own bridges), made on first use with the world they serve, plus the two stores the
// backend installs from outside (preferences and resources).
#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>

namespace engine {

class Preferences;
class Resources;

// Base of every service; a service type is constructible from the world it serves.
class WorldService {
 public:
  virtual ~WorldService() = default;
};

class ServiceRegistry {
 public:
  // The service of type S, made from `args` on first use (later calls ignore them).
  template <class S, class... Args>
  S& Get(Args&&... args) {
    auto it = services_.find(typeid(S));
    if (it == services_.end())
      it = services_.emplace(typeid(S), std::make_unique<S>(std::forward<Args>(args)...)).first;
    return static_cast<S&>(*it->second);
  }
  // The service of type S if it has been made, else null.
  template <class S>
  S* Find() const {
    auto it = services_.find(typeid(S));
    return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
  }
  // Destroys every service (world teardown, after its objects).
  void Clear() { services_.clear(); }

  void SetPreferences(Preferences* prefs) { prefs_ = prefs; }
  Preferences& Prefs() const;  // throws std::logic_error when none is installed
  void SetResources(const Resources* resources) { resources_ = resources; }
  const Resources& GetResources() const;  // throws std::logic_error when none is installed

 private:
  std::unordered_map<std::type_index, std::unique_ptr<WorldService>> services_;
  Preferences* prefs_ = nullptr;
  const Resources* resources_ = nullptr;
};

}  // namespace engine
