// The nearest road object's world position, which the equalizers take as the "next" object.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/level/KoreoManager.h"

namespace catcher_road {

// False when no live object is left on the road.
inline bool FrontPosition(const KoreoManager& koreo, engine::Vec3& position) {
  if (koreo.allObjectsOnRoad.empty()) return false;
  engine::GameObject* front = koreo.allObjectsOnRoad.front().Get();
  if (!front) return false;
  position = front->transform().Position();
  return true;
}

}  // namespace catcher_road
