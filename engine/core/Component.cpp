/*
 * Holds the parts of Component that need the full GameObject and World types. Most calls go
 * through the owner to its world, which keeps the schedules and routines, so they need a component
 * already attached to an object.
 */
#include "engine/core/Component.h"

#include <atomic>

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return owner_->transform(); }

World& Component::GetWorld() const { return owner_->GetWorld(); }

// Ids count up from 0 without gaps, which lets ConcreteTypeIsA use them as vector indexes.
int detail::NewComponentTypeId() {
  static std::atomic<int> next{0};
  return next++;
}

std::string detail::DemangledName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled) ? demangled : type.name();
  // The demangler allocates with malloc, so the name is copied first and the buffer freed here;
  // freeing null after a failure does nothing.
  std::free(demangled);
  return name;
}

std::string Component::TypeName() const { return detail::DemangledName(typeid(*this)); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Without an owner just the flag is stored, as there is no world to tell yet.
  if (owner_) owner_->GetWorld().RefreshLiveness(*this);
}

bool Component::IsLive() const { return live_ && !destroyed_; }

// Also true when only the owning object was marked.
bool Component::IsDestroyPending() const { return destroyPending_ || destroyed_ || (owner_ && owner_->IsDestroyPending()); }

const CallTable& Component::Calls() const {
  static const CallTable none;
  return none;
}

void Component::Invoke(std::string_view method, float delaySeconds) { GetWorld().Schedule(*this, method, delaySeconds); }

void Component::CancelInvoke(std::string_view method) { GetWorld().Cancel(*this, method); }

void Component::CancelInvoke() { GetWorld().CancelAll(*this); }

bool Component::IsInvoking(std::string_view method) const { return GetWorld().IsScheduled(*this, method); }

void Component::StartRoutine(Routine routine) { GetWorld().StartRoutine(*this, std::move(routine)); }

void Component::StopAllRoutines() { GetWorld().StopRoutines(*this); }

}  // namespace engine
