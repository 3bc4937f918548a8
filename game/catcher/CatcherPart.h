// One coloured part of the catcher's ring: judges every chip that enters its trigger volume, and
// flashes and eases its own colour.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/level/PartColor.h"

namespace engine {
class Animator;
class Material;
class SpriteRenderer;
}  // namespace engine
class CatcherController;
class Chip;

class CatcherPart : public engine::ComponentOf<CatcherPart> {
 public:
  // After the level driver (-100), which paints the parts, and before the catcher (-50), whose
  // start-up hides the aims through `graphic`.
  static constexpr int kExecutionOrder = -60;

  PartColor partColor = PartColor::red;  // designer
  engine::Ref<CatcherController> host;
  engine::Ref<engine::SpriteRenderer> graphic;
  bool currentColor = false;
  std::shared_ptr<engine::Material> partMaterial;  // the part renderer's own material copy
  engine::Color startColor;
  engine::Ref<engine::Animator> middle;

  void Start() override;
  void LateUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void TrueChip(engine::Collider& other);
  void FalseChip(engine::Collider& other);
  void CatchScoring(engine::Collider& other);
  // Keeps how early or late the catch of `chip` came (the run's hit timing).
  void TimeCatch(const engine::Collider& chip);
  void PerfectCatch();
  void EndSpinByChip(const Chip& chip);
  engine::Ref<engine::Animator> aimAnimator;  // the animator on `graphic`, looked up once
};
