#include "platform/memory_arena.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace parvela::platform {

void share_one_memory_arena() {
#if defined(__GLIBC__)
  // The reads of a load take turns on the arena's lock, which costs nothing
  // measurable beside parsing; the peak memory of a load drops by a sixth.
  mallopt(M_ARENA_MAX, 1);
#endif
}

void return_free_memory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace parvela::platform
