// Reaching the level's other components through their references. The level scene must give every
// link; a missing one is a scene-building fault, reported with the component and slot instead of a
// crash, and it stops only the step that needed it (the engine logs the hook that threw).
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"

[[noreturn]] inline void ThrowUnlinked(std::string_view owner, std::string_view slot) {
  throw std::logic_error(std::string(owner) + "." + std::string(slot) +
                         " is empty; the level scene must set it (see BuildLevelScene and docs/level-data.md)");
}

template <class T>
T& Linked(const engine::Ref<T>& ref, std::string_view owner, std::string_view slot) {
  if (T* target = ref.Get()) return *target;
  ThrowUnlinked(owner, slot);
}

// Shared assets (materials) are held by shared pointers.
template <class T>
T& Linked(const std::shared_ptr<T>& asset, std::string_view owner, std::string_view slot) {
  if (asset) return *asset;
  ThrowUnlinked(owner, slot);
}
