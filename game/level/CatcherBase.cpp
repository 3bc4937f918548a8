/*
 * Stops the left turbine first; without a left one, the right keeps running.
 */
#include "game/level/CatcherBase.h"

#include "engine/render/ParticleSystem.h"

void CatcherBase::StopTurbines() {
  engine::ParticleSystem* left = leftTurbine.Get();
  if (!left) return;
  left->Stop();
  if (engine::ParticleSystem* right = rightTurbine.Get()) right->Stop();
}
