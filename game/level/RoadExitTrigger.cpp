/*
 * When anything enters the trigger, the parent object is handed to the KoreoManager taken in
 * Start, which removes it from the road.
 */
#include "game/level/RoadExitTrigger.h"

#include "engine/core/GameObject.h"
#include "game/level/KoreoManager.h"
#include "game/level/Linked.h"

void RoadExitTrigger::Start() { _koreo = KoreoManager::instance; }

void RoadExitTrigger::OnTriggerEnter(engine::Collider& /*other*/) {
  engine::Transform* object = GetTransform().Parent();
  if (!object) return;
  Linked(_koreo, "RoadExitTrigger", "_koreo").ObjectLeftRoad(object->Object());
}
