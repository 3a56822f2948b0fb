// Counts the heap allocations of the benchmark program, so a benchmark can show
// that a warmed-up frame or step allocates nothing.
#pragma once

#include <cstddef>

namespace bench {

// Allocations through operator new (our code and the standard containers) since the program started.
std::size_t HeapAllocations();
// Allocations Bullet made through its own allocator since the program started.
std::size_t BulletAllocations();

}  // namespace bench
