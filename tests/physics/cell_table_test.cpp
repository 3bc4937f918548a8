// The collider grid's cell table against a plain map: keys crowded into few slots (long probe runs,
// removals that must shift later entries back), cells past three items, cells that empty and come back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "engine/physics/CellTable.h"

namespace {

using Reference = std::map<uint64_t, std::vector<uint32_t>>;

std::vector<uint32_t> ItemsOf(const engine::CellTable& table, uint64_t key) {
  std::vector<uint32_t> items;
  auto collect = [&](uint32_t item) { items.push_back(item); };
  table.VisitCell(key, collect);
  return items;
}

void ExpectSame(const engine::CellTable& table, const Reference& reference, uint64_t keys, int step) {
  ASSERT_EQ(table.size(), reference.size()) << "after step " << step;
  for (uint64_t key = 0; key < keys; ++key) {
    const auto it = reference.find(key);
    const std::vector<uint32_t> expected = it == reference.end() ? std::vector<uint32_t>{} : it->second;
    ASSERT_EQ(ItemsOf(table, key), expected) << "cell " << key << " after step " << step;
  }
  std::vector<uint32_t> all;
  auto collect = [&](uint32_t item) { all.push_back(item); };
  table.VisitCells([](uint64_t key) { return key % 2 == 0; }, collect);
  std::vector<uint32_t> expected;
  for (const auto& [key, items] : reference)
    if (key % 2 == 0) expected.insert(expected.end(), items.begin(), items.end());
  std::sort(all.begin(), all.end());
  std::sort(expected.begin(), expected.end());
  ASSERT_EQ(all, expected) << "even cells after step " << step;
}

TEST(CellTable, AgreesWithAMapThroughAddsAndRemoves) {
  struct Case {
    uint64_t keys;  // keys drawn from [0, keys), spread (x 2^42 like the grid's z) or not
    bool spread;
    int steps;
  };
  for (const Case c : {Case{12, false, 3000}, Case{200, true, 6000}, Case{3000, false, 20000}}) {
    SCOPED_TRACE(c.keys);
    engine::CellTable table;
    Reference reference;
    std::mt19937 random(static_cast<unsigned>(c.keys));
    const auto keyOf = [&](uint64_t k) { return c.spread ? k << 42 : k; };
    uint32_t nextItem = 0;
    for (int step = 0; step < c.steps; ++step) {
      const uint64_t k = random() % c.keys;
      auto& items = reference[keyOf(k)];
      // Adds outnumber removals early on, then removals win, so the table fills and drains.
      const bool add = items.empty() || random() % 100 < (step < c.steps / 2 ? 65u : 30u);
      if (add) {
        items.push_back(nextItem);
        table.Add(keyOf(k), nextItem++);
      } else {
        const size_t at = random() % items.size();
        const uint32_t item = items[at];
        items[at] = items.back();  // swap-remove, as the table does
        items.pop_back();
        table.Remove(keyOf(k), item);
      }
      if (items.empty()) reference.erase(keyOf(k));
      if (step % 97 == 0 || step == c.steps - 1) {
        if (c.spread) {
          ASSERT_EQ(table.size(), reference.size());
          for (const auto& [key, cell] : reference) ASSERT_EQ(ItemsOf(table, key), cell) << "step " << step;
        } else {
          ExpectSame(table, reference, c.keys, step);
        }
      }
    }
  }
}

TEST(CellTable, RemovingAnAbsentItemOrCellChangesNothing) {
  engine::CellTable table;
  table.Remove(5, 1);
  EXPECT_TRUE(table.empty());
  table.Add(5, 1);
  table.Remove(5, 2);
  table.Remove(6, 1);
  EXPECT_EQ(ItemsOf(table, 5), (std::vector<uint32_t>{1}));
  EXPECT_EQ(table.size(), 1u);
}

}  // namespace
