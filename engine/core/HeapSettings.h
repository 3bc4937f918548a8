// Process-wide settings of the C library's allocator, made once at start-up by every program that
// runs levels (the game and its benchmarks), so that they all allocate alike.
#pragma once

namespace engine {

// Keeps the allocator's threshold for giving large blocks their own mapping at its default instead
// of letting it climb. glibc raises that threshold to the largest block freed so far: once a level
// is torn down, the next level's large and growing lists (the world's objects, its start queue, the
// collider cells) are carved from the main heap and moved through it as they grow, which made the
// second lay-out of a 100,000-event road half as slow again as the first. A no-op elsewhere.
void KeepLargeBlocksMapped();

}  // namespace engine
