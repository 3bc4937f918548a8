// A row (or a left/right pair of rows) of equalizer bars in a stage's scenery: kicked up on every
// catch, road line and spin start, sinking back at a rate set by the gap to the next road object.
#pragma once

#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class CatcherBase;
class KoreoManager;

class IndependentEQ : public engine::ComponentOf<IndependentEQ> {
 public:
  engine::Ref<CatcherBase> _catcherController;
  engine::Ref<KoreoManager> _koreo;
  bool parallelEQ = false;                   // designer
  engine::Ref<engine::Transform> mainParent; // designer
  engine::Ref<engine::Transform> leftParent;
  engine::Ref<engine::Transform> rightParent;
  engine::Ref<engine::Transform> parent;
  engine::Vec3 eqVector{0, 1, 0};            // designer
  engine::Vec3 eqMax{1, 4, 1};               // designer
  float eqForce = 1;                         // designer
  float eqForceBreakMultiplier = 0.05f;      // designer
  std::vector<engine::Ref<engine::Transform>> leftFrequencyMembers;
  std::vector<engine::Ref<engine::Transform>> rightFrequencyMembers;
  engine::Vec3 nextObjectForBreakForce{};
  engine::Vec3 lastObjectForBreakForce{};

  void Start() override;
  void LateUpdate() override;
  void EQStart();
  void FrequencyForce();
  void RemapRefs(const engine::RefRemap& map) override;

  // How much slower than a full step the bars sink this frame: 10 while the catcher spins,
  // otherwise the gap between the last and the next road object (at least 2).
  float SinkDivisor() const;

 private:
  // Each equalizer draws its own kicks; a fixed seed makes runs repeatable.
  std::minstd_rand random_{20240611u};
};
