// The blend surface of a window's paint.
#include "engine/window/wnd_basewnd.h"

// Replaces the surface that translucent fills blend through with one of the view's current size;
// with a zero or over-limit side it stays null, and those fills turn opaque.
void CBaseWnd::CreateBlendSurface(WndCanvas& canvas)
{
    blendSurface.reset();
    if (viewWidth == 0 || viewHeight == 0 || viewWidth > static_cast<uint32_t>(kWndPixelLimit) ||
        viewHeight > static_cast<uint32_t>(kWndPixelLimit))
        return;
    blendSurface = canvas.MakeSurface(static_cast<int32_t>(viewWidth), static_cast<int32_t>(viewHeight));
}

void CBaseWnd::FreeBlendSurface()
{
    blendSurface.reset();
}
