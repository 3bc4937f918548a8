// The block pool behind objects and components: blocks are aligned and never overlap while held,
// a block released on another thread is handed out again, sizes past the pool's go to the heap, and
// threads taking and releasing blocks at once never share one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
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

TEST(BlockPool, ThreadsTakingAndReleasingAtOnceNeverShareABlock) {
  // Each thread stamps its blocks with its own mark and checks the mark before letting go; half of
  // its blocks it hands to a common bin, which any thread empties (a release on another thread).
  constexpr int kThreads = 4;
  constexpr int kRounds = 20000;
  struct Held {
    std::byte* block;
    size_t bytes;
    std::byte mark;
  };
  std::mutex binLock;
  std::vector<Held> bin;
  std::vector<int> faults(kThreads, 0);
  auto intact = [](const Held& h) {
    for (size_t i = 0; i < h.bytes; ++i)
      if (h.block[i] != h.mark) return false;
    return true;
  };
  auto work = [&](int thread) {
    std::vector<Held> mine;
    for (int round = 0; round < kRounds; ++round) {
      const size_t bytes = 16 + (static_cast<size_t>(round) * 7 % 5) * 16;  // a few busy classes
      const auto mark = static_cast<std::byte>(thread * 50 + round % 50);
      auto* block = static_cast<std::byte*>(PoolAllocate(bytes));
      std::memset(block, static_cast<int>(mark), bytes);
      mine.push_back({block, bytes, mark});
      if (mine.size() < 32) continue;
      for (size_t i = 0; i < mine.size(); ++i) {
        if (!intact(mine[i])) ++faults[thread];
        if (i % 2 == 0) {
          PoolFree(mine[i].block, mine[i].bytes);
        } else {
          std::lock_guard hold(binLock);
          bin.push_back(mine[i]);
        }
      }
      mine.clear();
      std::vector<Held> taken;
      {
        std::lock_guard hold(binLock);
        taken.swap(bin);
      }
      for (const Held& h : taken) {
        if (!intact(h)) ++faults[thread];
        PoolFree(h.block, h.bytes);
      }
    }
    for (const Held& h : mine) PoolFree(h.block, h.bytes);
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) threads.emplace_back(work, t);
  for (auto& t : threads) t.join();
  for (const Held& h : bin) PoolFree(h.block, h.bytes);
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(faults[t], 0) << "thread " << t << " found a held block overwritten";
}

}  // namespace
