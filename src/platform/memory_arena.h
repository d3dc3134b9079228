// How the memory allocator serves the program's threads. The listing tables
// are read by several threads at once; the C library of Linux gives each
// thread an arena of its own that keeps what that thread freed, so a load
// would leave the program holding far more memory than its tables need.
#pragma once

namespace parvela::platform {

// Makes every thread allocate from one shared arena (where the C library has
// such arenas; elsewhere it does nothing). Call before any thread starts.
void share_one_memory_arena();

}  // namespace parvela::platform
