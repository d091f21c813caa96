/*
 * Reports how many heap bytes are allocated now, asking the sanitizer's allocator in an
 * AddressSanitizer build and mallinfo2 in others, since each knows just its own heap.
 */
#include "machine/HeapBytes.h"

#if defined(__SANITIZE_ADDRESS__)
#define STANDIN_HEAP_FROM_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STANDIN_HEAP_FROM_SANITIZER 1
#endif
#endif

#ifdef STANDIN_HEAP_FROM_SANITIZER
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

namespace standin::machine {

uint64_t heapBytesInUse() {
#ifdef STANDIN_HEAP_FROM_SANITIZER
    return __sanitizer_get_current_allocated_bytes(); // the sanitizer's allocator serves the heap
#else
    return mallinfo2().uordblks;
#endif
}

} // namespace standin::machine
