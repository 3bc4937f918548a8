/*
 * Keeps, for each long parent, a table of how far every child slot's drawn parts reach along the
 * parent's z, and answers range queries from it. WindowOf finds or creates the table and calls
 * Learn when the children's version or slot count has changed. Learn measures each child's subtree
 * with MeasureReach and checks that the children's own z runs in one direction. FindRange then
 * narrows a query to a run of slots, which the caller still tests one by one against their exact
 * reach. Tables persist between frames until EndFrame finds one unused.
 */
#include "platform/gl/ChildWindows.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/gl/Mat4.h"

namespace desktop {

namespace {

// Starts inverted (lo above hi), so the first point added sets both ends, and a range nothing was
// added to can be told by lo > hi.
struct ZRange {
  float lo = std::numeric_limits<float>::infinity();
  float hi = -std::numeric_limits<float>::infinity();
  bool unbounded = false;

  void Add(const Mat4& placement, const engine::Bounds& bounds) {
    // Each bit of `corner` picks a side on one axis: corner 5 (binary 101) is +x, -y, +z. All
    // eight are needed because a rotated placement can put the z extreme at any of them.
    for (int corner = 0; corner < 8; ++corner) {
      const engine::Vec3 e = bounds.extents;
      const engine::Vec3 p = bounds.center + engine::Vec3{corner & 1 ? e.x : -e.x, corner & 2 ? e.y : -e.y,
                                                          corner & 4 ? e.z : -e.z};
      const float z = placement.TransformPoint(p).z;
      lo = std::min(lo, z);
      hi = std::max(hi, z);
    }
  }
};

// Where the drawn parts of `object` and everything below it (inactive ones too: they may wake up)
// reach along the parent's z. Particles and lights act beyond their object: unbounded.
void MeasureReach(const engine::GameObject& object, const Mat4& inParent, ZRange& range) {
  const engine::Transform& t = object.transform();
  const Mat4 placement = inParent * Mat4::Placement(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
  for (const auto& component : object.Components()) {
    engine::Component* c = component.get();
    if (auto* mesh = engine::ComponentAs<engine::MeshRenderer>(c)) {
      const engine::MeshShape& shape = mesh->Mesh();
      range.Add(placement, shape.kind == engine::PrimitiveKind::Asset ? shape.assetBounds : shape.LocalBounds());
    } else if (auto* sprite = engine::ComponentAs<engine::SpriteRenderer>(c)) {
      range.Add(placement, sprite->LocalBounds());
    } else if (engine::ComponentAs<engine::ParticleSystem>(c) || engine::ComponentAs<engine::Light>(c)) {
      range.unbounded = true;
    }
  }
  for (const engine::Transform* child : t.Children()) MeasureReach(child->Object(), placement, range);
}

}  // namespace

const ChildWindows::Window* ChildWindows::WindowOf(const engine::Transform& parent) {
  const auto& children = parent.Children();
  if (children.SlotCount() < kMinChildren) return nullptr;
  // The first query for a parent creates an entry with slotCount 0, which can't match a list this
  // long, so it is always learnt.
  Window& window = windows_[&parent];
  window.seen = true;
  if (window.slotCount != children.SlotCount() || window.version != children.Version() || window.slots.empty())
    Learn(parent, window);
  // An unordered parent keeps its entry too, so it is not measured again on every query.
  return window.ordered ? &window : nullptr;
}

void ChildWindows::Learn(const engine::Transform& parent, Window& window) {
  const auto& children = parent.Children();
  window.version = children.Version();
  window.slotCount = children.SlotCount();
  window.slots.assign(children.SlotCount(), Reach{});
  window.unbounded.clear();
  window.maxBehind = window.maxAhead = 0;
  window.ordered = true;
  int direction = 0;
  float previous = 0, firstOwn = 0;
  bool havePrevious = false;
  for (size_t slot = 0; slot < children.SlotCount(); ++slot) {
    Reach& reach = window.slots[slot];
    const engine::Transform* child = children.Slot(slot);
    if (!child) {
      // A gap keeps its neighbour's z, so the slots stay ordered for the search.
      reach.own = previous;
      // This inverted infinite reach fails any overlap test with a finite range.
      reach.lo = std::numeric_limits<float>::infinity();
      reach.hi = -std::numeric_limits<float>::infinity();
      continue;
    }
    reach.own = child->LocalPosition().z;
    ZRange range;
    MeasureReach(child->Object(), Mat4{}, range);
    // The z search could miss such a child, so it goes on a separate list; Visit walks that list
    // first and skips flagged slots later, so no child is visited twice.
    if (range.unbounded) {
      reach.unbounded = true;
      window.unbounded.push_back(static_cast<uint32_t>(slot));
    }
    if (range.lo > range.hi) range.lo = range.hi = reach.own;  // nothing drawn (yet)
    // Animators may pulse and nudge what they move: a margin around what was measured.
    const float margin = 2.0f + 0.25f * (range.hi - range.lo);
    // A measured range of 10 to 14 gets a margin of 2 + 0.25 * 4 = 3, so the stored reach is 7 to
    // 17. With own z at 12, it counts as 5 behind and 5 ahead.
    reach.lo = range.lo - margin;
    reach.hi = range.hi + margin;
    window.maxBehind = std::max(window.maxBehind, reach.own - reach.lo);
    window.maxAhead = std::max(window.maxAhead, reach.hi - reach.own);
    // Equal neighbours fit either direction, so the first real step decides it and a later step
    // the other way makes the parent unordered.
    if (havePrevious && reach.own != previous) {
      const int step = reach.own > previous ? 1 : -1;
      if (direction == 0) direction = step;
      if (step != direction) window.ordered = false;
    }
    if (!havePrevious) firstOwn = reach.own;
    previous = reach.own;
    havePrevious = true;
  }
  window.increasing = direction < 0 ? -1.0f : 1.0f;
  // Leading gaps take the first child's z, so the whole list is ordered.
  for (size_t slot = 0; slot < window.slots.size() && children.Slot(slot) == nullptr; ++slot)
    window.slots[slot].own = firstOwn;
}

// Yields the half-open slot run [first, last) and needs an ordered window. With maxAhead 3 and
// maxBehind 5, a query for 100 to 120 selects own z from 97 to 125.
void ChildWindows::FindRange(const Window& window, float lo, float hi, size_t& first, size_t& last) {
  // A child can reach [lo, hi] only if its own z lies within [lo - maxAhead, hi + maxBehind].
  const float from = lo - window.maxAhead, to = hi + window.maxBehind;
  const auto& slots = window.slots;
  if (window.increasing > 0) {
    first = static_cast<size_t>(
        std::lower_bound(slots.begin(), slots.end(), from, [](const Reach& r, float z) { return r.own < z; }) -
        slots.begin());
    last = static_cast<size_t>(
        std::upper_bound(slots.begin(), slots.end(), to, [](float z, const Reach& r) { return z < r.own; }) -
        slots.begin());
  } else {
    // Own z falls with the slot here, so the bounds swap roles: the run starts at the first z not
    // above `to` and ends after the last one not below `from`.
    first = static_cast<size_t>(
        std::lower_bound(slots.begin(), slots.end(), to, [](const Reach& r, float z) { return r.own > z; }) -
        slots.begin());
    last = static_cast<size_t>(
        std::upper_bound(slots.begin(), slots.end(), from, [](float z, const Reach& r) { return z > r.own; }) -
        slots.begin());
  }
}

void ChildWindows::EndFrame() {
  for (auto it = windows_.begin(); it != windows_.end();) {
    if (!it->second.seen) {
      it = windows_.erase(it);
    } else {
      // Clearing the flag means the parent must be asked about again before the next call to keep
      // its table.
      it->second.seen = false;
      ++it;
    }
  }
}

}  // namespace desktop
