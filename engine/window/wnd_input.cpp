// Typed input of the commands: points, numbers, keys.
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_window.h"

bool ZvWindow::ParseInputPoint(std::u16string_view /*text*/, CGePoint& /*out*/, bool /*numberNotAllowed*/,
                               bool /*angleMode*/) const
{
    return false;
}

bool wndParseNumberInput(std::u16string_view /*text*/, double& out)
{
    out = 0.0;
    return false;
}

char16_t wndVkToChar(uint32_t /*key*/, bool /*shift*/, bool /*capsLock*/)
{
    return 0;
}

bool wndIsOutsideBox(const CGePoint& point, const CGePoint& centre, double halfSize)
{
    return point.x < centre.x - halfSize || point.x > centre.x + halfSize || point.y < centre.y - halfSize ||
           point.y > centre.y + halfSize;
}
