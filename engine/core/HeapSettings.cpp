#include "engine/core/HeapSettings.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void KeepLargeBlocksMapped() {
#if defined(__GLIBC__)
  // Setting the threshold at all turns its climbing off; 128 KiB is glibc's own starting value.
  constexpr int kLargeBlockBytes = 128 * 1024;
  mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
#endif
}

}  // namespace engine
