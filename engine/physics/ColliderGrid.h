// A sparse grid of items by their bounds, in the local space of one object. Physics keeps one per
// topmost ancestor of static colliders, so a road that moves every frame never has to be re-sorted:
// only the moving bodies' bounds are carried into the road's space for a query.
//
// Long items (a spin zone's stretched body) go to coarser levels of the grid, each with cells
// kLevelFactor times wider, so an item always covers a few cells of its level and a query far from
// it never meets it, however long the road grows.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/CellTable.h"
#include "engine/physics/Geometry.h"

namespace engine {

class ColliderGrid {
 public:
  // Where an item was put, so that removing it touches only those cells.
  struct Cells {
    int32_t min[3] = {0, 0, 0};
    int32_t max[3] = {-1, -1, -1};
    int32_t level = 0;
    bool oversized = false;  // kept in the always-visited list instead of cells (not finite, empty)
  };

  explicit ColliderGrid(float cellSize);

  Cells Insert(uint32_t item, const geom::Aabb& bounds);
  void Remove(uint32_t item, const Cells& cells);
  bool Empty() const;

  // Calls visit(item) for every item whose cells meet `bounds`, plus every oversized item. An item
  // may be visited more than once; callers that care de-duplicate.
  template <class Visit>
  void Query(const geom::Aabb& bounds, Visit&& visit) const {
    for (uint32_t item : oversized_) visit(item);
    if (bounds.IsEmpty()) return;
    for (const Level& level : levels_) QueryLevel(level, bounds, visit);
  }

 private:
  struct Level {
    float cellSize;
    CellTable cells;
  };

  template <class Visit>
  static void QueryLevel(const Level& level, const geom::Aabb& bounds, Visit& visit) {
    const auto& occupied = level.cells;
    if (occupied.empty()) return;
    Cells range;
    if (!RangeOf(bounds, level.cellSize, range)) {
      // Bounds too wide (or not finite) for the cell range: every occupied cell is a candidate.
      occupied.VisitCells([](uint64_t) { return true; }, visit);
      return;
    }
    const uint64_t spanned = uint64_t(range.max[0] - range.min[0] + 1) * uint64_t(range.max[1] - range.min[1] + 1) *
                             uint64_t(range.max[2] - range.min[2] + 1);
    if (spanned > occupied.size()) {
      // A wide query: fewer lookups by walking the occupied cells than the spanned ones.
      occupied.VisitCells([&](uint64_t key) { return KeyInRange(key, range); }, visit);
      return;
    }
    for (int32_t x = range.min[0]; x <= range.max[0]; ++x)
      for (int32_t y = range.min[1]; y <= range.max[1]; ++y)
        for (int32_t z = range.min[2]; z <= range.max[2]; ++z) occupied.VisitCell(Key(x, y, z), visit);
  }

  // Cell coordinates are packed 21 bits each; coordinates beyond that range are clamped, which
  // only merges far cells (still correct, as candidates are tested exactly afterwards).
  static constexpr int32_t kCoordinateLimit = (1 << 20) - 1;
  // Items that would cover more cells than this go to a coarser level.
  static constexpr uint64_t kMaxCellsPerItem = 64;
  static constexpr int kLevels = 8;
  static constexpr float kLevelFactor = 8;

  static uint64_t Key(int32_t x, int32_t y, int32_t z);
  static bool KeyInRange(uint64_t key, const Cells& range);
  // False when the bounds are not finite.
  static bool RangeOf(const geom::Aabb& bounds, float cellSize, Cells& out);

  std::vector<Level> levels_;
  std::vector<uint32_t> oversized_;
};

}  // namespace engine
