/*
 * Files each item under the cells its bounds cover, on the finest level where they number at most
 * 64, and hands back that cell range. The caller keeps the range and passes it to Remove
 * unchanged, because removal walks the same cells instead of searching. Items with empty or
 * non-finite bounds, or too wide for every level, go to a flat list that every query visits.
 */
#include "engine/physics/ColliderGrid.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr uint64_t kMask = (uint64_t{1} << 21) - 1;

void EraseItem(std::vector<uint32_t>& items, uint32_t item) {
  auto it = std::find(items.begin(), items.end(), item);
  if (it == items.end()) return;
  *it = items.back();
  items.pop_back();
}

}  // namespace

ColliderGrid::ColliderGrid(float cellSize) {
  levels_.reserve(kLevels);
  for (int i = 0; i < kLevels; ++i, cellSize *= kLevelFactor) levels_.push_back(Level{cellSize, {}});
}

bool ColliderGrid::Empty() const {
  if (!oversized_.empty()) return false;
  for (const Level& level : levels_)
    if (!level.cells.empty()) return false;
  return true;
}

uint64_t ColliderGrid::Key(int32_t x, int32_t y, int32_t z) {
  // Shifts -1048575..1048575 to 1..2097151, so a clamped coordinate fits 21 bits without a sign; 0
  // packs to 1048576.
  const auto pack = [](int32_t v) { return uint64_t(uint32_t(v + kCoordinateLimit + 1)) & kMask; };
  return pack(x) | (pack(y) << 21) | (pack(z) << 42);
}

bool ColliderGrid::KeyInRange(uint64_t key, const Cells& range) {
  for (int axis = 0; axis < 3; ++axis) {
    const int32_t v = int32_t((key >> (21 * axis)) & kMask) - (kCoordinateLimit + 1);
    if (v < range.min[axis] || v > range.max[axis]) return false;
  }
  return true;
}

bool ColliderGrid::RangeOf(const geom::Aabb& bounds, float cellSize, Cells& out) {
  const float lo[3] = {bounds.min.x, bounds.min.y, bounds.min.z};
  const float hi[3] = {bounds.max.x, bounds.max.y, bounds.max.z};
  for (int axis = 0; axis < 3; ++axis) {
    if (!std::isfinite(lo[axis]) || !std::isfinite(hi[axis])) return false;
    const auto cell = [&](float v) {
      // Floor rather than truncation keeps cells equally wide across zero: with cell size 4, -1
      // falls in cell -1 and 1 in cell 0. The clamp comes before the cast, which is undefined for
      // values outside int32_t.
      const double c = std::floor(double(v) / double(cellSize));
      return int32_t(std::clamp(c, double(-kCoordinateLimit), double(kCoordinateLimit)));
    };
    out.min[axis] = cell(lo[axis]);
    out.max[axis] = cell(hi[axis]);
  }
  return true;
}

ColliderGrid::Cells ColliderGrid::Insert(uint32_t item, const geom::Aabb& bounds) {
  Cells cells;
  cells.oversized = true;
  if (!bounds.IsEmpty()) {
    for (int32_t level = 0; level < kLevels; ++level) {
      if (!RangeOf(bounds, levels_[static_cast<size_t>(level)].cellSize, cells)) break;
      const uint64_t spanned = uint64_t(cells.max[0] - cells.min[0] + 1) *
                               uint64_t(cells.max[1] - cells.min[1] + 1) * uint64_t(cells.max[2] - cells.min[2] + 1);
      // With cells 1 wide, bounds from 0 to 100 on x and within one cell on y and z span 101
      // cells; the next level, 8 wide, needs 13 and takes the item.
      if (spanned <= kMaxCellsPerItem) {
        cells.level = level;
        cells.oversized = false;
        break;
      }
    }
  }
  if (cells.oversized) {
    oversized_.push_back(item);
    return cells;
  }
  auto& occupied = levels_[static_cast<size_t>(cells.level)].cells;
  for (int32_t x = cells.min[0]; x <= cells.max[0]; ++x)
    for (int32_t y = cells.min[1]; y <= cells.max[1]; ++y)
      for (int32_t z = cells.min[2]; z <= cells.max[2]; ++z) occupied.Add(Key(x, y, z), item);
  return cells;
}

void ColliderGrid::Remove(uint32_t item, const Cells& cells) {
  if (cells.oversized) {
    EraseItem(oversized_, item);
    return;
  }
  auto& occupied = levels_[static_cast<size_t>(cells.level)].cells;
  for (int32_t x = cells.min[0]; x <= cells.max[0]; ++x)
    for (int32_t y = cells.min[1]; y <= cells.max[1]; ++y)
      for (int32_t z = cells.min[2]; z <= cells.max[2]; ++z) occupied.Remove(Key(x, y, z), item);
}

}  // namespace engine
