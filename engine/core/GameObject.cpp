/*
 * Keeps each object's cached active flag in step with its own switch and its parent's, and binds
 * new components to their owner. A change of the flag runs down the hierarchy, and the world is
 * told about each component on the way, before the children are visited.
 */
#include "engine/core/GameObject.h"

#include <stdexcept>

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name, bool isTemplate)
    : world_(&world), name_(std::move(name)), transform_(*this), isTemplate_(isTemplate) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
  const Transform* parent = transform_.Parent();
  const bool now = activeSelf_ && (parent == nullptr || parent->Object().activeInHierarchy_);
  // An unchanged flag ends the walk here, since the descendants depend on this object only through
  // it.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Index loops: a hook may add components or children while we walk them.
  for (size_t i = 0; i < components_.size(); ++i) {
    // This copy shares ownership, so the component outlives the call even if a hook changes the
    // list.
    auto keep = components_[i];
    world_->RefreshLiveness(*keep);
  }
  for (size_t i = 0; i < transform_.children_.SlotCount(); ++i)
    if (Transform* child = transform_.children_.Slot(i)) child->Object().RefreshActiveInHierarchy();
}

void GameObject::Attach(std::shared_ptr<Component> component, HookMask hooks, int executionOrder) {
  component->owner_ = this;
  component->hooks_ = hooks;
  component->executionOrder_ = executionOrder;
  components_.push_back(component);
  world_->OnAttached(*component);
}

void ThrowMissingComponent(const GameObject& object, std::string_view typeName) {
  throw std::runtime_error("object '" + object.Name() + "' has no component " + std::string(typeName));
}

}  // namespace engine
