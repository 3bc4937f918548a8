// A small state machine of named animation states per layer: play a state at a normalised time,
// cross-fade to another, read the current state. States carry their effects as data (keyframed
// scale, offset, rotation, alpha, tint) that the desktop applies when drawing the object (placement
// effects change its local placement, colour effects pass down to its children); they never write the transform, so game code that moves an object is not fought.
// Time is the world's scaled game time, read when asked: an animator costs nothing per frame.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;

enum class AnimProperty : uint8_t {
  Scale,     // multiplies the local scale (x, y, z)
  Position,  // added to the local position (x, y, z), in the parent's units
  Rotation,  // Euler degrees added after the local rotation (x, y, z)
  Alpha,     // multiplies the opacity (x)
  Tint,      // multiplies the colour (x = r, y = g, z = b)
};

struct AnimKey {
  float time = 0;  // normalised: 0 at the state's start, 1 at its end
  Vec3 value{};
};

// One property over the state's length, linear between keys, held before the first and after the last.
struct AnimCurve {
  AnimProperty property = AnimProperty::Scale;
  std::vector<AnimKey> keys;
  Vec3 Evaluate(float normalizedTime) const;
};

struct AnimatorState {
  std::string name;
  int layer = 0;
  float length = 1.0f;  // seconds for normalised time 0 -> 1 (at speed 1)
  bool loop = false;
  std::vector<AnimCurve> curves;
};

// The states of one kind of animated object; shared (read-only) by every copy of it.
struct AnimatorController {
  std::vector<AnimatorState> states;
  // Per layer, the state entered when the animator wakes ("" or missing: none until played).
  std::vector<std::string> defaultStates;

  // Index of the state named `name` on `layer` (layer < 0: any layer), or -1.
  int FindState(std::string_view name, int layer = -1) const;
  int LayerCount() const;
};

// What the animation does to the drawn object right now.
struct AnimatedPose {
  Vec3 scale{1, 1, 1};
  Vec3 position{};
  Vec3 rotation{};
  float alpha = 1.0f;
  Vec3 tint{1, 1, 1};
  // This pose followed by `other` (scales and colours multiply, offsets and angles add).
  AnimatedPose Then(const AnimatedPose& other) const;
  friend bool operator==(const AnimatedPose&, const AnimatedPose&) = default;
};

class Animator : public ComponentOf<Animator> {
 public:
  // Play's time argument that keeps a state already playing where it is (and starts any other from 0).
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  float speed = 1.0f;

  // Replaces the states; every layer restarts in its default state (or none).
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* Controller() const { return controller_.get(); }

  void Awake() override;

  // Enters `state` on `layer` (-1: the layer that has it) at `normalizedTime`. An unknown state is
  // logged as a warning, naming the object, and changes nothing.
  void Play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime);
  // Blends from the current state to `state` over normalizedDuration x the current state's length;
  // the new state starts at normalizedTimeOffset. Until the blend ends the current state stays current.
  void CrossFade(std::string_view state, float normalizedDuration, int layer = -1, float normalizedTimeOffset = 0);

  // Name of the current state on `layer` ("" when none).
  std::string_view CurrentStateName(int layer = 0) const;
  bool IsInState(std::string_view state, int layer = 0) const { return CurrentStateName(layer) == state; }
  // Normalised time of the current state: grows past 1 (a looping state's whole part counts loops).
  float NormalizedTime(int layer = 0) const;
  bool IsInTransition(int layer = 0) const;
  // The state being faded to ("" when not in a transition).
  std::string_view NextStateName(int layer = 0) const;

  // The pose of every layer at this moment, layers applied in order.
  AnimatedPose Pose() const;

 private:
  struct Layer {
    int state = -1;           // index into the controller's states
    double start = 0;         // game time at which the state's normalised time was `offset`
    float offset = 0;
    int fromState = -1;       // source of a running cross-fade
    double fromStart = 0;
    float fromOffset = 0;
    double fadeStart = 0, fadeEnd = 0;  // the cross-fade runs while now < fadeEnd
  };
  double Now() const;
  void EnterDefaultStates();
  float StateTime(int state, double start, float offset, double now) const;
  AnimatedPose StatePose(int state, float normalizedTime) const;
  int ResolveLayer(std::string_view state, int layer, int& stateIndex) const;
  Layer& LayerAt(int layer);

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<Layer> layers_;
};

// The pose from the animators on `object` itself: how its own local placement is changed when drawn
// (the desktop then composes world placement up the hierarchy as usual). Identity when none.
AnimatedPose LocalPoseOf(const GameObject& object);
// Tint (r, g, b) and opacity (a) from the animators on `object` and on every ancestor: colour
// effects pass down the tree, so fading a panel fades what is on it.
Color AnimatedTintOf(const GameObject& object);

}  // namespace engine
