/*
 * Keeps one simulation state per particle system and steps it once per Advance call. A call first
 * checks that the state belongs to this very system, then restarts it if the play count changed,
 * then ages and moves the particles, drops the expired ones and emits new ones. Random draws come
 * from the state's own generator, so their order is part of the repeatable result.
 */
#include "platform/gl/ParticleSimulator.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ParticleSystem.h"

namespace desktop {

using engine::Vec3;

float ParticleSimulator::Random01(uint32_t& s) {
  // xorshift32: small, fast and the same everywhere.
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  // The top 24 bits fit a float exactly, so the result is at least 0 and always below 1.
  return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
}

void ParticleSimulator::Emit(const engine::ParticleSystem& ps, const Mat4& placement, State& st) {
  // At the limit a spawn is dropped, not postponed, and draws no random numbers.
  if (static_cast<int>(st.particles.size()) >= ps.maxParticles) return;
  auto r = [&] { return Random01(st.random); };
  auto randomDirection = [&] {
    // A uniform z with a uniform angle spreads directions evenly over the sphere; the max guards
    // the root against rounding below zero.
    const float z = r() * 2 - 1, a = r() * 2 * engine::kPi, s = std::sqrt(std::max(0.0f, 1 - z * z));
    return Vec3{s * std::cos(a), s * std::sin(a), z};
  };
  Vec3 position{}, direction{0, 0, 1};
  switch (ps.shape) {
    case engine::ParticleShape::Point: direction = randomDirection(); break;
    case engine::ParticleShape::Sphere:
      direction = randomDirection();
      // The cube root fills the volume evenly: half the radius encloses an eighth of it, and
      // cbrt(0.125) = 0.5.
      position = direction * (ps.shapeRadius * std::cbrt(r()));
      break;
    case engine::ParticleShape::Cone: {
      const float spread = std::tan(ps.shapeAngle * engine::kDegToRad);
      const float a = r() * 2 * engine::kPi, d = std::sqrt(r());
      const Vec3 out{std::cos(a) * d, std::sin(a) * d, 0};
      position = out * ps.shapeRadius;
      // The offset d also sets the lean: a particle at the centre goes straight along z, one at
      // the rim tilts by the full shapeAngle.
      direction = (Vec3{0, 0, 1} + out * spread).Normalized();
      break;
    }
    case engine::ParticleShape::Circle: {
      const float a = r() * 2 * engine::kPi;
      direction = {std::cos(a), std::sin(a), 0};
      position = direction * (ps.shapeRadius * std::sqrt(r()));
      break;
    }
    case engine::ParticleShape::Box:
      position = Vec3{r() * 2 - 1, r() * 2 - 1, r() * 2 - 1} * ps.shapeRadius;
      break;
  }
  Particle p;
  p.lifetime = std::max(ps.startLifetime, 1e-3f);
  if (ps.worldSpace) {
    p.position = placement.TransformPoint(position);
    // Normalising after the transform keeps the object's scale out of the speed.
    p.velocity = placement.TransformDirection(direction).Normalized() * ps.startSpeed;
  } else {
    p.position = position;
    p.velocity = direction * ps.startSpeed;
  }
  st.particles.push_back(p);
}

const std::vector<Particle>& ParticleSimulator::Advance(const engine::ParticleSystem& ps, const Mat4& placement,
                                                        float dt) {
  State& st = states_[&ps];
  if (st.owner.lock().get() != static_cast<const engine::Component*>(&ps)) {
    // New, or another system now lives at a freed address: start clean.
    st = State{};
    st.owner = std::const_pointer_cast<engine::Component>(ps.shared_from_this());
    st.particles.reserve(static_cast<size_t>(std::max(ps.maxParticles, 0)));
  }
  if (ps.PlayCount() != st.playCount) {
    st.playCount = ps.PlayCount();
    st.emitCarry = 0;
    st.random = 0x9e3779b9u ^ (st.playCount * 2654435761u);
    // A zero state would stay zero through every xorshift step.
    if (st.random == 0) st.random = 1;
    for (int i = 0; i < ps.burstCount; ++i) Emit(ps, placement, st);
  }
  dt = std::max(dt, 0.0f);
  for (Particle& p : st.particles) {
    p.age += dt;
    // Velocity changes before position: from rest with gravity 10 and dt 0.1 it becomes -1, and
    // the particle falls 0.1 in this same step.
    p.velocity.y -= ps.gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(st.particles, [](const Particle& p) { return p.age >= p.lifetime; });
  if (ps.IsEmitting()) {
    // Fractions carry over between frames: at 0.8 particles a frame the first emits none, the
    // second reaches 1.6, emits one and keeps 0.6.
    st.emitCarry += ps.emissionRate * dt;
    while (st.emitCarry >= 1.0f) {
      st.emitCarry -= 1.0f;
      Emit(ps, placement, st);
    }
  }
  return st.particles;
}

void ParticleSimulator::Prune() {
  std::erase_if(states_, [](const auto& entry) { return entry.second.owner.expired(); });
}

}  // namespace desktop
