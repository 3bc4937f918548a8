#include "game/level/SpinDestroyTrigger.h"

#include "engine/core/GameObject.h"
#include "game/level/CatcherBase.h"
#include "game/level/KoreoManager.h"
#include "game/level/Linked.h"

void SpinDestroyTrigger::Start() {
  _koreo = KoreoManager::instance;
  _catcherController = CatcherBase::instance;
}

void SpinDestroyTrigger::OnTriggerEnter(engine::Collider& /*other*/) {
  engine::Transform* zone = GetTransform().Parent();
  if (!zone) return;  // only a road object's child has a zone to take away
  KoreoManager& koreo = Linked(_koreo, "SpinDestroyTrigger", "_koreo");
  // Stopping the turbines is never allowed to fail, and it comes first: the zone's removal takes
  // this component with it outside a frame.
  try {
    if (CatcherBase* catcher = _catcherController.Get()) catcher->StopTurbines();
  } catch (...) {
  }
  koreo.SpinZonePassed(zone->Object());
}
