// Arranging a window's view in tests: a copy of the view part edited and put back whole, for
// fixtures that need an exact transform rather than one computed by the zoom operations.
#pragma once

#include "engine/window/wnd_coordspace.h"

template <class Edit> void wndTestEditView(CCoordSpace& space, Edit edit)
{
    WndViewState view = space.View();
    edit(view);
    space.PutView(view);
}

// One drawing unit a pixel, the origin at the client area's bottom left, showing width by height.
inline void wndTestUnitView(CCoordSpace& space, double width, double height)
{
    wndTestEditView(space, [&](WndViewState& v) {
        v.originX = 0;
        v.originY = 0;
        v.pixelSize = 1.0;
        v.left = 0.0;
        v.top = height;
        v.visible = {0.0, 0.0, width, height};
    });
}
