/*
 * Numbers service types across all worlds and returns the installed stores, throwing when one is
 * missing.
 */
#include "engine/core/WorldService.h"

#include <atomic>
#include <stdexcept>

namespace engine {

namespace detail {
int NewServiceTypeId() {
  // Atomic, so first uses on different threads get distinct numbers.
  static std::atomic<int> next{0};
  return next++;
}
}  // namespace detail

Preferences& ServiceRegistry::Prefs() const {
  if (!prefs_) throw std::logic_error("no preferences store is installed in the world");
  return *prefs_;
}

const Resources& ServiceRegistry::GetResources() const {
  if (!resources_) throw std::logic_error("no resources are installed in the world");
  return *resources_;
}

}  // namespace engine
