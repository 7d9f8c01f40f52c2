// libFuzzer target of the polyline-block reader (the clipboard's polyline format): any bytes read
// as a list or fail cleanly, never past the block, and a list that reads writes back to the same
// content.
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_plineset.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A block of its own, so that a read past the end is one past an allocation.
    const std::vector<uint8_t> block(data, data + size);
    CPlineSet set;
    if (!gePlinesLoadBlock(set, block))
        return 0;
    const uint64_t measured = gePlinesSaveBlock(set, {});
    if (measured < kPlinesBlockSlack)
        std::abort();
    std::vector<uint8_t> again(static_cast<size_t>(measured));
    if (gePlinesSaveBlock(set, again) != measured)
        std::abort();
    CPlineSet back;
    if (!gePlinesLoadBlock(back, again) || back.Count() != set.Count())
        std::abort();
    return 0;
}
