// The view transform: conversions, zooms, pans, scrolls, the magnifier view and the history.
#include "engine/window/wnd_coordspace.h"

#include <algorithm>

CCoordSpace::~CCoordSpace() = default;

void wndRectUnion(const CGeRect& a, CGeRect& b)
{
    b.left = std::min(a.left, b.left);
    b.bottom = std::min(a.bottom, b.bottom);
    b.right = std::max(a.right, b.right);
    b.top = std::max(a.top, b.top);
}
