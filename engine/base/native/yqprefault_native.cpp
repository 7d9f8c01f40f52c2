// Prefaulting natively: the system makes the pages present and writable in one call.
#include "engine/base/yqprefault.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

void yqPrefaultBlock(void* block, size_t size)
{
#if defined(MADV_POPULATE_WRITE)
    if (!block || size == 0)
        return;
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<uintptr_t>(block);
    const uintptr_t start = first / page * page;
#if defined(MADV_HUGEPAGE)
    // The whole large pages inside the block are asked for as such: one page-table entry and
    // one fault for each instead of 512.
    constexpr uintptr_t kLarge = kYqLargePage;
    const uintptr_t largeFirst = (first + kLarge - 1) / kLarge * kLarge;
    const uintptr_t largeEnd = (first + size) / kLarge * kLarge;
    if (largeEnd > largeFirst)
        madvise(reinterpret_cast<void*>(largeFirst), largeEnd - largeFirst, MADV_HUGEPAGE);
#endif
    // A system without the step refuses it; the pages then come on first use as always.
    madvise(reinterpret_cast<void*>(start), first + size - start, MADV_POPULATE_WRITE);
#else
    static_cast<void>(block);
    static_cast<void>(size);
#endif
}
