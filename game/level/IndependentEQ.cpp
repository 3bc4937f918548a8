#include "game/level/IndependentEQ.h"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/level/CatcherBase.h"
#include "game/level/KoreoManager.h"
#include "game/level/Linked.h"

namespace {
void Clamp(engine::Transform& bar, engine::Vec3 max) {
  const engine::Vec3 s = bar.LocalScale();
  bar.SetLocalScale({engine::Clamp(s.x, 1, max.x), engine::Clamp(s.y, 1, max.y), engine::Clamp(s.z, 1, max.z)});
}
}  // namespace

void IndependentEQ::Start() {
  _catcherController = CatcherBase::instance;
  _koreo = KoreoManager::instance;
}

void IndependentEQ::EQStart() {
  engine::Transform& holder = Linked(mainParent, "IndependentEQ", "mainParent");
  engine::Transform& first = holder.GetChild(0);
  if (parallelEQ) {
    engine::Transform& second = holder.GetChild(1);
    // Bar i of the left set and bar i of the right set always move together; a right set with
    // fewer bars would leave the two lists out of step, so it is refused before anything is added.
    if (second.ChildCount() < first.ChildCount())
      throw std::out_of_range("IndependentEQ on '" + Object().Name() + "': the right bar set '" + second.Object().Name() +
                              "' has " + std::to_string(second.ChildCount()) + " bars but the left set '" +
                              first.Object().Name() + "' has " + std::to_string(first.ChildCount()) +
                              "; give the right set at least as many");
    leftParent = first;
    rightParent = second;
    for (int index = 0; index < first.ChildCount(); ++index) {
      leftFrequencyMembers.emplace_back(first.GetChild(index));
      rightFrequencyMembers.emplace_back(second.GetChild(index));
    }
  } else {
    parent = first;
    for (engine::Transform* bar : first.Children()) leftFrequencyMembers.emplace_back(*bar);
  }
}

void IndependentEQ::FrequencyForce() {
  std::uniform_real_distribution<float> kick(1.0f, 3.0f);
  for (size_t i = 0; i < leftFrequencyMembers.size(); ++i) {
    const float r = kick(random_);  // one draw per index, shared by both sets
    const engine::Vec3 step = (eqVector * r) * eqForce;
    if (engine::Transform* left = leftFrequencyMembers[i].Get()) left->SetLocalScale(left->LocalScale() + step);
    if (parallelEQ && i < rightFrequencyMembers.size())
      if (engine::Transform* right = rightFrequencyMembers[i].Get()) right->SetLocalScale(right->LocalScale() + step);
  }
}

float IndependentEQ::SinkDivisor() const {
  if (Linked(_catcherController, "IndependentEQ", "_catcherController").spinning) return 10;
  if (Linked(_koreo, "IndependentEQ", "_koreo").allObjectsOnRoad.empty()) return 2;
  const float gap = nextObjectForBreakForce.z - lastObjectForBreakForce.z;
  return gap >= 2 ? gap : 2;
}

void IndependentEQ::LateUpdate() {
  if (leftFrequencyMembers.empty()) return;
  const float d = SinkDivisor();
  if (parallelEQ) {
    // Scaled by frame time: the same sinking at any frame rate (equal to one step per frame at 120 fps).
    const engine::Vec3 sink = ((eqVector / d) * eqForceBreakMultiplier) * (GetWorld().time().deltaTime * 120.0f);
    for (size_t i = 0; i < leftFrequencyMembers.size(); ++i) {
      engine::Transform* left = leftFrequencyMembers[i].Get();
      engine::Transform* right = i < rightFrequencyMembers.size() ? rightFrequencyMembers[i].Get() : nullptr;
      if (left) left->SetLocalScale(left->LocalScale() - sink);
      if (right) right->SetLocalScale(right->LocalScale() - sink);
      if (left) Clamp(*left, eqMax);
      if (right) Clamp(*right, eqMax);
    }
  } else {
    // The single set sinks by one step per frame, whatever the frame time.
    const engine::Vec3 sink = (eqVector / d) * eqForceBreakMultiplier;
    for (const auto& bar : leftFrequencyMembers) {
      if (engine::Transform* left = bar.Get()) {
        left->SetLocalScale(left->LocalScale() - sink);
        Clamp(*left, eqMax);
      }
    }
  }
}

void IndependentEQ::RemapRefs(const engine::RefRemap& map) {
  mainParent.Remap(map);
  leftParent.Remap(map);
  rightParent.Remap(map);
  parent.Remap(map);
  engine::RemapAll(leftFrequencyMembers, map);
  engine::RemapAll(rightFrequencyMembers, map);
}
