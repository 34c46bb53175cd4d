#pragma once
#if defined(__GLIBC__)
#include <malloc.h>
#endif

// Hands freed heap back to the system. glibc keeps what was freed, on whichever thread, for
// later use: after a long reply has been decoded, that is several times the reply's size.
inline void releaseFreedHeap()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
