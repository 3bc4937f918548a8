/*
 * Records plays and stops as flags, counters and a start time, and works out the rest from the
 * world's clock when asked. Play and Stop change this system first and then, if wanted, the
 * systems on objects below it. A new play clears an earlier stop and restarts the time.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
template <class F>
void ForEachBelow(const GameObject& object, F&& f) {
  for (Transform* child : object.transform().Children()) {
    for (const auto& c : child->Object().Components())
      if (auto* ps = ComponentAs<ParticleSystem>(c.get())) f(*ps);
    ForEachBelow(child->Object(), f);
  }
}
}  // namespace

void ParticleSystem::Awake() {
  if (playOnAwake) PlaySelf();
}

double ParticleSystem::Now() const { return GetWorld().time().time; }

void ParticleSystem::PlaySelf() {
  played_ = true;
  stopped_ = false;
  playTime_ = Now();
  ++playCount_;
}

void ParticleSystem::StopSelf() {
  // Repeated stops, and a stop before any play, leave the count unchanged.
  if (!played_ || stopped_) return;
  stopped_ = true;
  ++stopCount_;
}

void ParticleSystem::Play(bool withChildren) {
  PlaySelf();
  if (withChildren) ForEachBelow(Object(), [](ParticleSystem& ps) { ps.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren) {
  StopSelf();
  if (withChildren) ForEachBelow(Object(), [](ParticleSystem& ps) { ps.StopSelf(); });
}

float ParticleSystem::Time() const { return played_ ? static_cast<float>(Now() - playTime_) : 0.0f; }

bool ParticleSystem::IsEmitting() const {
  if (!played_ || stopped_) return false;
  return loop || Time() < duration;
}

bool ParticleSystem::IsPlaying() const {
  if (!played_ || stopped_) return false;
  // With duration 1 and startLifetime 1, a play at 10 s emits until 11 s but counts as playing
  // until 12 s.
  return loop || Time() < duration + startLifetime;
}

}  // namespace engine
