// libFuzzer target of the linetype range text: any text is read or refused without overflow, and
// a range read is valid and reads back the same from its own text.
#include "engine/window/wnd_ltrange.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2)
        text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    const std::optional<WndLtRange> range = wndLtRangeParse(text);
    if (range) {
        if (!wndLtRangeValid(*range))
            std::abort();
        const std::optional<WndLtRange> again = wndLtRangeParse(wndLtRangeText(*range));
        if (!again || !(*again == *range))
            std::abort();
    }
    return 0;
}
