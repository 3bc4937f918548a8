#include "engine/physics/CellTable.h"

namespace engine {

void CellTable::Grow() {
  // Kept at most half full (see Find).
  std::vector<Slot> old = std::move(slots_);
  const size_t capacity = old.empty() ? 64 : old.size() * 2;
  slots_.assign(capacity, Slot{});
  shift_ = 64;
  for (size_t c = capacity; c > 1; c >>= 1) --shift_;
  for (const Slot& slot : old)
    if (slot.key != kEmptyKey) slots_[FreeSlotFor(slot.key)] = slot;
}

size_t CellTable::FreeSlotFor(uint64_t key) const {
  const size_t mask = slots_.size() - 1;
  size_t at = Home(key);
  while (slots_[at].key != kEmptyKey) at = (at + 1) & mask;
  return at;
}

void CellTable::Add(uint64_t key, uint32_t item) {
  size_t at = Find(key);
  if (at == kNone) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    at = FreeSlotFor(key);
    slots_[at].key = key;
    slots_[at].size = 0;
    ++count_;
  }
  Slot& slot = slots_[at];
  if (slot.size < kInline) slot.items[slot.size] = item;
  else spill_[key].push_back(item);
  ++slot.size;
}

void CellTable::Remove(uint64_t key, uint32_t item) {
  const size_t at = Find(key);
  if (at == kNone) return;
  Slot& slot = slots_[at];
  std::vector<uint32_t>* spill = slot.size > kInline ? &spill_.at(key) : nullptr;
  const auto itemAt = [&](uint32_t i) -> uint32_t& { return i < kInline ? slot.items[i] : (*spill)[i - kInline]; };
  for (uint32_t i = 0; i < slot.size; ++i) {
    if (itemAt(i) != item) continue;
    itemAt(i) = itemAt(slot.size - 1);
    if (spill) {
      spill->pop_back();
      if (spill->empty()) spill_.erase(key);
    }
    if (--slot.size == 0) EraseSlot(at);
    return;
  }
}

void CellTable::EraseSlot(size_t at) {
  // Backward-shift deletion: later entries of the probe run move up into the gap, so a look-up never
  // meets a hole before its key and no tombstones pile up.
  const size_t mask = slots_.size() - 1;
  size_t gap = at;
  for (size_t next = (gap + 1) & mask; slots_[next].key != kEmptyKey; next = (next + 1) & mask) {
    const size_t home = Home(slots_[next].key);
    // The entry at `next` may fill the gap unless its home lies cyclically in (gap, next].
    const bool homeAfterGap = gap <= next ? (home > gap && home <= next) : (home > gap || home <= next);
    if (homeAfterGap) continue;
    slots_[gap] = slots_[next];
    gap = next;
  }
  slots_[gap] = Slot{};
  --count_;
}

}  // namespace engine
