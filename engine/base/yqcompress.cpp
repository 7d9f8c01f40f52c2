// Packing and unpacking zlib data.
#include "engine/base/yqcompress.h"

#include <zlib.h>

#include <limits>

// One-shot zlib calls are wrapped behind spans and 64-bit lengths. In both directions the length
// variable goes in as the room in dest and comes back as the bytes written, which becomes the
// result.
int64_t yqUncompress(std::span<const uint8_t> data, std::span<uint8_t> dest)
{
    constexpr uint64_t kMaxLength = std::numeric_limits<uLong>::max();
    // uLong is 32 bits on Windows, so a longer span is refused before the casts below could cut
    // its size.
    if (data.size() > kMaxLength || dest.size() > kMaxLength)
        return -1;
    uLongf length = static_cast<uLongf>(dest.size());
    // zlib writes nothing through a null destination of length 0, but it wants a pointer.
    Bytef spare = 0;
    Bytef* out = dest.empty() ? &spare : dest.data();
    if (uncompress(out, &length, data.data(), static_cast<uLong>(data.size())) != Z_OK)
        return -1;
    return static_cast<int64_t>(length);
}

int64_t yqCompress(std::span<const uint8_t> data, std::span<uint8_t> dest, int level)
{
    constexpr uint64_t kMaxLength = std::numeric_limits<uLong>::max();
    // Even empty input packs to a few bytes of header and checksum, so an empty destination cannot
    // hold any result.
    if (data.size() > kMaxLength || dest.size() > kMaxLength || dest.empty())
        return -1;
    uLongf length = static_cast<uLongf>(dest.size());
    Bytef spare = 0;
    const Bytef* in = data.empty() ? &spare : data.data();
    if (compress2(dest.data(), &length, in, static_cast<uLong>(data.size()), level) != Z_OK)
        return -1;
    return static_cast<int64_t>(length);
}

uint64_t yqCompressBound(uint64_t length)
{
    constexpr uint64_t kMaxLength = std::numeric_limits<uLong>::max();
    // 0 marks a length zlib cannot take.
    return length > kMaxLength ? 0 : uint64_t{compressBound(static_cast<uLong>(length))};
}
