// libFuzzer target of the window properties: a host writes any value of any type to any
// identifier from 300 to 500 of a drawing window, shows blocks in it and reads it back. No step
// may crash, a refused write keeps the value, and the window's settings keep their ranges: a
// cross size the cursor can draw, a pan step, a linetype range whose minimum lies below half its
// maximum, a finite positive pixel size and grid, a snap area that is no inverted rectangle, and
// never both cursors off.
//
// Input: steps of 11 bytes: the identifier (300 plus the first byte, up to 500), the value type
// and the write flag (second byte: bit 7 writes, the rest picks boolean, integer, handle, real,
// text or a shown block), then 8 bytes of value and one byte of text length.
#include "engine/api/api_props.h"
#include "engine/runtime/api_state.h"
#include "include/zorvik.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr size_t kWndFuzzStep = 11;

void WndFuzzCheck(bool condition)
{
    if (!condition)
        std::abort();
}

void WndFuzzInvariants(ZVHANDLE h)
{
    const int32_t cursor = zvPropGetInt(h, CAD_PROP_WND_CURSORSIZE);
    WndFuzzCheck((cursor >= 3 && cursor <= 100) || (cursor >= -1000 && cursor <= -5));
    const int32_t pan = zvPropGetInt(h, CAD_PROP_WND_PANSTEP);
    WndFuzzCheck(pan >= 0 && pan <= 20);
    const int32_t ltMin = zvPropGetInt(h, CAD_PROP_WND_LTVIEWMIN);
    const int32_t ltMax = zvPropGetInt(h, CAD_PROP_WND_LTVIEWMAX);
    WndFuzzCheck(ltMin >= 1 && int64_t{ltMax} > 2 * int64_t{ltMin});
    const int32_t line = zvPropGetInt(h, CAD_PROP_WND_MEASLINESIZE);
    WndFuzzCheck(line >= 0 && line <= 10);
    const int32_t font = std::abs(zvPropGetInt(h, CAD_PROP_WND_MEASFONTSIZE));
    WndFuzzCheck(font >= 5 && font <= 50);
    const double pixel = zvPropGetFloat(h, CAD_PROP_WND_PIXELSIZE);
    WndFuzzCheck(std::isfinite(pixel) && pixel > 0.0);
    for (const int32_t id : {CAD_PROP_WND_GRIDDX, CAD_PROP_WND_GRIDDY, CAD_PROP_WND_LWSCALE, CAD_PROP_WND_KBMOVE_DIST}) {
        const double value = zvPropGetFloat(h, id);
        WndFuzzCheck(std::isfinite(value) && value > 0.0);
    }
    WndFuzzCheck(zvPropGetFloat(h, CAD_PROP_WND_RSNAPLEF) < zvPropGetFloat(h, CAD_PROP_WND_RSNAPRIG));
    WndFuzzCheck(zvPropGetFloat(h, CAD_PROP_WND_RSNAPBOT) < zvPropGetFloat(h, CAD_PROP_WND_RSNAPTOP));
    WndFuzzCheck(zvPropGetBool(h, CAD_PROP_WND_CURSORARROW) || zvPropGetBool(h, CAD_PROP_WND_CURSORCROSS));
}

// The value an identifier reads as the type, as bytes, so that a refused write can be compared.
ApiValueRegisters WndFuzzRead(ZVHANDLE h, int32_t id, int32_t type)
{
    apiClearValueRegisters();
    apiDispatchProp(h, id, type, false);
    return apiRegisters();
}

bool WndFuzzSame(const ApiValueRegisters& a, const ApiValueRegisters& b)
{
    return a.boolean == b.boolean && a.integer == b.integer && a.handle == b.handle &&
           std::memcmp(&a.real, &b.real, sizeof(double)) == 0;
}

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
            WndFuzzRead(hWnd, id, type);
            continue;
        }
        const ApiValueRegisters before = WndFuzzRead(hWnd, id, type);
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
        // Writes that answer 0 yet keep what they were given, as the identifiers define them.
        const bool keptAnyway = id == CAD_PROP_WND_OSNAPMENU || id == CAD_PROP_WND_PTRACK_ANGLE ||
                                id == CAD_PROP_WND_PTRACK_DIST;
        if (!accepted && !keptAnyway)
            WndFuzzCheck(WndFuzzSame(before, WndFuzzRead(hWnd, id, type)));
        WndFuzzInvariants(hWnd);
    }
    zvDeleteWindow(hWnd);
    zvDeleteDrawing(hDrw);
    return 0;
}
