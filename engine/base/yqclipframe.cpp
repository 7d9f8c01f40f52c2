// The frame of the engine's private clipboard formats.
#include "engine/base/yqclipframe.h"

#include <limits>

std::vector<uint8_t> yqClipFrame(const YqClipWriter& write)
{
    const uint64_t counted = write({});
    if (counted <= kYqClipFrameSlack)
        return {};
    const uint64_t content = counted - kYqClipFrameSlack;
    // A block the memory streams cannot address is not made.
    if (content > std::numeric_limits<uint32_t>::max() - kYqClipFrameTail)
        return {};
    std::vector<uint8_t> block(static_cast<size_t>(content) + kYqClipFrameTail, 0);
    const uint64_t written = write(std::span<uint8_t>(block.data(), static_cast<size_t>(counted)));
    if (written != counted)
        return {};
    return block;
}
