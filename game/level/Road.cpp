#include "game/level/Road.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

engine::GameObject* Road::RoadObjectOf(engine::GameObject& chip) {
  engine::Transform* parent = chip.transform().Parent();
  return parent ? &parent->Object() : nullptr;
}

void Road::ChipCaught(engine::GameObject& chip) { TakeChipOff(chip, true); }

// A wrong chip goes without kicking the equalizers.
void Road::ChipMissed(engine::GameObject& chip) { TakeChipOff(chip, false); }

void Road::TakeChipOff(engine::GameObject& chip, bool kickEqualizers) {
  engine::GameObject* object = RoadObjectOf(chip);
  RemoveFrom(chips, &chip);
  if (kickEqualizers) FrequencyForce();
  if (object) {
    const engine::Vec3 last = object->transform().Position();
    RemoveFrom(allObjectsOnRoad, object);
    // Inside a frame the object goes at its end, so the collider that reported it stays readable
    // for the rest of the judgement.
    object->GetWorld().Destroy(*object);
    AimEqualizersFrom(last);
  }
  CheckChips();
}

void Road::RoadLineTaken(engine::GameObject& roadLine) {
  const engine::Vec3 where = roadLine.transform().Position();
  roadLine.GetWorld().Destroy(roadLine);
  FrequencyForce();
  // The line belongs to the nearest object (its spin zone, or a line of its own).
  if (!allObjectsOnRoad.empty()) allObjectsOnRoad.pop_front();
  AimEqualizersFrom(where);
}

void Road::SpinStarted(engine::Vec3 field) {
  FrequencyForce();
  AimEqualizersFrom(field);
}

void Road::SpinZonePassed(engine::GameObject& zone) { TakeOff(zone); }

void Road::SpinZoneMissed(engine::GameObject& zone) { TakeOff(zone); }

void Road::ObjectLeftRoad(engine::GameObject& object) { TakeOff(object); }

void Road::TakeOff(engine::GameObject& object) {
  RemoveFrom(allObjectsOnRoad, &object);
  // Last: inside a frame the object goes at its end, but outside one it goes at once, with the
  // component that reported it.
  object.GetWorld().Destroy(object);
}

void Road::AimEqualizersFrom(engine::Vec3 last) {
  engine::Vec3 next;
  if (FrontPosition(next)) UpdateEQ(last, next);
}

bool Road::FrontPosition(engine::Vec3& position) const {
  if (allObjectsOnRoad.empty()) return false;
  engine::GameObject* front = allObjectsOnRoad.front().Get();
  if (!front) return false;
  position = front->transform().Position();
  return true;
}

void Road::RemoveFrom(ObjectList& list, const engine::GameObject* object) {
  // Objects leave in road order, so the match is almost always at the front.
  const auto found = std::find_if(list.begin(), list.end(), [object](const auto& ref) { return ref.Get() == object; });
  if (found != list.end()) list.erase(found);
}
