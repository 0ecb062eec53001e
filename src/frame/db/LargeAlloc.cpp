/*
 * Hands out column blocks: on Linux, requests of 2 MB or more come back 2 MB-aligned with
 * huge-page advice, other sizes use malloc, and release frees both kinds.
 */
#include "db/LargeAlloc.h"
#include <cstdlib>
#include <new>
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace db::mem {

void *allocate(size_t bytes)
{
    void *p = nullptr;
#if defined(__linux__)
    constexpr size_t kHuge = size_t(2) << 20;
    if (bytes >= kHuge) {
        if (posix_memalign(&p, kHuge, bytes) != 0)
            throw std::bad_alloc();
        madvise(p, bytes, MADV_HUGEPAGE);  // advice only: failure is harmless
        return p;
    }
#endif
    // A zero-byte request still asks for one byte, so a null result can only mean failure.
    p = std::malloc(bytes ? bytes : 1);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void release(void *p)
{
    std::free(p);
}

} // namespace db::mem
