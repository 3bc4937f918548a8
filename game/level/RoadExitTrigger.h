// Takes a road object that nothing else removes (scenery) off the road as soon as the catcher
// reaches its trigger volume, so the list of objects on the road keeps only what is still ahead.
// Sits on a direct child of the road object's root, like SpinDestroyTrigger, but leaves the
// spaceship's turbines alone.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class KoreoManager;

class RoadExitTrigger : public engine::ComponentOf<RoadExitTrigger> {
 public:
  engine::Ref<KoreoManager> _koreo;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
};
