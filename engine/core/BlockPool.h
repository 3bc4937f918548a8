// Memory for scene objects and components. A road lays out one template copy per event, hundreds of
// thousands of small blocks in one frame: taken from the C library's heap, each paid a slow path
// (nothing freed yet to reuse) and fresh pages were touched one fault at a time. The pool carves
// blocks of a few sizes out of large chunks (backed by huge pages where the system offers them),
// keeps freed blocks for the next copy of the same size, and puts an object next to the components
// copied with it. Chunks stay with the process (the next level reuses them).
//
// Thread-safe: a block may be released on another thread (the last handle to a component dropped
// there). Under AddressSanitizer every block comes from the ordinary heap, so its checks still see
// each object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace engine {

namespace detail {
void* PoolAllocate(size_t bytes);
void PoolFree(void* block, size_t bytes) noexcept;
uint64_t HandedOut();
}  // namespace detail

// Blocks handed out by the pool so far (for benchmarks: they are not heap allocations).
inline uint64_t PooledBlocksHandedOut() { return detail::HandedOut(); }

// A stateless allocator over the pool, for std::allocate_shared (object and control block in one
// block) and for the small lists an object keeps. Types aligned beyond 16 bytes, and blocks over
// 1 KiB (a long road's list of children), go to the ordinary heap.
template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) {}

  T* allocate(size_t n) {
    if constexpr (alignof(T) > 16) {
      return std::allocator<T>{}.allocate(n);
    } else {
      return static_cast<T*>(detail::PoolAllocate(n * sizeof(T)));
    }
  }
  void deallocate(T* p, size_t n) noexcept {
    if constexpr (alignof(T) > 16) {
      std::allocator<T>{}.deallocate(p, n);
    } else {
      detail::PoolFree(p, n * sizeof(T));
    }
  }
  template <class U>
  bool operator==(const PoolAllocator<U>&) const {
    return true;
  }
};

// std::make_shared, with the block from the pool.
template <class T, class... Args>
std::shared_ptr<T> MakePooled(Args&&... args) {
  return std::allocate_shared<T>(PoolAllocator<T>{}, std::forward<Args>(args)...);
}

}  // namespace engine
