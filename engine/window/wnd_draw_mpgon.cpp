// Point runs and multipolygons with their marks and fills, and the translucent fill.
#include "engine/geometry/ge_polyline.h"
#include "engine/window/wnd_basewnd.h"
#include "engine/window/wnd_draw.h"

void wndDrawPtbuf(CBaseWnd& /*window*/, WndCanvas& /*canvas*/, std::span<const CGePoint> /*points*/, bool /*closed*/)
{
}
void wndDrawPtbuf(CBaseWnd& /*window*/, WndCanvas& /*canvas*/, const CGePolyline& /*polyline*/, bool /*closed*/) {}
void wndDrawMpgonLines(CBaseWnd& /*window*/, WndCanvas& /*canvas*/, const CYqList& /*plines*/) {}
void wndDrawMpgon(CBaseWnd& /*window*/, WndCanvas& /*canvas*/, const CYqList& /*plines*/, bool /*fill*/,
                  bool /*border*/)
{
}
void wndDrawPtbufFilled(CBaseWnd& /*window*/, WndCanvas& /*canvas*/, std::span<const CGePoint> /*points*/) {}
void wndFillPathTranslucent(YqColour /*colour*/, CBaseWnd& /*window*/, WndCanvas& /*canvas*/,
                            const WndRegion* /*restore*/, uint8_t /*alpha*/, bool /*border*/)
{
}
