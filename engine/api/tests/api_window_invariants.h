// What every drawing window keeps whatever a host writes to its properties: a cross size the
// cursor can draw, a pan step, a linetype range whose minimum lies below half its maximum, finite
// positive pixel size, grid steps, line-weight scale and keyboard step, a snap area that is no
// inverted rectangle, measurement marks in their ranges, and never both cursors off. Shared by the
// property test and the fuzz target of the window properties.
#pragma once

#include "engine/api/api_props.h"
#include "engine/runtime/api_state.h"
#include "include/zorvik.h"

#include <cmath>
#include <cstdint>
#include <cstring>

// The name of the first setting out of its range, or null when all are in range.
inline const char* apiWndSettingOutOfRange(ZVHANDLE h)
{
    const int32_t cursor = zvPropGetInt(h, CAD_PROP_WND_CURSORSIZE);
    if (!((cursor >= 3 && cursor <= 100) || (cursor >= -1000 && cursor <= -5)))
        return "cross size";
    const int32_t pan = zvPropGetInt(h, CAD_PROP_WND_PANSTEP);
    if (pan < 0 || pan > 20)
        return "pan step";
    const int32_t ltMin = zvPropGetInt(h, CAD_PROP_WND_LTVIEWMIN);
    const int32_t ltMax = zvPropGetInt(h, CAD_PROP_WND_LTVIEWMAX);
    if (ltMin < 1 || int64_t{ltMax} <= 2 * int64_t{ltMin})
        return "linetype range";
    const int32_t line = zvPropGetInt(h, CAD_PROP_WND_MEASLINESIZE);
    if (line < 0 || line > 10)
        return "measured line size";
    const int32_t font = zvPropGetInt(h, CAD_PROP_WND_MEASFONTSIZE);
    if (!((font >= 5 && font <= 50) || (font >= -50 && font <= -5)))
        return "measured font size";
    const int32_t mode = zvPropGetInt(h, CAD_PROP_WND_LWMODE);
    if (mode < 0 || mode > 2)
        return "line-weight mode";
    for (const int32_t id : {CAD_PROP_WND_PIXELSIZE, CAD_PROP_WND_GRIDDX, CAD_PROP_WND_GRIDDY, CAD_PROP_WND_LWSCALE,
                             CAD_PROP_WND_KBMOVE_DIST, CAD_PROP_WND_KBMOVE_ANGLE}) {
        const double value = zvPropGetFloat(h, id);
        if (!std::isfinite(value) || !(value > 0.0))
            return "a positive real";
    }
    const double scale = zvPropGetFloat(h, CAD_PROP_WND_KBMOVE_SCALE);
    if (!(scale > 1.0 && scale <= 2.0))
        return "keyboard scale";
    if (!(zvPropGetFloat(h, CAD_PROP_WND_RSNAPLEF) < zvPropGetFloat(h, CAD_PROP_WND_RSNAPRIG)) ||
        !(zvPropGetFloat(h, CAD_PROP_WND_RSNAPBOT) < zvPropGetFloat(h, CAD_PROP_WND_RSNAPTOP)))
        return "snap area";
    if (!zvPropGetBool(h, CAD_PROP_WND_CURSORARROW) && !zvPropGetBool(h, CAD_PROP_WND_CURSORCROSS))
        return "cursors";
    return nullptr;
}

// The registers an identifier fills when read as the type, to compare before and after a write.
inline ApiValueRegisters apiWndReadRegisters(ZVHANDLE h, int32_t id, int32_t type)
{
    apiClearValueRegisters();
    apiDispatchProp(h, id, type, false);
    return apiRegisters();
}

inline bool apiWndSameRegisters(const ApiValueRegisters& a, const ApiValueRegisters& b)
{
    return a.boolean == b.boolean && a.integer == b.integer && a.handle == b.handle &&
           std::memcmp(&a.real, &b.real, sizeof(double)) == 0;
}

