// libFuzzer target of the identifier texts: any text reads as an identifier without reading past
// it, and every identifier's text reads back as that identifier.
#include "engine/base/yqid.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2)
        text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    const uint64_t id = yqParseId64(text);
    if (text.size() > 16 && id != 0)
        std::abort();
    if (yqParseId64(yqId64ToHex(id)) != id)
        std::abort();
    if (size >= sizeof(uint64_t)) {
        uint64_t raw = 0;
        std::memcpy(&raw, data, sizeof raw);
        if (yqParseId64(yqId64ToHex(raw)) != raw)
            std::abort();
    }
    return 0;
}
