// A run ended the way the catcher ends it when a spin zone leaves its trigger volume unspun: the
// zone is the road's front object, and the catcher's own exit hook takes it off the road, stops
// the run, opens the second chance and schedules the result screen. Nothing here schedules it.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/catcher/CatcherController.h"
#include "game/level/KoreoManager.h"
#include "game/level/SpinField.h"

namespace testing_support {

// The catcher must be linked to the level driver and the HUD (its start-up does that).
inline void MissASpinZone(engine::World& world, CatcherController& catcher, KoreoManager& koreo) {
  engine::GameObject& zone = world.CreateObject("ZoneLeft");
  engine::GameObject& body = world.CreateObject("Body", &zone.transform());
  body.AddComponent<SpinField>();
  auto& volume = body.AddComponent<engine::BoxCollider>();
  koreo.allObjectsOnRoad.emplace_front(zone);
  catcher.spinning = false;
  catcher.OnTriggerExit(volume);
}

}  // namespace testing_support
