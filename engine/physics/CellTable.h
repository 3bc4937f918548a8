// The occupied cells of one level of the collider grid, by packed cell key: one flat array with
// linear probing, each cell holding up to three items in place. A road of 100,000 objects fills
// hundreds of thousands of cells; held this way they cost no allocation each and one memory line
// per look-up, where a node-based map paid an allocation per cell and a pointer chase per visit.
// The rare cell with more items keeps the rest in a side table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class CellTable {
 public:
  bool empty() const { return count_ == 0; }
  size_t size() const { return count_; }

  // Appends `item` to the cell, making the cell when it is new.
  void Add(uint64_t key, uint32_t item);
  // Swap-removes the first `item` of the cell, if present; a cell left empty goes.
  void Remove(uint64_t key, uint32_t item);

  // Calls visit(item) for each item of the cell, in order.
  template <class Visit>
  void VisitCell(uint64_t key, Visit& visit) const {
    const size_t at = Find(key);
    if (at != kNone) VisitItems(slots_[at], visit);
  }
  // Calls visit(item) for each item of every cell whose key passes `keep`.
  template <class Keep, class Visit>
  void VisitCells(Keep&& keep, Visit& visit) const {
    for (const Slot& slot : slots_)
      if (slot.key != kEmptyKey && keep(slot.key)) VisitItems(slot, visit);
  }

 private:
  static constexpr uint32_t kInline = 3;
  static constexpr uint64_t kEmptyKey = ~uint64_t{0};  // packed keys use 63 bits
  static constexpr size_t kNone = ~size_t{0};
  struct Slot {
    uint64_t key = kEmptyKey;
    uint32_t size = 0;
    uint32_t items[kInline] = {};
  };

  template <class Visit>
  void VisitItems(const Slot& slot, Visit& visit) const {
    for (uint32_t i = 0; i < slot.size && i < kInline; ++i) visit(slot.items[i]);
    if (slot.size > kInline)
      for (uint32_t item : spill_.at(slot.key)) visit(item);
  }
  size_t Home(uint64_t key) const {
    // Fibonacci hashing: neighbouring cells (keys apart by one axis step) land far apart.
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  // Most look-ups of a query are for empty cells: they end at the first free slot, which a table
  // kept at most half full reaches in a probe or two.
  size_t Find(uint64_t key) const {
    if (slots_.empty()) return kNone;
    const size_t mask = slots_.size() - 1;
    for (size_t at = Home(key);; at = (at + 1) & mask) {
      if (slots_[at].key == key) return at;
      if (slots_[at].key == kEmptyKey) return kNone;
    }
  }
  // The first free slot on the key's probe run (the table has one: it is kept at most half full).
  size_t FreeSlotFor(uint64_t key) const;
  void Grow();
  void EraseSlot(size_t at);

  std::vector<Slot> slots_;  // a power of two long, or empty
  unsigned shift_ = 64;      // 64 - log2(slots_.size())
  size_t count_ = 0;
  std::unordered_map<uint64_t, std::vector<uint32_t>> spill_;  // items past the third, by cell
};

}  // namespace engine
