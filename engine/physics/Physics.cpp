/*
 * Turns overlaps between colliders into enter, stay and exit calls once per fixed step, and
 * answers ray queries from the same index. Registration and Reindex only mark slots dirty;
 * FlushDirty later files each as moving (under a body) or static (in the grid of its topmost
 * ancestor), and must run before a query reads the index. A step then finds contacts, merges them
 * with the previous step's sorted list into events, and delivers those. Slots are reused, so
 * contacts and events hold a slot with its generation and are checked again before each hook,
 * since hooks may disable or destroy colliders.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

Transform& TopmostOf(Transform& t) {
  Transform* top = &t;
  while (top->Parent()) top = top->Parent();
  return *top;
}

// Both contact lists are sorted by this key and CollectReports merges them with it, so sort and
// merge must agree. It compares registration orders, not slots, because slots are reused and would
// shuffle the reports.
bool ContactBefore(const auto& a, const auto& b) {
  if (a.bodyOrder != b.bodyOrder) return a.bodyOrder < b.bodyOrder;
  if (a.selfOrder != b.selfOrder) return a.selfOrder < b.selfOrder;
  return a.otherOrder < b.otherOrder;
}

// Float rounding when bounds are carried between spaces must never drop a touching pair.
float IndexMargin(const geom::Aabb& b) {
  const float largest = std::max({std::fabs(b.min.x), std::fabs(b.min.y), std::fabs(b.min.z), std::fabs(b.max.x),
                                  std::fabs(b.max.y), std::fabs(b.max.z)});
  // The margin grows with the coordinates, as float spacing does: bounds reaching out to 1000
  // units are widened by 0.0001 + 0.01 = 0.0101.
  return 1e-4f + 1e-5f * largest;
}

}  // namespace

Physics::Physics(World& world) {
  world.AddFixedStepSystem([this] { Step(); });
}

Physics::~Physics() {
  // Components may outlive the service while the world tears down; they must not call back.
  for (auto& e : entries_)
    if (e.collider) {
      e.collider->link_.physics = nullptr;
      e.collider->link_.slot = -1;
    }
  for (auto& b : bodies_)
    if (b.body) {
      b.body->link_.physics = nullptr;
      b.body->link_.slot = -1;
    }
}

// --- Registration ---

void Physics::Register(Collider& collider) {
  if (collider.link_.slot >= 0) return;
  uint32_t slot;
  if (!freeEntries_.empty()) {
    slot = freeEntries_.back();
    freeEntries_.pop_back();
  } else {
    slot = static_cast<uint32_t>(entries_.size());
    entries_.emplace_back();
  }
  Entry& e = entries_[slot];
  // The generation outlives the reset of the entry; otherwise an id kept from an earlier occupant
  // of the slot could match the new one.
  const uint32_t generation = e.generation;
  e = Entry{};
  e.generation = generation;
  e.collider = &collider;
  // Given once and kept through Unregister, so a collider switched off and on again keeps its
  // place in the report order; 0 stands for not yet given.
  if (collider.link_.order == 0) collider.link_.order = ++nextColliderOrder_;
  e.order = collider.link_.order;
  collider.link_.physics = this;
  collider.link_.slot = static_cast<int32_t>(slot);
  MarkDirty(slot);
}

void Physics::Unregister(Collider& collider) {
  if (collider.link_.slot < 0) return;
  const auto slot = static_cast<uint32_t>(collider.link_.slot);
  // Taken out at once rather than marked dirty: the slot goes on the free list, and a reference
  // left in a grid or in moving_ would name its next occupant.
  RemoveFromIndex(slot);
  Entry& e = entries_[slot];
  e.collider = nullptr;
  // The slot may still be queued in dirty_. FlushDirty skips it while the flag is down; if the
  // slot is reused and queued a second time, the first visit places it and lowers the flag, and
  // the second does nothing.
  e.dirty = false;
  ++e.generation;  // contacts that name this collider now read as gone: no leave is reported
  freeEntries_.push_back(slot);
  collider.link_.slot = -1;
}

void Physics::MarkDirty(Collider& collider) {
  if (collider.link_.slot >= 0) MarkDirty(static_cast<uint32_t>(collider.link_.slot));
}

void Physics::MarkDirty(uint32_t slot) {
  Entry& e = entries_[slot];
  if (e.dirty) return;
  e.dirty = true;
  dirty_.push_back(slot);
}

void Physics::Register(Rigidbody& body) {
  if (body.link_.slot >= 0) return;
  uint32_t slot;
  if (!freeBodies_.empty()) {
    slot = freeBodies_.back();
    freeBodies_.pop_back();
  } else {
    slot = static_cast<uint32_t>(bodies_.size());
    bodies_.emplace_back();
  }
  BodyEntry& b = bodies_[slot];
  b.body = &body;
  if (body.link_.order == 0) body.link_.order = ++nextBodyOrder_;
  b.order = body.link_.order;
  body.link_.physics = this;
  body.link_.slot = static_cast<int32_t>(slot);
  // Colliders below may have been static until now.
  Reindex(body.Object());
}

void Physics::Unregister(Rigidbody& body) {
  if (body.link_.slot < 0) return;
  const auto slot = body.link_.slot;
  // MarkDirty only queues, so moving_ does not change under this loop. At the next flush FindBody
  // gives these colliders to another registered body on or above them, or they become static.
  for (uint32_t m : moving_)
    if (entries_[m].body == slot) MarkDirty(m);
  BodyEntry& b = bodies_[static_cast<size_t>(slot)];
  b.body = nullptr;
  ++b.generation;
  freeBodies_.push_back(static_cast<uint32_t>(slot));
  body.link_.slot = -1;
}

void Physics::Reindex(GameObject& subtreeRoot) {
  for (auto& component : subtreeRoot.Components())
    if (auto* collider = ComponentAs<Collider>(component.get()); collider && collider->link_.physics == this)
      MarkDirty(*collider);
  for (Transform* child : subtreeRoot.transform().Children()) Reindex(child->Object());
}

void Physics::SetCellSize(float cellSize) {
  if (!(cellSize > 0) || !std::isfinite(cellSize))
    throw std::invalid_argument("Physics::SetCellSize: the cell size must be a positive finite number, got " +
                                std::to_string(cellSize) + "; pass a size in the topmost ancestor's units");
  // Existing grids keep the cell size they were made with, so every group is retired and its
  // members are placed into new grids at the next flush.
  cellSize_ = cellSize;
  while (!groups_.empty()) RetireGroup(groups_.size() - 1);
}

// --- Index ---

int32_t Physics::FindBody(const Collider& collider) const {
  // The walk starts at the collider's own object, so the nearest registered body wins. A body
  // without a slot is passed over and the search goes on upwards.
  for (const Transform* t = &collider.Object().transform(); t; t = t->Parent())
    for (auto& component : t->Object().Components())
      if (auto* body = ComponentAs<const Rigidbody>(component.get()); body && body->link_.physics == this &&
                                                                         body->link_.slot >= 0)
        return body->link_.slot;
  return -1;
}

geom::Placement Physics::AnchorPlacement(const Group& group) const {
  // The anchor is a root, so its local placement is its world placement.
  const Transform& a = *group.anchor;
  return geom::Placement{a.LocalPosition(), a.LocalRotation(), a.LocalScale()};
}

geom::Aabb Physics::IndexBounds(const Entry& entry, const geom::Placement& anchor) const {
  if (!anchor.Invertible()) {
    // Nothing maps into a zero scale; such a collider is a candidate for every query.
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Infinite bounds fail the grid's finiteness test, which puts the collider on the oversized
    // list, and they overlap any query box. It stays such a candidate until it is indexed again,
    // even if the anchor's scale recovers.
    return geom::Aabb{{-inf, -inf, -inf}, {inf, inf, inf}};
  }
  const geom::Aabb bounds = geom::BoundsInSpace(entry.collider->WorldShape(), anchor);
  return bounds.Grown(IndexMargin(bounds));
}

void Physics::Place(uint32_t slot) {
  Entry& e = entries_[slot];
  Collider& collider = *e.collider;
  const int32_t body = FindBody(collider);
  if (body >= 0) {
    e.body = body;
    e.bodyOrder = bodies_[static_cast<size_t>(body)].order;
    moving_.push_back(slot);
    movingSorted_ = false;
    return;
  }
  Transform& anchor = TopmostOf(collider.Object().transform());
  auto found = groupOfAnchor_.find(&anchor);
  uint32_t groupIndex;
  if (found != groupOfAnchor_.end()) {
    groupIndex = found->second;
  } else {
    groupIndex = static_cast<uint32_t>(groups_.size());
    // The group does not own its anchor. The weak reference lets ValidateGroups find out whether
    // the raw anchor pointer may still be followed.
    groups_.push_back(std::make_unique<Group>(anchor, anchor.Object().weak_from_this(), cellSize_));
    groupOfAnchor_.emplace(&anchor, groupIndex);
  }
  Group& group = *groups_[groupIndex];
  e.group = static_cast<int32_t>(groupIndex);
  e.memberIndex = static_cast<uint32_t>(group.members.size());
  group.members.push_back(slot);
  e.localBounds = IndexBounds(e, AnchorPlacement(group));
  e.cells = group.grid.Insert(slot, e.localBounds);
}

void Physics::RemoveFromIndex(uint32_t slot) {
  Entry& e = entries_[slot];
  if (e.body >= 0) {
    auto it = std::find(moving_.begin(), moving_.end(), slot);
    // An order-keeping erase rather than a swap with the last: moving_ stays sorted, so
    // movingSorted_ need not be cleared.
    if (it != moving_.end()) moving_.erase(it);
    e.body = -1;
  }
  if (e.group >= 0) {
    const auto groupIndex = static_cast<size_t>(e.group);
    Group& group = *groups_[groupIndex];
    group.grid.Remove(slot, e.cells);
    // Swap-removal through the stored index. With members {7, 4, 9}, removing slot 7 at index 0
    // gives {9, 4}, and entry 9 must learn its new index 0. When the slot is itself the last, the
    // writes change nothing and the pop drops it.
    const uint32_t last = group.members.back();
    group.members[e.memberIndex] = last;
    entries_[last].memberIndex = e.memberIndex;
    group.members.pop_back();
    e.group = -1;
    // This destroys the group, so `group` must not be used past this point.
    if (group.members.empty()) RemoveGroup(groupIndex);
  }
}

void Physics::RemoveGroup(size_t groupIndex) {
  // Only the map is touched through the anchor pointer, which may already be gone.
  groupOfAnchor_.erase(groups_[groupIndex]->anchor);
  const size_t last = groups_.size() - 1;
  if (groupIndex != last) {
    // The last group fills the gap to keep indices dense, so its map entry and its members' group
    // numbers must follow: removing group 1 of 4 turns group 3 into group 1. Skipped when the
    // removed group is the last, as the map would otherwise regain an entry for it.
    groups_[groupIndex] = std::move(groups_[last]);
    groupOfAnchor_[groups_[groupIndex]->anchor] = static_cast<uint32_t>(groupIndex);
    for (uint32_t m : groups_[groupIndex]->members) entries_[m].group = static_cast<int32_t>(groupIndex);
  }
  groups_.pop_back();
}

void Physics::RetireGroup(size_t groupIndex) {
  for (uint32_t m : groups_[groupIndex]->members) {
    // The whole grid goes with the group, so cells are not cleared one by one. The -1 tells
    // RemoveFromIndex at the next flush that there is nothing to take out.
    entries_[m].group = -1;
    MarkDirty(m);
  }
  RemoveGroup(groupIndex);
}

void Physics::ValidateGroups() {
  // A group's space is its anchor's: if the anchor got a parent or went away, its colliders are
  // sorted into groups again. One check per group, not per collider.
  for (size_t i = groups_.size(); i-- > 0;) {
    // Going from the back matters: retiring group i moves the last group into i, and that one has
    // already been checked.
    const Group& g = *groups_[i];
    // The expiry test has to come first, because the anchor pointer dangles once its object is
    // gone.
    if (g.anchorObject.expired() || g.anchor->Parent() != nullptr) RetireGroup(i);
  }
}

void Physics::FlushDirty() {
  // Runs before the loop because retiring a group adds its members to dirty_, and they must be
  // placed in this same flush.
  ValidateGroups();
  for (size_t i = 0; i < dirty_.size(); ++i) {
    const uint32_t slot = dirty_[i];
    Entry& e = entries_[slot];
    if (!e.collider || !e.dirty) continue;
    e.dirty = false;
    RemoveFromIndex(slot);
    Place(slot);
  }
  dirty_.clear();
  if (!movingSorted_) {
    // FindContacts takes the earlier collider of a moving pair as the reporting side. An order
    // that holds from step to step gives a lasting pair the same key each time, so it is not
    // reported as an exit and a new enter.
    std::sort(moving_.begin(), moving_.end(), [this](uint32_t a, uint32_t b) {
      const Entry& ea = entries_[a];
      const Entry& eb = entries_[b];
      return ea.bodyOrder != eb.bodyOrder ? ea.bodyOrder < eb.bodyOrder : ea.order < eb.order;
    });
    movingSorted_ = true;
  }
}

int Physics::CountStaleColliders() {
  FlushDirty();
  int stale = 0;
  for (auto& group : groups_) {
    const geom::Placement anchor = AnchorPlacement(*group);
    if (!anchor.Invertible()) continue;
    for (uint32_t m : group->members) {
      const Entry& e = entries_[m];
      const geom::Aabb now = geom::BoundsInSpace(e.collider->WorldShape(), anchor);
      // The stored bounds include the margin from indexing, so rounding alone is not reported. A
      // collider that moved or shrank within them is not stale either: queries that meet it still
      // meet its stored bounds.
      if (e.localBounds.Contains(now)) continue;
      ++stale;
      Log::Warning("Physics: the " + e.collider->TypeName() + " on '" + e.collider->Object().Name() +
                   "' moved relative to its topmost ancestor '" + group->anchor->Object().Name() +
                   "' since it was indexed; call Physics::Reindex after moving it, or its contacts may be missed");
    }
  }
  return stale;
}

// --- Queries ---

bool Physics::Usable(const Entry& e) const {
  if (!e.collider) return false;
  const Collider& c = *e.collider;
  return c.Enabled() && c.Object().ActiveInHierarchy() && !c.IsDestroyPending();
}

bool Physics::Alive(ColliderId id) const {
  if (id.slot >= entries_.size()) return false;
  const Entry& e = entries_[id.slot];
  return e.generation == id.generation && Usable(e);
}

const geom::Shape& Physics::ShapeOf(uint32_t slot) {
  Entry& e = entries_[slot];
  // The world shape is computed at most once per epoch. FindContacts and Raycast each begin a new
  // epoch, so a shape is not carried over to a later query after its object has moved.
  if (e.shapeStamp != shapeEpoch_) {
    e.shape = e.collider->WorldShape();
    e.shapeStamp = shapeEpoch_;
  }
  return e.shape;
}

void Physics::FindContacts() {
  ++shapeEpoch_;
  nextContacts_.clear();
  const auto record = [this](uint32_t self, uint32_t other) {
    const Entry& s = entries_[self];
    const Entry& o = entries_[other];
    nextContacts_.push_back(Contact{s.bodyOrder, s.order, o.order, {self, s.generation}, {other, o.generation}, false});
  };
  const auto test = [&](uint32_t self, const geom::Shape& shape, uint32_t other) {
    ++stats_.exactTests;
    if (geom::Overlap(shape, ShapeOf(other))) record(self, other);
  };

  // movingRigs_[i] is the topmost ancestor of moving_[i], looked up once here instead of for each
  // pair. Moving colliders that share one are not tested against each other, even when they belong
  // to different bodies.
  movingRigs_.clear();
  for (const uint32_t slot : moving_) movingRigs_.push_back(&TopmostOf(entries_[slot].collider->Object().transform()));
  for (size_t i = 0; i < moving_.size(); ++i) {
    const uint32_t self = moving_[i];
    if (!Usable(entries_[self])) continue;
    ++stats_.movingColliders;
    const geom::Shape& shape = ShapeOf(self);

    // Other rigs' bodies: each pair once, the earlier collider as the moving side.
    for (size_t j = i + 1; j < moving_.size(); ++j) {
      const uint32_t other = moving_[j];
      if (movingRigs_[j] == movingRigs_[i] || !Usable(entries_[other])) continue;
      test(self, shape, other);
    }

    // Static colliders near it, group by group, in each group's own space.
    for (auto& group : groups_) {
      // A new stamp for each moving collider and group: an item filed in four cells may be visited
      // four times by the grid but is tested once.
      ++visitStamp_;
      ++stats_.groupsQueried;
      const geom::Placement anchor = AnchorPlacement(*group);
      const auto consider = [&](uint32_t other, const geom::Aabb* query) {
        Entry& o = entries_[other];
        if (o.visitStamp == visitStamp_) return;
        o.visitStamp = visitStamp_;
        // Sharing a cell only means being near, so the bounds are compared before the dearer exact
        // test. The query box needs no margin of its own, as the stored bounds were grown when
        // indexed.
        if (query && !o.localBounds.Overlaps(*query)) return;
        ++stats_.candidates;
        if (!Usable(o)) return;
        test(self, shape, other);
      };
      // Without an inverse there is no query box in the anchor's space, so every member goes to
      // the exact test in world space; the null query switches the bounds check off.
      if (!anchor.Invertible()) {
        for (uint32_t m : group->members) consider(m, nullptr);
        continue;
      }
      const geom::Aabb query = geom::BoundsInSpace(shape, anchor);
      group->grid.Query(query, [&](uint32_t m) { consider(m, &query); });
    }
  }
  // The grid yields static colliders in cell order, so the list is unsorted until here, and the
  // merge in CollectReports depends on the order.
  std::sort(nextContacts_.begin(), nextContacts_.end(), [](const Contact& a, const Contact& b) {
    return ContactBefore(a, b);
  });
  stats_.contacts = static_cast<int>(nextContacts_.size());
}

void Physics::CollectReports() {
  // Merge last step's contacts with this step's (both sorted). A contact whose collider went away
  // since then is forgotten: it gets neither a leave nor, as a pair, a continued stay.
  events_.clear();
  size_t i = 0;
  size_t j = 0;
  while (i < contacts_.size() || j < nextContacts_.size()) {
    // With old keys 1, 2 and new keys 2, 3, key 1 exits here, key 2 reaches the last branch as a
    // contact that may continue, and key 3 is marked fresh.
    if (i < contacts_.size() && (j == nextContacts_.size() || ContactBefore(contacts_[i], nextContacts_[j]))) {
      const Contact& old = contacts_[i++];
      if (Alive(old.self) && Alive(old.other)) events_.push_back({Report::Exit, old.self, old.other});
    } else if (j < nextContacts_.size() &&
               (i == contacts_.size() || ContactBefore(nextContacts_[j], contacts_[i]))) {
      nextContacts_[j++].fresh = true;
    } else {
      const Contact& old = contacts_[i++];
      Contact& now = nextContacts_[j++];
      // Equal keys do not prove the same contact, since orders survive a re-registration. A
      // collider switched off and on between steps returns with a new generation or slot, so the
      // contact counts as fresh; the old id is no longer alive, so no exit is sent.
      const bool same = old.self.slot == now.self.slot && old.self.generation == now.self.generation &&
                        old.other.slot == now.other.slot && old.other.generation == now.other.generation;
      now.fresh = !same;
      if (!same && Alive(old.self) && Alive(old.other)) events_.push_back({Report::Exit, old.self, old.other});
    }
  }
  for (const Contact& c : nextContacts_)
    if (c.fresh) events_.push_back({Report::Enter, c.self, c.other});
  // Exits go out first, then enters, then stays. A fresh contact is in this list too, so it gets
  // its stay in the same step as its enter.
  for (const Contact& c : nextContacts_) events_.push_back({Report::Stay, c.self, c.other});
  contacts_.swap(nextContacts_);
}

void Physics::Step() {
  stats_ = {};
  FlushDirty();
  FindContacts();
  CollectReports();
  // Hooks may register, destroy or raycast here. That changes entries_ and the index, while the
  // events being walked name colliders by slot and generation and are checked on delivery.
  for (size_t i = 0; i < events_.size(); ++i) Deliver(events_[i]);
}

void Physics::Deliver(const Event& event) {
  if (!Alive(event.self) || !Alive(event.other)) return;
  Collider& self = *entries_[event.self.slot].collider;
  Collider& other = *entries_[event.other.slot].collider;
  // Held for the whole report: a hook may destroy either side.
  const std::shared_ptr<Component> holdSelf = self.shared_from_this();
  const std::shared_ptr<Component> holdOther = other.shared_from_this();
  // False means that one side went away during the first half, so the other object is not told of
  // the contact at all.
  if (!DeliverTo(self.Object(), other, event)) return;
  DeliverTo(other.Object(), self, event);
}

bool Physics::DeliverTo(GameObject& object, Collider& partner, const Event& event) {
  const std::shared_ptr<GameObject> holdObject = object.shared_from_this();
  // Components added by a hook during this report wait for the next one.
  const size_t count = object.Components().size();
  // The size is read again on every turn because a hook may also remove components, which leaves
  // fewer than the count taken at the start.
  for (size_t i = 0; i < count && i < object.Components().size(); ++i) {
    if (!Alive(event.self) || !Alive(event.other)) return false;
    // A copy of the pointer, not a reference into the list: the hook may change the list, which
    // can move its storage or drop the component's last other owner while its method runs.
    const std::shared_ptr<Component> component = object.Components()[i];
    if (!component->IsLive()) continue;
    // A failing hook is logged and stops that call only; the other reports of the step go on.
    const char* hook = "OnTriggerEnter";
    try {
      switch (event.report) {
        case Report::Enter: component->OnTriggerEnter(partner); break;
        case Report::Stay: hook = "OnTriggerStay"; component->OnTriggerStay(partner); break;
        case Report::Exit: hook = "OnTriggerExit"; component->OnTriggerExit(partner); break;
      }
    } catch (const std::exception& e) {
      Log::Error(component->TypeName() + "." + hook + " failed on '" + object.Name() + "': " + e.what());
    } catch (...) {
      Log::Error(component->TypeName() + "." + hook + " failed on '" + object.Name() + "' with an unknown exception");
    }
  }
  return true;
}

// --- Ray ---

std::optional<RaycastHit> Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance) {
  const Vec3 dir = direction.Normalized();
  // The negated comparison also turns away a NaN distance. An infinite one passes and is dealt
  // with group by group below.
  if (dir == Vec3{} || !(maxDistance > 0)) return std::nullopt;
  FlushDirty();
  ++shapeEpoch_;

  int64_t best = -1;
  float bestDistance = 0;
  const auto consider = [&](uint32_t slot) {
    const Entry& e = entries_[slot];
    if (!Usable(e)) return;
    const auto t = geom::RayEntry(ShapeOf(slot), origin, dir, maxDistance);
    if (!t) return;
    // At equal distance the collider with the lower registration order wins, so the result does
    // not depend on the order in which the grid visits its cells.
    if (best < 0 || *t < bestDistance || (*t == bestDistance && e.order < entries_[size_t(best)].order)) {
      best = slot;
      bestDistance = *t;
    }
  };

  for (uint32_t slot : moving_) consider(slot);
  for (auto& group : groups_) {
    const geom::Placement anchor = AnchorPlacement(*group);
    // An infinite ray has no end point to build a box from: a direction component of 0 times
    // infinity is NaN. Every member is then tested directly.
    if (!anchor.Invertible() || !std::isfinite(maxDistance)) {
      for (uint32_t m : group->members) consider(m);
      continue;
    }
    ++visitStamp_;
    const Vec3 a = anchor.ToLocalPoint(origin);
    const Vec3 b = anchor.ToLocalPoint(origin + dir * maxDistance);
    // The box encloses the whole segment, so a slanted ray also gathers colliders well off its
    // line, which RayEntry then rejects. A ray along one axis gives a box without thickness, and
    // the margin added next absorbs the rounding.
    geom::Aabb segment{{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)},
                       {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}};
    segment = segment.Grown(IndexMargin(segment));
    group->grid.Query(segment, [&](uint32_t m) {
      Entry& e = entries_[m];
      if (e.visitStamp == visitStamp_) return;
      e.visitStamp = visitStamp_;
      if (e.localBounds.Overlaps(segment)) consider(m);
    });
  }
  if (best < 0) return std::nullopt;
  return RaycastHit{entries_[size_t(best)].collider, origin + dir * bestDistance, bestDistance};
}

}  // namespace engine
