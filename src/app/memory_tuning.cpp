#include "app/memory_tuning.h"

// Any C library header defines __GLIBC__; without one before the test
// below, the settings were compiled out and never applied.
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

bool KeepFreedMemory()
{
#if defined(__GLIBC__)
    // Blocks up to 32 MiB (the largest the C library's own growth of the
    // threshold reaches) come from the heap and stay there once freed, until
    // more than 512 MiB lie unused at its top.
    const bool mapped = mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024) == 1;
    const bool trimmed = mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024) == 1;
    return mapped && trimmed;
#else
    return false;
#endif
}
