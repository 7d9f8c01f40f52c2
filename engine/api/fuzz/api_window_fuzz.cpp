// libFuzzer target of the window properties: a host writes any value of any type to any
// identifier from 300 to 500 of a drawing window, shows blocks in it and reads it back. No step
// may crash, a refused write keeps the value, and the window's settings keep their ranges
// (api_window_invariants.h).
//
// Input: steps of 11 bytes: the identifier (300 plus the first byte, up to 500), the value type
// and the write flag (second byte: bit 7 writes, the rest picks boolean, integer, handle, real,
// text or a shown block), then 8 bytes of value and one byte of text length.
#include "engine/api/tests/api_window_invariants.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr size_t kWndFuzzStep = 11;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int parentTag = 0;
    const ZVHANDLE hDrw = zvCreateDrawing();
    const ZVHANDLE hWnd = zvCreateWindow(&parentTag, CAD_WS_DEFAULT);
    if (!hDrw || !hWnd)
        std::abort();
    const ZVHANDLE shown[] = {0, hDrw, hWnd, 12345};
    static const int32_t kTypes[] = {kApiTypeBool, kApiTypeInt, kApiTypeHandle, kApiTypeReal, kApiTypeText};
    for (size_t at = 0; at + kWndFuzzStep <= size; at += kWndFuzzStep) {
        const uint8_t* step = data + at;
        const int32_t id = 300 + step[0] % 201;
        const bool write = (step[1] & 0x80) != 0;
        const uint32_t pick = (step[1] & 0x7F) % 6;
        if (pick == 5) {
            zvWndSetBlock(hWnd, shown[step[2] % 4]);
            continue;
        }
        const int32_t type = kTypes[pick];
        if (!write) {
            apiWndReadRegisters(hWnd, id, type);
            continue;
        }
        const ApiValueRegisters before = apiWndReadRegisters(hWnd, id, type);
        int32_t integer = 0;
        double real = 0.0;
        std::memcpy(&integer, step + 2, sizeof(integer));
        std::memcpy(&real, step + 2, sizeof(real));
        bool accepted = false;
        switch (type) {
        case kApiTypeBool:
            accepted = zvPropPutBool(hWnd, id, integer) != 0;
            break;
        case kApiTypeInt:
            accepted = zvPropPutInt(hWnd, id, integer) != 0;
            break;
        case kApiTypeHandle:
            accepted = zvPropPutHandle(hWnd, id, static_cast<ZVHANDLE>(integer)) != 0;
            break;
        case kApiTypeReal:
            accepted = zvPropPutFloat(hWnd, id, real) != 0;
            break;
        default: {
            const std::u16string text(step[10] % 40, u'a');
            accepted = zvPropPutStr(hWnd, id, reinterpret_cast<const ZVCHAR*>(text.c_str())) != 0;
            break;
        }
        }
        if (!accepted && !apiWndSameRegisters(before, apiWndReadRegisters(hWnd, id, type)))
            std::abort();
        if (apiWndSettingOutOfRange(hWnd))
            std::abort();
    }
    zvDeleteWindow(hWnd);
    zvDeleteDrawing(hDrw);
    return 0;
}
