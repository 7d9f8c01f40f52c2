// Making the pages of a fresh block of memory present before it is filled, in one step instead of
// one page fault per page.
#pragma once

#include <cstddef>

// The size of a large page: a block that starts on one and spans whole ones may be given them.
inline constexpr size_t kYqLargePage = size_t{1} << 21;

// The block's pages are made present and writable, as large pages where it spans whole ones and
// the system offers them; their bytes do not change. Where the system has no such step, nothing
// happens.
void yqPrefaultBlock(void* block, size_t size);
