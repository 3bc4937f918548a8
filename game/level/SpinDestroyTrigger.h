// Takes a spin zone off the road when anything enters its trigger volume, and stops the turbines.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CatcherBase;
class KoreoManager;

class SpinDestroyTrigger : public engine::ComponentOf<SpinDestroyTrigger> {
 public:
  engine::Ref<CatcherBase> _catcherController;
  engine::Ref<KoreoManager> _koreo;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
};
