// Dotted pixel lines, arcs, circles, arrow heads, crosses, pick marks, construction lines and
// point symbols.
#include "engine/window/wnd_basewnd.h"
#include "engine/window/wnd_draw.h"

void wndDrawDotLineXY(CBaseWnd& /*window*/, WndCanvas& /*canvas*/, double /*x1*/, double /*y1*/, double /*x2*/,
                      double /*y2*/, YqColour /*colour*/)
{
}
void wndDrawDotRectXY(CBaseWnd& /*window*/, WndCanvas& /*canvas*/, const CGePoint& /*c1*/, const CGePoint& /*c2*/,
                      YqColour /*colour*/)
{
}
void wndDotPixelLine(CBaseWnd& /*window*/, WndCanvas& /*canvas*/, const WndPixel& /*a*/, const WndPixel& /*b*/,
                     YqColour /*colour*/)
{
}
void wndDrawArc(CBaseWnd& /*window*/, WndCanvas& /*canvas*/, const CGeArc& /*arc*/) {}
void wndDrawPie(CBaseWnd& /*window*/, WndCanvas& /*canvas*/, const CGeArc& /*arc*/, int32_t /*segmentsPerCircle*/) {}
void wndDrawCircle(CBaseWnd& /*window*/, WndCanvas& /*canvas*/, const CGeCircle& /*circle*/, int32_t /*count*/) {}
void wndDrawCircleRec(CBaseWnd& /*window*/, WndCanvas& /*canvas*/, const CGeCircle& /*circle*/, double /*radius*/,
                      int32_t /*count*/)
{
}
void wndDrawArrowHead(CBaseWnd& /*window*/, WndCanvas& /*canvas*/, double /*angle*/, double /*length*/,
                      const CGePoint& /*point*/)
{
}
void wndDrawCross(CBaseWnd& /*window*/, WndCanvas& /*canvas*/, const CGePoint& /*point*/, int32_t /*half*/) {}
void wndDrawCrossAt(CBaseWnd& /*window*/, WndCanvas& /*canvas*/, const CGePoint& /*point*/, int32_t /*half*/) {}
void wndDrawPickMark(CBaseWnd& /*window*/, WndCanvas& /*canvas*/, const CGePoint& /*point*/, int32_t /*mode*/) {}
bool wndDrawXline(CBaseWnd& /*window*/, WndCanvas& /*canvas*/, const CGePoint& /*base*/, bool /*ray*/,
                  double /*angle*/)
{
    return false;
}
void wndDrawPoint(CBaseWnd& /*window*/, WndCanvas& /*canvas*/, const CGePoint& /*point*/, int32_t /*mode*/,
                  double /*size*/)
{
}
int32_t wndPointHalfSize(const CBaseWnd& /*window*/, double /*size*/)
{
    return 0;
}
