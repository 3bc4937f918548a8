// The block pool behind objects and components: blocks are aligned and never overlap while held,
// a block released on another thread is handed out again, and sizes past the pool's go to the heap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/BlockPool.h"

namespace {

using engine::detail::PoolAllocate;
using engine::detail::PoolFree;

TEST(BlockPool, HeldBlocksAreAlignedAndApartAndReleasedOnesComeBack) {
  std::vector<std::pair<std::byte*, size_t>> held;
  for (size_t round = 0; round < 3000; ++round) {
    const size_t bytes = 1 + (round * 37) % 1100;  // every size class, and some past the largest
    auto* block = static_cast<std::byte*>(PoolAllocate(bytes));
    ASSERT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u) << bytes << " bytes";
    std::memset(block, static_cast<int>(round & 0xff), bytes);
    held.emplace_back(block, bytes);
  }
  std::vector<std::pair<std::byte*, size_t>> sorted = held;
  std::sort(sorted.begin(), sorted.end());
  for (size_t i = 1; i < sorted.size(); ++i)
    ASSERT_LE(sorted[i - 1].first + sorted[i - 1].second, sorted[i].first) << "blocks overlap";
  for (size_t i = 0; i < held.size(); ++i)
    ASSERT_EQ(held[i].first[held[i].second - 1], static_cast<std::byte>(i & 0xff)) << "block " << i << " was overwritten";

  // Released from another thread (the last handle to a component may be dropped there).
  std::set<std::byte*> released;
  for (const auto& [block, bytes] : held)
    if (bytes > 96 && bytes <= 112) released.insert(block);  // 100 bytes' size class
  ASSERT_FALSE(released.empty());
  std::thread([&] {
    for (const auto& [block, bytes] : held) PoolFree(block, bytes);
  }).join();
  void* again = PoolAllocate(100);
#if !defined(__SANITIZE_ADDRESS__)  // under the sanitizer every block comes from the heap
  EXPECT_EQ(released.count(static_cast<std::byte*>(again)), 1u) << "a released block of the size is reused";
#endif
  PoolFree(again, 100);
}

}  // namespace
