/*
 * Turns named, keyframed states into a pose computed on request from the world's clock. Playing or
 * fading only records a state index, a start time and an offset per layer; every query derives the
 * normalised time from those records, so nothing advances between calls. Pose samples each layer's
 * curves, mixes in the fade source while a fade runs, and combines the layers in order. A finished
 * fade is not cleaned up: it is recognised by the clock having reached fadeEnd. The free functions
 * at the end gather poses from an object's enabled animators and tints from its ancestors.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
Vec3 LerpVec(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

// Rotation is mixed per Euler component without taking the shorter way round: halfway from 350 to
// 10 degrees is 180, not 0.
AnimatedPose Blend(const AnimatedPose& a, const AnimatedPose& b, float t) {
  AnimatedPose p;
  p.scale = LerpVec(a.scale, b.scale, t);
  p.position = LerpVec(a.position, b.position, t);
  p.rotation = LerpVec(a.rotation, b.rotation, t);
  p.alpha = Lerp(a.alpha, b.alpha, t);
  p.tint = LerpVec(a.tint, b.tint, t);
  return p;
}
}  // namespace

// Keys must be in ascending time order, since the first key at or after t ends the search. With
// keys (0, value 2) and (0.5, value 4), t = 0.25 gives weight 0.5 and value 3. Two keys at the
// same time make a step: exactly at that time the first one's value holds, just after it the curve
// continues from the second.
Vec3 AnimCurve::Evaluate(float t) const {
  if (keys.empty()) return {};
  if (t <= keys.front().time) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    const AnimKey& b = keys[i];
    if (t <= b.time) {
      const AnimKey& a = keys[i - 1];
      const float span = b.time - a.time;
      return span > 0 ? LerpVec(a.value, b.value, (t - a.time) / span) : b.value;
    }
  }
  return keys.back().value;
}

// When several states match, the one listed first wins.
int AnimatorController::FindState(std::string_view name, int layer) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name && (layer < 0 || states[i].layer == layer)) return static_cast<int>(i);
  return -1;
}

// Counts layers that only states mention too: one default state plus a state on layer 2 gives 3.
int AnimatorController::LayerCount() const {
  int count = static_cast<int>(defaultStates.size());
  for (const AnimatorState& s : states) count = std::max(count, s.layer + 1);
  return count;
}

AnimatedPose AnimatedPose::Then(const AnimatedPose& o) const {
  AnimatedPose p;
  p.scale = Vec3::Scale(scale, o.scale);
  p.position = position + o.position;
  p.rotation = rotation + o.rotation;
  p.alpha = alpha * o.alpha;
  p.tint = Vec3::Scale(tint, o.tint);
  return p;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  EnterDefaultStates();
}

// Waking (a scene start or a copy) starts the default states afresh, at the world's time of waking.
void Animator::Awake() { EnterDefaultStates(); }

// Clearing first drops state indices that belonged to a previous controller; with a null
// controller no layers remain. Code that indexes the controller by a layer's state relies on this.
void Animator::EnterDefaultStates() {
  layers_.clear();
  if (!controller_) return;
  for (size_t layer = 0; layer < controller_->defaultStates.size(); ++layer) {
    const std::string& name = controller_->defaultStates[layer];
    if (name.empty()) continue;
    const int state = controller_->FindState(name, static_cast<int>(layer));
    if (state < 0) {
      Log::Warning("Animator on '" + Object().Name() + "': default state \"" + name + "\" of layer " +
                   std::to_string(layer) + " is not among its states; the layer starts with none");
      continue;
    }
    Layer& l = LayerAt(static_cast<int>(layer));
    l = Layer{};
    l.state = state;
    l.start = Now();
  }
}

double Animator::Now() const { return GetWorld().time().time; }

// Grows the list on demand, leaving skipped layers without a state. The layer must not be
// negative, and a later call that grows the list invalidates the returned reference.
Animator::Layer& Animator::LayerAt(int layer) {
  if (static_cast<size_t>(layer) >= layers_.size()) layers_.resize(static_cast<size_t>(layer) + 1);
  return layers_[static_cast<size_t>(layer)];
}

int Animator::ResolveLayer(std::string_view state, int layer, int& stateIndex) const {
  stateIndex = controller_ ? controller_->FindState(state, layer) : -1;
  if (stateIndex < 0) {
    Log::Warning("Animator on '" + Object().Name() + "': no state \"" + std::string(state) + "\"" +
                 (layer >= 0 ? " on layer " + std::to_string(layer) : std::string()) +
                 "; nothing played (add the state to the object's animator data)");
    return -1;
  }
  return controller_->states[static_cast<size_t>(stateIndex)].layer;
}

// The subtraction is done in double, so a long-running game clock doesn't cost precision. With
// offset 0.5, 3 seconds elapsed, speed 2 and length 4 the result is 0.5 + 6 / 4 = 2.0; wrapping or
// clamping is left to StatePose.
float Animator::StateTime(int state, double start, float offset, double now) const {
  const float length = controller_->states[static_cast<size_t>(state)].length;
  if (length <= 0) return 1.0f;  // a state without length sits at its end
  return offset + static_cast<float>((now - start) * speed / length);
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  int index;
  const int target = ResolveLayer(state, layer, index);
  if (target < 0) return;
  Layer& l = LayerAt(target);
  const double now = Now();
  const bool fading = l.fromState >= 0 && now < l.fadeEnd;
  if (normalizedTime == kKeepTime) {
    // The fade check matters because l.state is the target during a fade: playing that target then
    // ends the fade and starts it from 0.
    if (l.state == index && !fading) return;  // already playing: keep its time
    normalizedTime = 0;
  }
  // Resetting the whole record also clears the fade source, so a running fade is cut off.
  l = Layer{};
  l.state = index;
  l.start = now;
  l.offset = normalizedTime;
}

void Animator::CrossFade(std::string_view state, float normalizedDuration, int layer, float normalizedTimeOffset) {
  int index;
  const int target = ResolveLayer(state, layer, index);
  if (target < 0) return;
  Layer& l = LayerAt(target);
  const double now = Now();
  const bool fading = l.fromState >= 0 && now < l.fadeEnd;
  // Asking again for the fade already under way keeps it (game code asks every frame).
  if (fading && l.state == index) return;
  // During a fade the source still counts as current, so fading to a third state starts again from
  // that source and drops the unfinished target.
  const int current = fading ? l.fromState : l.state;
  // With nothing to fade from, or no positive duration or speed to divide by, the state is entered
  // at once.
  if (current < 0 || normalizedDuration <= 0 || speed <= 0) {
    Play(state, target, normalizedTimeOffset);
    return;
  }
  // Built apart from l because its source fields are read from the old record, which must stay
  // intact until the final assignment.
  Layer next;
  next.fromState = current;
  next.fromStart = fading ? l.fromStart : l.start;
  next.fromOffset = fading ? l.fromOffset : l.offset;
  next.state = index;
  next.start = now;
  next.offset = normalizedTimeOffset;
  next.fadeStart = now;
  const float fromLength = controller_->states[static_cast<size_t>(current)].length;
  // Duration is a fraction of the source's length: 0.25 of a 2 second state at speed 1 fades for
  // 0.5 seconds. The end is fixed here, so later speed changes don't move it.
  next.fadeEnd = now + static_cast<double>(normalizedDuration * fromLength / speed);
  l = next;
}

// The view points into the controller's own string, so it must not outlive that controller.
std::string_view Animator::CurrentStateName(int layer) const {
  if (!controller_ || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return {};
  const Layer& l = layers_[static_cast<size_t>(layer)];
  const int current = (l.fromState >= 0 && Now() < l.fadeEnd) ? l.fromState : l.state;
  return current < 0 ? std::string_view{} : std::string_view(controller_->states[static_cast<size_t>(current)].name);
}

float Animator::NormalizedTime(int layer) const {
  if (!controller_ || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return 0;
  const Layer& l = layers_[static_cast<size_t>(layer)];
  const double now = Now();
  if (l.fromState >= 0 && now < l.fadeEnd) return StateTime(l.fromState, l.fromStart, l.fromOffset, now);
  return l.state < 0 ? 0 : StateTime(l.state, l.start, l.offset, now);
}

bool Animator::IsInTransition(int layer) const {
  if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return false;
  const Layer& l = layers_[static_cast<size_t>(layer)];
  return l.fromState >= 0 && Now() < l.fadeEnd;
}

std::string_view Animator::NextStateName(int layer) const {
  if (!IsInTransition(layer)) return {};
  return controller_->states[static_cast<size_t>(layers_[static_cast<size_t>(layer)].state)].name;
}

AnimatedPose Animator::StatePose(int state, float normalizedTime) const {
  const AnimatorState& s = controller_->states[static_cast<size_t>(state)];
  // Looping keeps the fractional part: 2.25 becomes 0.25, and exactly 1 wraps to 0. Other states
  // hold their end pose past 1.
  const float t = s.loop ? normalizedTime - std::floor(normalizedTime) : Clamp01(normalizedTime);
  AnimatedPose pose;
  for (const AnimCurve& curve : s.curves) {
    // An empty curve would evaluate to zero and, for scale, collapse the object; skipping it keeps
    // the neutral value.
    if (curve.keys.empty()) continue;
    const Vec3 v = curve.Evaluate(t);
    switch (curve.property) {
      case AnimProperty::Scale: pose.scale = v; break;
      case AnimProperty::Position: pose.position = v; break;
      case AnimProperty::Rotation: pose.rotation = v; break;
      case AnimProperty::Alpha: pose.alpha = v.x; break;
      case AnimProperty::Tint: pose.tint = v; break;
    }
  }
  return pose;
}

AnimatedPose Animator::Pose() const {
  AnimatedPose pose;
  if (!controller_) return pose;
  // One clock reading serves all layers, so they are sampled at the same instant.
  const double now = Now();
  for (const Layer& l : layers_) {
    if (l.state < 0) continue;
    AnimatedPose layerPose = StatePose(l.state, StateTime(l.state, l.start, l.offset, now));
    if (l.fromState >= 0 && now < l.fadeEnd) {
      const AnimatedPose from = StatePose(l.fromState, StateTime(l.fromState, l.fromStart, l.fromOffset, now));
      const double span = l.fadeEnd - l.fadeStart;
      // A fade from 10 to 10.5 seconds has weight 0.25 at 10.125. A property only one state
      // animates blends against its neutral value.
      const float w = span > 0 ? static_cast<float>((now - l.fadeStart) / span) : 1.0f;
      layerPose = Blend(from, layerPose, Clamp01(w));
    }
    pose = pose.Then(layerPose);
  }
  return pose;
}

AnimatedPose LocalPoseOf(const GameObject& object) {
  AnimatedPose pose;
  for (const auto& c : object.Components())
    if (auto* animator = ComponentAs<const Animator>(c.get()); animator && animator->Enabled())
      pose = pose.Then(animator->Pose());
  return pose;
}

Color AnimatedTintOf(const GameObject& object) {
  Color tint = Color::White();
  // Starts at the object itself and multiplies upwards: alpha 0.5 on both a child and its parent
  // gives 0.25.
  for (const Transform* t = &object.transform(); t; t = t->Parent()) {
    const AnimatedPose pose = LocalPoseOf(t->Object());
    tint = {tint.r * pose.tint.x, tint.g * pose.tint.y, tint.b * pose.tint.z, tint.a * pose.alpha};
  }
  return tint;
}

}  // namespace engine
