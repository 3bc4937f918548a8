// The world's trigger physics: which colliders touch, reported as enter / stay / leave once per
// fixed step, and a ray query. Made on first use with world.Service<Physics>(); it adds its step to
// the world's fixed-step systems, so contacts come after that step's FixedUpdate hooks.
//
// Cost. Only colliders under a Rigidbody (moving bodies: the catcher and its parts) are tested, and
// each is tested only against colliders near it: static colliders are indexed once in the local
// space of their topmost ancestor, so a road that moves every frame under thousands of triggers is
// never re-indexed, and far colliders cost nothing per step. Inactive objects are not indexed.
//
// One step, in this order:
//   1. Colliders enabled, resized or marked with Reindex since the last step are (re)indexed.
//   2. Each moving collider (bodies by creation order, then colliders by creation order) is tested
//      against the static colliders near it and against the colliders of the other bodies. Bodies
//      of one rig (under the same topmost ancestor, such as the catcher and its parts) move
//      together and are not tested against each other.
//   3. Reports: first every leave, then every enter, then a stay for every contact (including the
//      ones that began in this step), each in the order of step 2. Every live component of both
//      objects gets the report, the moving side first, with the other collider as argument.
//   4. Before each call both colliders are checked again: a collider switched off, deactivated or
//      destroyed (or under an object being destroyed) by an earlier call gets nothing more, and no
//      leave is ever reported for it.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/ColliderGrid.h"
#include "engine/physics/Geometry.h"

namespace engine {

class Collider;
class Rigidbody;

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{};
  float distance = 0;
};

class Physics : public WorldService {
 public:
  // Figures of the last step, for benchmarks and for tests of what a step touches.
  struct StepStats {
    int movingColliders = 0;  // moving colliders tested
    int groupsQueried = 0;    // topmost ancestors whose index was looked into
    int candidates = 0;       // static colliders whose indexed bounds met a moving collider's
    int exactTests = 0;       // shape-against-shape tests
    int contacts = 0;         // pairs in contact after the step
  };

  static constexpr float kDefaultCellSize = 2.0f;

  explicit Physics(World& world);
  ~Physics() override;
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  // Nearest collider whose volume the ray enters within maxDistance; trigger volumes are seen.
  // A volume the ray starts inside is not hit. Direction need not be unit length; a zero direction
  // or a distance that is not positive hits nothing.
  std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction,
                                    float maxDistance = std::numeric_limits<float>::infinity());

  // Static colliders on this object and below are indexed again at the next step. Call it after
  // moving them relative to their topmost ancestor or giving them a new parent.
  void Reindex(GameObject& subtreeRoot);

  // Edge of the index's cells in the topmost ancestor's local units. Throws std::invalid_argument
  // unless positive and finite.
  void SetCellSize(float cellSize);
  float CellSize() const { return cellSize_; }

  const StepStats& LastStepStats() const { return stats_; }

  // Checks every indexed static collider against where it is now and logs a warning for each one
  // that moved relative to its topmost ancestor without Reindex; returns how many. Costs a pass over
  // all colliders: for tests and debug checks of level data, not for every frame.
  int CountStaleColliders();

  // One fixed step (the world calls it; see the order above).
  void Step();

 private:
  friend class Collider;
  friend class Rigidbody;

  struct ColliderId {
    uint32_t slot = 0;
    uint32_t generation = 0;
  };
  struct Entry {
    Collider* collider = nullptr;  // null while the slot is free
    uint32_t generation = 0;       // bumped when the slot is freed, so old ids read as gone
    uint64_t order = 0;
    bool dirty = false;
    // A moving collider: its body's slot and order.
    int32_t body = -1;
    uint64_t bodyOrder = 0;
    // A static collider: its group, its place in the group and its bounds in the group's space.
    int32_t group = -1;
    uint32_t memberIndex = 0;
    ColliderGrid::Cells cells;
    geom::Aabb localBounds;
    // Scratch of the current query.
    uint64_t visitStamp = 0;
    uint64_t shapeStamp = 0;
    geom::Shape shape;
  };
  struct BodyEntry {
    Rigidbody* body = nullptr;
    uint32_t generation = 0;
    uint64_t order = 0;
  };
  // The static colliders under one topmost ancestor, indexed in its local space.
  struct Group {
    Group(Transform& anchor, std::weak_ptr<GameObject> anchorObject, float cellSize)
        : anchor(&anchor), anchorObject(std::move(anchorObject)), grid(cellSize) {}
    Transform* anchor;
    std::weak_ptr<GameObject> anchorObject;
    ColliderGrid grid;
    std::vector<uint32_t> members;
  };
  struct Contact {
    uint64_t bodyOrder;
    uint64_t selfOrder;   // the moving side (the earlier body of two)
    uint64_t otherOrder;
    ColliderId self;
    ColliderId other;
    bool fresh;           // began in this step
  };
  enum class Report { Enter, Stay, Exit };
  struct Event {
    Report report;
    ColliderId self;
    ColliderId other;
  };

  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void MarkDirty(Collider& collider);
  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);

  void MarkDirty(uint32_t slot);
  void FlushDirty();
  void Place(uint32_t slot);
  void RemoveFromIndex(uint32_t slot);
  void ValidateGroups();
  void RetireGroup(size_t groupIndex);
  void RemoveGroup(size_t groupIndex);
  int32_t FindBody(const Collider& collider) const;
  geom::Placement AnchorPlacement(const Group& group) const;
  geom::Aabb IndexBounds(const Entry& entry, const geom::Placement& anchor) const;

  bool Usable(const Entry& entry) const;
  bool Alive(ColliderId id) const;
  const geom::Shape& ShapeOf(uint32_t slot);
  void FindContacts();
  void CollectReports();
  void Deliver(const Event& event);
  bool DeliverTo(GameObject& object, Collider& partner, const Event& event);

  float cellSize_ = kDefaultCellSize;
  std::vector<Entry> entries_;
  std::vector<uint32_t> freeEntries_;
  std::vector<BodyEntry> bodies_;
  std::vector<uint32_t> freeBodies_;
  std::vector<uint32_t> moving_;  // slots of moving colliders, by (body order, collider order)
  std::vector<const Transform*> movingRigs_;  // scratch: the topmost ancestor of each, per step
  bool movingSorted_ = true;
  std::vector<uint32_t> dirty_;
  std::vector<std::unique_ptr<Group>> groups_;
  std::unordered_map<const Transform*, uint32_t> groupOfAnchor_;
  std::vector<Contact> contacts_;
  std::vector<Contact> nextContacts_;
  std::vector<Event> events_;
  uint64_t nextColliderOrder_ = 0;
  uint64_t nextBodyOrder_ = 0;
  uint64_t visitStamp_ = 0;
  uint64_t shapeEpoch_ = 0;
  StepStats stats_;
};

}  // namespace engine
