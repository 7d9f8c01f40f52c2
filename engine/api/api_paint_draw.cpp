// The paint exports that draw the host's scratch geometry and the window's aids: point buffers,
// multipolygons, hatch segments, correction grids, the terrain model and the cursor prompt. Each
// answers 0 outside the window's paint and leaves the error code alone.
#include "engine/api/api_engine.h"
#include "engine/api/api_guard.h"
#include "engine/api/api_paint.h"
#include "engine/api/api_ptbuf.h"
#include "engine/api/api_text.h"
#include "engine/features/tin_model.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_overlay.h"
#include "engine/window/wnd_window.h"

#include <algorithm>

namespace {

// The extents of the buffer's points.
CGeRect PtbufExtents(const CGePolyline& points)
{
    const CGeVertex* v = points.FirstVertex();
    // The buffer must hold at least one point, since the first vertex is read without a test;
    // zvPaint_DrawPtbuf checks the count before it calls.
    CGeRect box{v->point.x, v->point.y, v->point.x, v->point.y};
    for (; v; v = v->NextVertex()) {
        box.left = std::min(box.left, v->point.x);
        box.right = std::max(box.right, v->point.x);
        box.bottom = std::min(box.bottom, v->point.y);
        box.top = std::max(box.top, v->point.y);
    }
    return box;
}

} // namespace

extern "C" ZVAPI int32_t ZVCALL zvPaint_DrawPtbuf(ZVHANDLE hZvWnd, ZVHANDLE hPtbuf, int32_t bClosed)
{
    return apiGuard(0, [&] {
        ZvWindow* window = apiPaintWindow(hZvWnd);
        CPtsBuffer* buffer = window ? apiPtbuf(hPtbuf) : nullptr;
        if (!buffer)
            return 0;
        const CGePolyline& points = buffer->Points();
        // The count is tested first because PtbufExtents needs a point. bClosed can close an open
        // buffer for this drawing, but 0 does not open one that is closed itself.
        if (points.Count() > 0 && apiPaintTouchesView(*window, PtbufExtents(points)))
            wndDrawPtbuf(*window, *window->paint.canvas, points, bClosed != 0 || points.IsClosed());
        // Outside the test above on purpose of order: with the setting on, the buffer is emptied
        // even when it lay out of view and nothing was drawn. A host that wants to draw it again
        // must refill it.
        if (apiEngine().globals.pointBufferClear)
            buffer->Edit().Clear();
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_DrawMpgon(ZVHANDLE hZvWnd, ZVHANDLE hMpgon, int32_t bFill, int32_t bBorder)
{
    return apiGuard(0, [&] {
        ZvWindow* window = apiPaintWindow(hZvWnd);
        CMpgon* mpgon = window ? apiMpgon(hMpgon) : nullptr;
        if (!mpgon)
            return 0;
        if (!mpgon->Polygons().Empty() && apiPaintTouchesView(*window, mpgon->Box())) {
            // bBorder matters only together with a fill. Without one the outlines are drawn
            // whatever it says, so the call never ends up drawing nothing for lack of both flags.
            if (bFill != 0)
                wndDrawMpgon(*window, *window->paint.canvas, mpgon->Polygons(), true, bBorder != 0);
            else
                wndDrawMpgonLines(*window, *window->paint.canvas, mpgon->Polygons());
        }
        // As with point buffers, this also runs for a multipolygon out of view, but under a
        // setting of its own.
        if (apiEngine().globals.multipolygonClear)
            mpgon->Edit().Clear();
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_DrawHatch(ZVHANDLE hZvWnd, ZVHANDLE hHatch)
{
    return apiGuard(0, [&] {
        ZvWindow* window = apiPaintWindow(hZvWnd);
        // A hatch handle is looked up as a multipolygon, whose polygons are the segments to draw.
        CMpgon* hatch = window ? apiMpgon(hHatch) : nullptr;
        if (!hatch)
            return 0;
        // Nothing to show still counts as success. Unlike zvPaint_DrawMpgon, this export ignores
        // the clear setting and keeps the segments, so the same hatch can be drawn in the next
        // paint.
        if (hatch->Polygons().Empty() || !apiPaintTouchesView(*window, hatch->Box()))
            return 1;
        for (const CYqObject* o = hatch->Polygons().First(); o; o = o->Next()) {
            const auto* polygon = static_cast<const CItemPline*>(o);
            // Polygons without points are passed over, and each one keeps its own closed state, so
            // an open segment stays a plain line.
            if (polygon->Count() > 0)
                wndDrawPtbuf(*window, *window->paint.canvas, *polygon, polygon->IsClosed());
        }
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_DrawGrid(ZVHANDLE hZvWnd, ZVHANDLE hGrid, int32_t bDest, uint32_t ColLine,
                                                 uint32_t ColNode)
{
    return apiGuard(0, [&] {
        ZvWindow* window = apiPaintWindow(hZvWnd);
        const CGeGrid* grid = window ? apiFindGrid(hGrid) : nullptr;
        if (!grid)
            return 0;
        // The host's flag is reduced to 0 or 1, so a bDest of 5 acts like 1.
        window->PaintNodeGrid(*window->paint.canvas, *grid, bDest != 0 ? 1 : 0, ColLine, ColNode);
        return 1;
    });
}

// The handle must be the terrain model's own, and the model valid.
extern "C" ZVAPI int32_t ZVCALL zvPaint_DrawTIN(ZVHANDLE hZvWnd, ZVHANDLE hTIN)
{
    return apiGuard(0, [&] {
        ZvWindow* window = apiPaintWindow(hZvWnd);
        CTinModel* model = window ? apiHandleGet<CTinModel>(hTIN) : nullptr;
        // The null test must come first, as a bad handle or a window that is not painting leaves
        // no model to validate.
        if (!model || !wndTerrainValid(model))
            return 0;
        window->PaintTin(*model, *window->paint.canvas);
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_DrawCPrompt(ZVHANDLE hZvWnd, int32_t X, int32_t Y, int32_t Align,
                                                    const ZVCHAR* szText)
{
    return apiGuard(0, [&] {
        ZvWindow* window = apiPaintWindow(hZvWnd);
        if (!window)
            return 0;
        // X and Y are integers and go on unscaled, and no view test is made. Any Align other than
        // 0 counts as set.
        wndDrawCaptionBox(*window->paint.canvas, *window, X, Y, Align != 0, apiText(szText));
        return 1;
    });
}
