#pragma once
#include <cstdint>

namespace standin::machine {

// The bytes the process's allocator has handed out and not taken back (memory checks over long
// runs: tests and benchmarks).
uint64_t heapBytesInUse();

} // namespace standin::machine
