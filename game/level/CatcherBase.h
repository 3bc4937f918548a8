// The catcher as the level knows it: the colour-set fields the level driver paints before the
// first frame, the spin the equalizers wait on, the star burst of the HUD and the spaceship's
// turbines that a passed spin zone stops. The catcher (CatcherController) is built on it, so the
// level reaches the ring without knowing the code that drives it.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleSystem;
class Transform;
}  // namespace engine

class CatcherBase : public engine::Component {
 public:
  // The scene's catcher, published on its creation.
  static inline engine::Ref<CatcherBase> instance;
  // Identifier of the shader colour property "_BaseColor", set on the catcher's creation.
  static inline int baseColorID = 0;

  engine::Color redMiddleColor, blueMiddleColor;              // colour set
  std::vector<engine::Ref<engine::Transform>> aimTransforms;  // designer
  bool spinning = false;
  engine::Color cageRedColor, cageBlueColor;                  // colour set
  engine::Color alphaRedColor, alphaBlueColor;                // colour set
  engine::Ref<engine::ParticleSystem> leftTurbine, rightTurbine;
  engine::Ref<engine::ParticleSystem> starPS;                 // designer

  // Stops the spaceship's turbines; a stage without the spaceship has none, and a missing left
  // turbine ends the stopping there, as it ends their starting.
  void StopTurbines();
  // Shakes the main camera, as a miss does; a catcher without a camera does nothing.
  virtual void ShakeCamera() {}
};
