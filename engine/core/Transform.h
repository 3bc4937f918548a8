// Placement of a scene object: parent, ordered children, local position/rotation/scale, and the
// world placement derived from the chain of parents.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;

enum class Space { Self, World };

class Transform {
 public:
  // A transform's children, in order. Removing one leaves a gap that a later compaction closes, so
  // a child leaves in constant time however many siblings it has (a road of 100,000 objects loses
  // one every few frames); positions count only the children present.
  class ChildList {
   public:
    class Iterator {
     public:
      using iterator_category = std::forward_iterator_tag;
      using value_type = Transform*;
      using difference_type = std::ptrdiff_t;
      using pointer = Transform* const*;
      using reference = Transform* const&;
      Iterator() = default;
      Iterator(Transform* const* at, Transform* const* end) : at_(at), end_(end) { Skip(); }
      Transform* operator*() const { return *at_; }
      Iterator& operator++() {
        ++at_;
        Skip();
        return *this;
      }
      Iterator operator++(int) {
        Iterator before = *this;
        ++*this;
        return before;
      }
      bool operator==(const Iterator& other) const { return at_ == other.at_; }

     private:
      void Skip() {
        while (at_ != end_ && !*at_) ++at_;
      }
      Transform* const* at_ = nullptr;
      Transform* const* end_ = nullptr;
    };

    Iterator begin() const { return Iterator(slots_.data(), slots_.data() + slots_.size()); }
    Iterator end() const { return Iterator(slots_.data() + slots_.size(), slots_.data() + slots_.size()); }
    size_t size() const { return slots_.size() - holes_; }
    bool empty() const { return size() == 0; }
    void reserve(size_t count) { slots_.reserve(count); }
    // Appends `child` (which records where it sits).
    void push_back(Transform* child);
    // Forgets every child without touching them (they are being destroyed with their parent).
    void clear();
    void Remove(Transform* child);
    // The child at `index` among those present (index < size()).
    Transform* At(size_t index) const;
    size_t IndexOf(const Transform* child) const;
    // Raw slots (null where a child left), for walks that may add children as they go: index over
    // SlotCount() again each step, as iterators do not survive an addition.
    size_t SlotCount() const { return slots_.size(); }
    Transform* Slot(size_t slot) const { return slots_[slot]; }
    // Changes whenever a slot gets a new child (additions, compaction, clear), never on removal, so
    // whoever keeps facts per slot knows when to learn them again.
    uint64_t Version() const { return version_; }

   private:
    void Compact() const;
    // Removed children leave null slots; compaction is invisible to callers, hence mutable.
    mutable std::vector<Transform*, PoolAllocator<Transform*>> slots_;
    mutable size_t holes_ = 0;
    mutable uint64_t version_ = 0;
  };

  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& Object() const { return *owner_; }

  // Local placement, relative to the parent.
  Vec3 LocalPosition() const { return localPosition_; }
  Quat LocalRotation() const { return localRotation_; }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; }
  void SetLocalRotation(Quat q) { localRotation_ = q.Normalized(); }
  void SetLocalScale(Vec3 s) { localScale_ = s; }

  // World placement.
  Vec3 Position() const;
  Quat Rotation() const;
  Vec3 LossyScale() const;  // product of the scales up the chain (exact without skew)
  void SetPosition(Vec3 world);
  void SetRotation(Quat world);

  Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
  Vec3 Right() const { return Rotation() * Vec3::Right(); }
  Vec3 Up() const { return Rotation() * Vec3::Up(); }

  // Points and directions between local and world space.
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }

  // Turns by Euler angles (degrees) about the own axes (Space::Self) or the world axes.
  void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
  void Rotate(Vec3 axis, float degrees, Space space = Space::Self);

  // Hierarchy. With keepWorld the world placement is kept; otherwise the local values are kept.
  Transform* Parent() const { return parent_; }
  void SetParent(Transform* parent, bool keepWorld = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  // Child by index; throws std::out_of_range for a bad index (as designer data errors do).
  Transform& GetChild(int index) const;
  // Direct child by name, or null.
  Transform* Find(std::string_view name) const;
  int SiblingIndex() const;
  const ChildList& Children() const { return children_; }
  bool IsChildOf(const Transform& ancestor) const;

 private:
  friend class World;
  friend class GameObject;
  void DetachFromParent();

  GameObject* owner_;
  Transform* parent_ = nullptr;
  ChildList children_;
  size_t slotInParent_ = 0;  // where this sits in the parent's ChildList
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
};

}  // namespace engine
