// Placement of a scene object: parent, ordered children, local position/rotation/scale, and the
// world placement derived from the chain of parents.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

enum class Space { Self, World };

class Transform {
 public:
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
  const std::vector<Transform*>& Children() const { return children_; }
  bool IsChildOf(const Transform& ancestor) const;

 private:
  friend class World;
  friend class GameObject;
  void DetachFromParent();

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
};

}  // namespace engine
