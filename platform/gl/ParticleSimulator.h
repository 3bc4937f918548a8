// Runs the particles of every particle system the scene shows, from the system's own data (play
// and stop counts, emission parameters) on scaled game time. The engine keeps only that data; the
// simulation lives here because only the desktop shows particles. Deterministic: each play starts
// its random sequence from the play number, so screenshots repeat.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "platform/gl/Mat4.h"

namespace engine {
class Component;
class ParticleSystem;
}  // namespace engine

namespace desktop {

struct Particle {
  engine::Vec3 position{};  // world space (or the system's space when it does not simulate in world space)
  engine::Vec3 velocity{};
  float age = 0;
  float lifetime = 1;
};

class ParticleSimulator {
 public:
  // Advances `system` by `dt` seconds of game time; `placement` is its object's world matrix now.
  // Returns its live particles.
  const std::vector<Particle>& Advance(const engine::ParticleSystem& system, const Mat4& placement, float dt);
  // Forgets systems that no longer exist (call now and then; cheap when nothing changed).
  void Prune();
  size_t SystemCount() const { return states_.size(); }

 private:
  struct State {
    std::weak_ptr<engine::Component> owner;
    uint32_t playCount = 0;
    float emitCarry = 0;
    uint32_t random = 1;
    std::vector<Particle> particles;
  };
  static float Random01(uint32_t& state);
  static void Emit(const engine::ParticleSystem& system, const Mat4& placement, State& state);

  std::unordered_map<const engine::ParticleSystem*, State> states_;
};

}  // namespace desktop
