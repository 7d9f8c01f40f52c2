// Bitmaps in drawing rectangles, with their frames and placeholder grids.
#include "engine/window/wnd_basewnd.h"
#include "engine/window/wnd_draw.h"

void wndDrawImage(CBaseWnd& /*window*/, WndCanvas& /*canvas*/, const CYqDib* /*bitmap*/, const CGePoint& /*corner*/,
                  std::span<const CGePoint> /*outline*/, const WndRegion* /*restore*/, double /*width*/,
                  double /*height*/)
{
}
void wndDrawDibRect(const CGeRect& /*rect*/, const CYqDib& /*bitmap*/, CBaseWnd& /*window*/, WndCanvas& /*canvas*/) {}
void wndDrawGridInRect(WndCanvas& /*canvas*/, double /*width*/, double /*height*/, double /*angle*/,
                       const CGePoint& /*centre*/, CBaseWnd& /*window*/)
{
}
