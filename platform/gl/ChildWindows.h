// Which children of a long parent can be seen, without looking at the others. The road holds one
// child per event of the song, laid out in order along its local z; each frame only the few near
// the cameras are drawn. For such a parent this keeps, per child slot, the z range its drawn parts
// can reach (learnt again only when a slot gets a new child), and finds the slots that meet a
// range of z by binary search on the children's own z.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Transform.h"

namespace desktop {

class ChildWindows {
 public:
  // Parents with fewer children are walked whole.
  static constexpr size_t kMinChildren = 128;

  // Calls visit(child) for every child of `parent` that may have drawn parts within local z
  // [lo, hi] (and for every one whose reach is unknown: particles, lights); false when `parent` is
  // not windowed (too few children, or not laid out along z), and the caller walks every child.
  template <class Visitor>
  bool Visit(const engine::Transform& parent, float lo, float hi, Visitor&& visit) {
    const Window* window = WindowOf(parent);
    if (!window) return false;
    const auto& children = parent.Children();
    for (uint32_t slot : window->unbounded)
      if (engine::Transform* child = children.Slot(slot)) visit(*child);
    size_t first = 0, last = window->slots.size();
    FindRange(*window, lo, hi, first, last);
    for (size_t slot = first; slot < last; ++slot) {
      const Reach& reach = window->slots[slot];
      if (reach.hi < lo || reach.lo > hi || reach.unbounded) continue;
      if (engine::Transform* child = children.Slot(slot)) visit(*child);
    }
    return true;
  }

  // Forgets the parents not asked about since the last call (destroyed ones among them).
  void EndFrame();

 private:
  struct Reach {
    float own = 0;  // the child's own local z, in slot order
    float lo = 0, hi = 0;
    bool unbounded = false;
  };
  struct Window {
    uint64_t version = 0;
    size_t slotCount = 0;
    bool ordered = false;
    float increasing = 1;        // +1 when own z grows with the slot, -1 when it falls
    float maxBehind = 0;         // how far a child's reach extends below its own z, at most
    float maxAhead = 0;          // and above it
    std::vector<Reach> slots;
    std::vector<uint32_t> unbounded;
    bool seen = false;
  };

  const Window* WindowOf(const engine::Transform& parent);
  static void Learn(const engine::Transform& parent, Window& window);
  static void FindRange(const Window& window, float lo, float hi, size_t& first, size_t& last);

  std::unordered_map<const engine::Transform*, Window> windows_;
};

}  // namespace desktop
