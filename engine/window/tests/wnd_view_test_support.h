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
