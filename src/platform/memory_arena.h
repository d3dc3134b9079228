// How the memory allocator serves the program's threads. The listing tables
// are read by several threads at once; the C library of Linux gives each
// thread an arena of its own that keeps what that thread freed, and keeps
// freed pages of an arena resident until told otherwise, so a load would
// leave the program holding far more memory than its tables need.
#pragma once

namespace parvela::platform {

// Makes every thread allocate from one shared arena (where the C library has
// such arenas; elsewhere it does nothing). Call before any thread starts.
void share_one_memory_arena();

// Gives the pages of freed memory back to the system (where the C library
// keeps them; elsewhere it does nothing).
void return_free_memory();

}  // namespace parvela::platform
