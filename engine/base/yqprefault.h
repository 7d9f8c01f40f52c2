// Making the pages of a fresh block of memory present before it is filled, in one step instead of
// one page fault per page.
#pragma once

#include <cstddef>

// The block's pages are made present and writable; their bytes do not change. Where the system
// has no such step, nothing happens.
void yqPrefaultBlock(void* block, size_t size);
