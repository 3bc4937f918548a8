#include "game/level/RoadExitTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/level/KoreoManager.h"
#include "game/level/Linked.h"

void RoadExitTrigger::Start() { _koreo = KoreoManager::instance; }

void RoadExitTrigger::OnTriggerEnter(engine::Collider& /*other*/) {
  engine::Transform* object = GetTransform().Parent();
  if (!object) return;
  KoreoManager::RemoveFrom(Linked(_koreo, "RoadExitTrigger", "_koreo").allObjectsOnRoad, &object->Object());
  GetWorld().Destroy(object->Object());  // last: outside a frame this takes the component at once
}
