// Prefaulting on Windows: the pages come on first use, as the system commits them.
#include "engine/base/yqprefault.h"

void yqPrefaultBlock(void* block, size_t size)
{
    static_cast<void>(block);
    static_cast<void>(size);
}
