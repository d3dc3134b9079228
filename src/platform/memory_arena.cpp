#include "platform/memory_arena.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

// Under AddressSanitizer the allocator is the sanitizer's own: the C
// library's is never set up, and trimming it from two threads at once
// crashes, so there is nothing to tune.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#define PARVELA_GLIBC_ALLOCATOR 1
#include <malloc.h>
#endif

namespace parvela::platform {

void share_one_memory_arena() {
#if defined(PARVELA_GLIBC_ALLOCATOR)
  // The reads of a load take turns on the arena's lock, which costs nothing
  // measurable beside parsing; the peak memory of a load drops by a sixth.
  mallopt(M_ARENA_MAX, 1);
#endif
}

void return_free_memory() {
#if defined(PARVELA_GLIBC_ALLOCATOR)
  malloc_trim(0);
#endif
}

}  // namespace parvela::platform
