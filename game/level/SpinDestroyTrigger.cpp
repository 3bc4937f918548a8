#include "game/level/SpinDestroyTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "game/catcher/CatcherController.h"
#include "game/level/KoreoManager.h"
#include "game/level/Linked.h"

void SpinDestroyTrigger::Start() {
  _koreo = KoreoManager::instance;
  _catcherController = CatcherController::instance;
}

void SpinDestroyTrigger::OnTriggerEnter(engine::Collider& /*other*/) {
  engine::Transform* zone = GetTransform().Parent();
  if (!zone) return;  // only a road object's child has a zone to take away
  KoreoManager& koreo = Linked(_koreo, "SpinDestroyTrigger", "_koreo");
  engine::GameObject& root = zone->Object();
  KoreoManager::RemoveFrom(koreo.allObjectsOnRoad, &root);
  // Stages without the spaceship have no turbines; stopping them is never allowed to fail. A
  // missing left turbine ends the stopping there, as it ends their starting in the catcher.
  try {
    if (CatcherController* catcher = _catcherController.Get()) {
      if (auto* left = catcher->leftTurbine.Get()) {
        left->Stop();
        if (auto* right = catcher->rightTurbine.Get()) right->Stop();
      }
    }
  } catch (...) {
  }
  // Last: inside a frame the zone goes at its end, but outside one it goes at once, with this component.
  GetWorld().Destroy(root);
}
