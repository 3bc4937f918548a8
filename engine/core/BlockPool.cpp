#include "engine/core/BlockPool.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_POOL_PASSTHROUGH 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_POOL_PASSTHROUGH 1
#endif
#endif

namespace engine::detail {

#if defined(VELMORA_POOL_PASSTHROUGH)
void* PoolAllocate(size_t bytes) { return ::operator new(bytes); }
void PoolFree(void* block, size_t) noexcept { ::operator delete(block); }
uint64_t HandedOut() { return 0; }  // the heap's own blocks, not counted here
#else
namespace {

constexpr size_t kGranule = 16;
constexpr size_t kLargestBlock = 1024;  // larger blocks are rare and go to the heap
constexpr size_t kClasses = kLargestBlock / kGranule;
constexpr size_t kChunkBytes = size_t{2} << 20;  // one huge page on x86-64 and arm64

// A lock held for a few instructions and almost never contended (the frame thread makes and drops
// nearly every block): cheaper than a mutex, which cost more than the allocation itself.
class SpinLock {
 public:
  void lock() {
    // Yielding while another thread holds it: on a busy machine the holder may have been preempted.
    while (locked_.exchange(true, std::memory_order_acquire))
      while (locked_.load(std::memory_order_relaxed)) std::this_thread::yield();
  }
  void unlock() { locked_.store(false, std::memory_order_release); }

 private:
  std::atomic<bool> locked_{false};
};

class Pool {
 public:
  void* Allocate(size_t bytes) {
    const size_t index = ClassOf(bytes);
    std::lock_guard hold(lock_);
    ++handedOut_;
    if (FreeBlock* block = free_[index]) {
      free_[index] = block->next;
      return block;
    }
    const size_t size = (index + 1) * kGranule;
    if (static_cast<size_t>(end_ - next_) < size) NewChunk();
    void* block = next_;
    next_ += size;
    return block;
  }

  uint64_t HandedOut() {
    std::lock_guard hold(lock_);
    return handedOut_;
  }

  void Free(void* p, size_t bytes) noexcept {
    const size_t index = ClassOf(bytes);
    std::lock_guard hold(lock_);
    auto* block = static_cast<FreeBlock*>(p);
    block->next = free_[index];
    free_[index] = block;
  }

 private:
  struct FreeBlock {
    FreeBlock* next;
  };

  static size_t ClassOf(size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kGranule; }

  void NewChunk() {
    // The tail of the old chunk is too small for this block; it is left unused (under one block).
    std::byte* chunk = MapChunk();
    next_ = chunk;
    end_ = chunk + kChunkBytes;
  }

  static std::byte* MapChunk() {
#if defined(__linux__)
    // Mapped twice as large and trimmed to a chunk-aligned range, so the kernel can back it with
    // one huge page instead of faulting in 512 small ones as the lay-out first touches them.
    const size_t span = 2 * kChunkBytes;
    void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped != MAP_FAILED) {
      const auto start = reinterpret_cast<uintptr_t>(mapped);
      const uintptr_t aligned = (start + kChunkBytes - 1) & ~(uintptr_t{kChunkBytes} - 1);
      if (aligned > start) munmap(mapped, aligned - start);
      const uintptr_t tail = aligned + kChunkBytes;
      if (start + span > tail) munmap(reinterpret_cast<void*>(tail), start + span - tail);
#if defined(MADV_HUGEPAGE)
      madvise(reinterpret_cast<void*>(aligned), kChunkBytes, MADV_HUGEPAGE);
#endif
      return reinterpret_cast<std::byte*>(aligned);
    }
#endif
    return static_cast<std::byte*>(::operator new(kChunkBytes, std::align_val_t{kGranule}));
  }

  SpinLock lock_;
  uint64_t handedOut_ = 0;
  FreeBlock* free_[kClasses] = {};
  std::byte* next_ = nullptr;
  std::byte* end_ = nullptr;
};

Pool& ThePool() {
  // Never destroyed: blocks are released until the very end (objects held by statics).
  static Pool* pool = new Pool;
  return *pool;
}

}  // namespace

uint64_t HandedOut() { return ThePool().HandedOut(); }

void* PoolAllocate(size_t bytes) {
  if (bytes > kLargestBlock) return ::operator new(bytes);
  return ThePool().Allocate(bytes);
}

void PoolFree(void* block, size_t bytes) noexcept {
  if (bytes > kLargestBlock) {
    ::operator delete(block);
    return;
  }
  ThePool().Free(block, bytes);
}
#endif

}  // namespace engine::detail
