// Converting point lists to pixels with the one-pixel thinning, and the vertex marks.
#include "engine/base/yqformat.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/window/wnd_basewnd.h"
#include "engine/window/wnd_draw.h"

#include <cstdlib>

namespace {

// Keeps p unless it lies within one pixel of the last kept point; false once out is full.
bool wndThinKeep(const WndPixel& p, std::span<WndPixel> out, int32_t& kept)
{
    // Closeness is measured from the last kept point, not the previous input point, so slow drift
    // still registers: after (10,10), (11,11) is dropped and (12,11) is kept.
    if (kept > 0) {
        const WndPixel& last = out[static_cast<size_t>(kept) - 1];
        if (std::abs(p.x - last.x) <= 1 && std::abs(p.y - last.y) <= 1)
            return true;
    }
    // Tested after closeness, so a full buffer still swallows near points and stops the caller
    // only at the first point that needs a slot.
    if (static_cast<size_t>(kept) >= out.size())
        return false;
    out[static_cast<size_t>(kept++)] = p;
    return true;
}

} // namespace

// A full out ends the loop early, so the result then covers only the leading part of the list. A
// final point within one pixel of the last kept one is left out as well.
int32_t wndConvertThin(const CCoordSpace& view, std::span<const CGePoint> points, std::span<WndPixel> out)
{
    int32_t kept = 0;
    for (const CGePoint& p : points)
        if (!wndThinKeep(view.DrwToPixel(p), out, kept))
            break;
    return kept;
}

int32_t wndConvertThin(const CCoordSpace& view, const CGePolyline& polyline, std::span<WndPixel> out)
{
    int32_t kept = 0;
    for (const CGeVertex* v = polyline.FirstVertex(); v; v = v->NextVertex())
        if (!wndThinKeep(view.DrwToPixel(v->point), out, kept))
            break;
    return kept;
}

// Returns first plus the number of pixels, so a list marked in pieces can pass the result on as
// the next first.
int32_t wndMarkPixels(CBaseWnd& window, WndCanvas& canvas, std::span<const WndPixel> pixels, int32_t first)
{
    const auto width = static_cast<int64_t>(window.View().viewWidth);
    const auto height = static_cast<int64_t>(window.View().viewHeight);
    const WndCanvasStateScope kept(canvas);
    canvas.SelectPen(canvas.MakePen({kWndPsSolid, 1, kWndVertexPenColour}));
    canvas.SelectBrush(canvas.MakeBrush({kWndBrushSolid, kWndVertexBrushColour}));
    if (window.BreakPointNums()) {
        canvas.SelectFont(canvas.MakeFont(WndFontSpec{}));
        canvas.SetTextColor(0);
        canvas.SetBkColor(0xFFFFFF);
        canvas.SetBkTransparent(false);
    }
    int32_t index = first;
    for (const WndPixel& p : pixels) {
        if (p.x >= 0 && p.y >= 0 && p.x < width && p.y < height) {
            const std::array<WndPixel, 4> square{WndPixel{p.x - 2, p.y - 2}, WndPixel{p.x - 2, p.y + 2},
                                                 WndPixel{p.x + 2, p.y + 2}, WndPixel{p.x + 2, p.y - 2}};
            canvas.Polygon(square);
            if (window.BreakPointNums())
                canvas.PutText(p.x + 3, p.y + 3, yqFormatReal(index, 0, false, false, u'f', u'.'));
        }
        // Advances for pixels outside the client area too, so labels follow list positions: with
        // first 1, the third pixel is labelled 3 even when the second is hidden.
        ++index;
    }
    return index;
}
