// The blend surface of a window's paint.
#include "engine/window/wnd_basewnd.h"

void CBaseWnd::CreateBlendSurface(WndCanvas& /*canvas*/) {}

void CBaseWnd::FreeBlendSurface()
{
    blendSurface.reset();
}
