// The objects laid out on the road, in timeline order, and the one way each verdict takes an object
// off it. Every verb does the whole removal once: the lists, the destruction, the equalizers' kick
// and their next target, and the chips shown. What a verdict means for the run (points, the end of
// the run) is the caller's.
#pragma once

#include <deque>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}  // namespace engine

class Road {
 public:
  using ObjectList = std::deque<engine::Ref<engine::GameObject>>;

  // Both lists keep timeline order and only shrink; the front of allObjectsOnRoad is the nearest object.
  ObjectList chips;
  ObjectList allObjectsOnRoad;

  // A chip of the right colour, perfect or plain (or any chip in a spin or while immortal).
  void ChipCaught(engine::GameObject& chip);
  // A chip of the wrong colour.
  void ChipMissed(engine::GameObject& chip);
  // The catcher crossed a road line: the line goes, and with it the nearest object on the road.
  void RoadLineTaken(engine::GameObject& roadLine);
  // A spin started inside the zone whose field sits at `field`; the zone stays until it is passed.
  void SpinStarted(engine::Vec3 field);
  // The zone's far trigger was reached (spun or not, the exit of its field decides the run).
  void SpinZonePassed(engine::GameObject& zone);
  // The zone's field left the catcher unspun.
  void SpinZoneMissed(engine::GameObject& zone);
  // Scenery that nothing else removes reached the catcher.
  void ObjectLeftRoad(engine::GameObject& object);

  // The nearest live object's world position; false when none is left.
  bool FrontPosition(engine::Vec3& position) const;
  // Removes one object from a road list (no-op when absent).
  static void RemoveFrom(ObjectList& list, const engine::GameObject* object);

  // What the road asks of the level around it; the level driver answers.
  virtual void CheckChips() = 0;
  virtual void FrequencyForce() = 0;
  virtual void UpdateEQ(engine::Vec3 last, engine::Vec3 next) = 0;

 protected:
  Road() = default;
  Road(const Road&) = default;
  Road& operator=(const Road&) = default;
  virtual ~Road() = default;

 private:
  // A chip's road object is the chip's parent.
  static engine::GameObject* RoadObjectOf(engine::GameObject& chip);
  void TakeChipOff(engine::GameObject& chip, bool kickEqualizers);
  void TakeOff(engine::GameObject& object);
  // The equalizers aim from where the object was to what is now nearest.
  void AimEqualizersFrom(engine::Vec3 last);
};
