// A particle effect as data: when it was played or stopped, its start colour and the few emission
// parameters the desktop simulates. The headless build keeps only the state; nothing here runs per
// frame (timing is read from the world's scaled game time when asked).
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

enum class ParticleShape : uint8_t { Point, Sphere, Cone, Circle, Box };

class ParticleSystem : public ComponentOf<ParticleSystem> {
 public:
  // --- Emission parameters (designer data; the desktop simulates them) ---
  float duration = 1.0f;   // seconds of emission per play
  bool loop = false;       // emit again and again until stopped
  bool playOnAwake = false;
  float startLifetime = 1.0f;  // seconds a particle lives
  float startSpeed = 3.0f;     // world units per second, along the shape's directions
  float startSize = 0.2f;      // world units
  Color startColor = Color::White();
  Color endColor = Color::Clear();  // colour at the end of a particle's life (faded toward)
  float gravity = 0.0f;        // world units per second squared, along -y
  float emissionRate = 10.0f;  // particles per second while emitting
  int burstCount = 0;          // particles emitted at once at each play
  int maxParticles = 200;
  ParticleShape shape = ParticleShape::Sphere;
  float shapeRadius = 0.5f;
  float shapeAngle = 25.0f;    // Cone: half-angle in degrees around the object's forward axis
  bool worldSpace = true;      // particles stay where they were emitted when the object moves
  std::string sprite = "shape:circle";
  BlendMode blend = BlendMode::Additive;

  void Awake() override;

  // Starts emission from the beginning (also when already playing). With children, every particle
  // system below this object (active or not) plays too, as effects are often built of several.
  void Play(bool withChildren = true);
  // Stops emitting; particles already out fade on the desktop.
  void Stop(bool withChildren = true);

  // Played, not stopped since, and still emitting or with particles alive (a non-looping effect
  // ends duration + startLifetime after its play).
  bool IsPlaying() const;
  // Within the emission window of the current play.
  bool IsEmitting() const;
  // Seconds of scaled game time since the last play (0 if never played).
  float Time() const;
  // Number of plays so far: the desktop restarts its simulation when this changes.
  uint32_t PlayCount() const { return playCount_; }
  uint32_t StopCount() const { return stopCount_; }

  void SetStartColor(Color color) { startColor = color; }
  Color StartColor() const { return startColor; }

 private:
  double Now() const;
  void PlaySelf();
  void StopSelf();

  bool played_ = false;
  bool stopped_ = false;
  double playTime_ = 0;
  uint32_t playCount_ = 0;
  uint32_t stopCount_ = 0;
};

}  // namespace engine
