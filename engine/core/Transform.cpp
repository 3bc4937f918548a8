/*
 * Derives world placement by walking up the parents on each request; nothing is cached, so a moved
 * parent shows at once in its descendants and cost grows with depth. World setters convert back
 * into local values against the current parent. Each child remembers its slot in the parent's
 * list, and that number must be kept in step whenever slots move.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"

namespace engine {

Vec3 Transform::Position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::Rotation() const {
  // Normalizing at each level keeps rounding from building up along a deep chain.
  return parent_ ? (parent_->Rotation() * localRotation_).Normalized() : localRotation_;
}

Vec3 Transform::LossyScale() const {
  return parent_ ? Vec3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  // Scale, then rotation, then offset: with scale 2, no rotation and position (5,0,0), the point
  // (1,0,0) becomes (7,0,0) in the parent's space.
  const Vec3 p = localRotation_ * Vec3::Scale(localScale_, local) + localPosition_;
  return parent_ ? parent_->TransformPoint(p) : p;
}

// A zero divisor gives 0 instead of infinity, so a flattened axis maps back to 0.
static Vec3 SafeDivide(Vec3 v, Vec3 s) {
  auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
  return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  // Undoes TransformPoint in reverse, outermost parent first, then offset, rotation and scale:
  // (7,0,0) comes back as (1,0,0).
  const Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  return SafeDivide(localRotation_.Inverse() * (inParent - localPosition_), localScale_);
}

void Transform::SetPosition(Vec3 world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(Quat world) {
  localRotation_ = parent_ ? (parent_->Rotation().Inverse() * world).Normalized() : world.Normalized();
}

void Transform::Rotate(Vec3 eulerDegrees, Space space) {
  const Quat turn = Quat::Euler(eulerDegrees);
  // Multiplying on the right turns about the transform's own axes; on the left, against the world
  // rotation, about the world's.
  if (space == Space::Self) {
    localRotation_ = (localRotation_ * turn).Normalized();
  } else {
    SetRotation(turn * Rotation());
  }
}

void Transform::Rotate(Vec3 axis, float degrees, Space space) {
  const Quat turn = Quat::AngleAxis(degrees, axis);
  if (space == Space::Self) {
    localRotation_ = (localRotation_ * turn).Normalized();
  } else {
    SetRotation(turn * Rotation());
  }
}

void Transform::ChildList::push_back(Transform* child) {
  child->slotInParent_ = slots_.size();
  slots_.push_back(child);
  ++version_;
}

void Transform::ChildList::clear() {
  slots_.clear();
  holes_ = 0;
  ++version_;
}

void Transform::ChildList::Remove(Transform* child) {
  const size_t slot = child->slotInParent_;
  // clear() leaves the children's slot numbers as they were, so a stale number must be checked
  // before the slot is emptied.
  if (slot >= slots_.size() || slots_[slot] != child) return;
  slots_[slot] = nullptr;
  ++holes_;
  // Closing the gaps once they outnumber the children keeps the cost per removal constant.
  if (holes_ > 16 && holes_ * 2 > slots_.size()) Compact();
}

void Transform::ChildList::Compact() const {
  // Closes the gaps in place and in order: [A, null, C] becomes [A, C] and C's slot turns from 2
  // to 1. Writing never overtakes reading, as `kept` grows no faster than the walk.
  size_t kept = 0;
  for (Transform* child : slots_) {
    if (!child) continue;
    child->slotInParent_ = kept;
    slots_[kept++] = child;
  }
  slots_.resize(kept);
  holes_ = 0;
  ++version_;
}

Transform* Transform::ChildList::At(size_t index) const {
  // Without holes, slot number and position among the children are the same. This const call can
  // therefore move slots and raise the version; the index is not checked.
  if (holes_) Compact();
  return slots_[index];
}

size_t Transform::ChildList::IndexOf(const Transform* child) const {
  if (holes_) Compact();
  return child->slotInParent_;
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  parent_->children_.Remove(this);
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  // A loop of parents would make the recursive world look-ups endless, so it is refused before
  // anything changes.
  if (parent && (parent == this || parent->IsChildOf(*this)))
    throw std::invalid_argument("cannot parent '" + owner_->Name() + "' under its own descendant");
  // The world placement is worked out only when it is to be kept (a copy placed under the road keeps
  // its local one).
  Vec3 worldPos, worldScale;
  Quat worldRot;
  // Must be read before detaching, while the old parent still defines the world placement.
  if (keepWorld) {
    worldPos = Position();
    worldRot = Rotation();
    worldScale = LossyScale();
  }
  DetachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  // These setters convert against parent_, so they follow the relinking. World scale 2 under a
  // parent of scale 4 gives local 0.5.
  if (keepWorld) {
    SetRotation(worldRot);
    SetPosition(worldPos);
    localScale_ = parent_ ? SafeDivide(worldScale, parent_->LossyScale()) : worldScale;
  }
  owner_->RefreshActiveInHierarchy();
}

Transform& Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount())
    throw std::out_of_range("'" + owner_->Name() + "' has no child " + std::to_string(index) + " (it has " +
                            std::to_string(ChildCount()) + ")");
  return *children_.At(static_cast<size_t>(index));
}

Transform* Transform::Find(std::string_view name) const {
  // Among children of the same name the first in order wins; grandchildren are not searched.
  for (Transform* child : children_)
    if (child->owner_->Name() == name) return child;
  return nullptr;
}

int Transform::SiblingIndex() const {
  // A root answers 0, just as a first child does.
  if (!parent_) return 0;
  return static_cast<int>(parent_->children_.IndexOf(this));
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  // The walk starts at the parent, so a transform is not its own child; SetParent tests that case
  // separately.
  for (const Transform* t = parent_; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

}  // namespace engine
