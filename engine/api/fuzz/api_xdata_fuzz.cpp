// libFuzzer target of the extended-data cursor: a host hands over a buffer of any bytes through
// zvXDataSetMem with its exact size and reads or writes values at the cursor in any order, through
// the property exports; the same address handed to zvXDataSet is refused, being no entity's data. Every step stays
// inside the buffer (the sanitizers watch the bytes around it), never moves the cursor past its
// end, and a refused step leaves the cursor where it was.
//
// Input: the number of steps n (at most 64), the starting cursor, n step bytes, then the buffer.
// A step's two low bits pick the value (boolean, integer, real, text), bit 2 makes it a write,
// and bits 3 to 7 give the length of the text a write stores.
#include "engine/api/api_text.h"
#include "include/zorvik.h"
#include "engine/runtime/api_state.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t steps = std::min<size_t>(data[0] % 65, size - 2);
    const size_t cursor = data[1];
    const uint8_t* step = data + 2;
    const size_t bufferSize = size - 2 - steps;
    // A buffer of exactly the handed size, so a byte read or written past it is seen.
    const std::unique_ptr<uint8_t[]> buffer(new uint8_t[bufferSize ? bufferSize : 1]);
    if (bufferSize)
        std::memcpy(buffer.get(), step + steps, bufferSize);

    ApiState& s = apiState();
    if (zvXDataSet(reinterpret_cast<intptr_t>(buffer.get())) != 0)
        std::abort();
    const int32_t taken = zvXDataSetMem(buffer.get(), static_cast<intptr_t>(bufferSize));
    if ((taken == 1) != (bufferSize > 0) || (taken == 1 && (s.xdataBuffer != buffer.get() || s.xdataSize != bufferSize)))
        std::abort();
    s.xdataCursor = cursor;
    static const int32_t kIds[] = {CAD_PROP_XDATA_BOOL, CAD_PROP_XDATA_INT, CAD_PROP_XDATA_FLOAT, CAD_PROP_XDATA_STR};
    for (size_t i = 0; i < steps; ++i) {
        const int32_t id = kIds[step[i] & 3];
        const bool write = (step[i] & 4) != 0;
        const size_t before = s.xdataCursor;
        if (write) {
            const std::u16string text(step[i] >> 3, u'w');
            if (zvPropPutStr(1, id, reinterpret_cast<const ZVCHAR*>(text.c_str())) == 0 && s.xdataCursor != before)
                std::abort();
        } else if (id == CAD_PROP_XDATA_STR) {
            zvPropGetStr(1, id);
        } else {
            zvPropGetFloat(1, id);
        }
        // The cursor only moves forward, and never past the end of the buffer.
        if (s.xdataCursor != before && (s.xdataCursor < before || s.xdataCursor > s.xdataSize))
            std::abort();
    }
    if (zvXDataEnd(0) != static_cast<int32_t>(s.xdataCursor))
        std::abort();
    zvXDataClear(0);
    s.xdataBuffer = nullptr;
    s.xdataSize = 0;
    s.xdataCursor = 0;
    return 0;
}
