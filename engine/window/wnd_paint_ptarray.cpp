// The points array's painter: its points mark by mark, straight from the grid cells the view
// shows, thinned out when zoomed far out and labelled with their heights when zoomed in; the
// frame with its diagonals while the points are not in memory.
#include "engine/window/wnd_window.h"

#include "engine/annotations/ann_ptarray.h"
#include "engine/database/db_format.h"
#include "engine/geometry/ge_pointgrid.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_transform.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_painters.h"

namespace {

// Labels stand this many pixels above their point.
constexpr int32_t kPtArrLabelRise = 4;
// Thinning keeps one point after this many skipped.
constexpr int32_t kPtArrThin10 = 10;
constexpr int32_t kPtArrThin100 = 100;

// Points exactly on the edge count as outside.
bool PtArrInside(const CGePoint& p, const CGeRect& r)
{
    return p.x > r.left && p.x < r.right && p.y > r.bottom && p.y < r.top;
}

// Edges count as touching, so a cell of no width or height, such as one holding a single point, is
// still found.
bool PtArrTouches(const CGeRect& a, const CGeRect& b)
{
    return a.left <= b.right && a.right >= b.left && a.bottom <= b.top && a.top >= b.bottom;
}

// One painter serves one whole paint. The constructor settles thinning and labels from the zoom,
// then List may be called for any number of cells; the skip counter and the drawn count run on
// from cell to cell, so thinning does not start afresh in each.
class PtArrPainter {
public:
    PtArrPainter(ZvWindow& view, WndCanvas& target, const ZvDbPtArray& points, const CGeXform* link)
        : window(view), canvas(target), array(points), xform(link)
    {
        // The pixel size grows as the view zooms out. With limits 0.5 and 2, a pixel size of 0.2
        // draws every visible point, 1 skips 10 and 3 skips 100. A limit of zero or less is off,
        // and the second limit is looked at only once the first is passed.
        const double pixel = window.View().pixelSize;
        if (array.ViewLimit10() > 0.0 && array.ViewLimit10() < pixel)
            skip = array.ViewLimit100() > 0.0 && array.ViewLimit100() < pixel ? kPtArrThin100 : kPtArrThin10;
        // Works the other way round from thinning: labels appear while the pixel size is at or
        // below the limit, and a limit of zero turns them off.
        labels = array.TextViewLimit() > 0.0 && array.TextViewLimit() >= pixel;
    }

    void List(const CYqList& list)
    {
        // The cast is unchecked, so the list must hold nothing but CItemPoint.
        for (const CYqObject* o = list.First(); o; o = o->Next())
            Point(static_cast<const CItemPoint&>(*o));
    }

    int32_t Drawn() const { return drawn; }

private:
    void Point(const CItemPoint& item)
    {
        // A copy is transformed; the grid's stored point must stay in the array's own coordinates
        // for the next paint.
        CGePoint at = item;
        geXformPoint(at, xform);
        if (!PtArrInside(at, window.View().visible))
            return;
        // Only points inside the view get this far and are counted. With skip 10, ten are passed
        // over and the eleventh is drawn, so 100 visible points give 9 marks.
        if (skip > 0 && ++counter <= skip)
            return;
        counter = 0;
        wndDrawPoint(window, canvas, at, array.MarkKind(), array.MarkSize());
        ++drawn;
        if (labels) {
            const WndPixel pixel = window.DrwToPixel(at);
            canvas.PutText(pixel.x, pixel.y - kPtArrLabelRise, dbFormatLength(array.DrawingSettings(), item.parameter));
        }
    }

    ZvWindow& window;
    WndCanvas& canvas;
    const ZvDbPtArray& array;
    const CGeXform* xform;
    int32_t skip = 0;
    int32_t counter = 0;
    int32_t drawn = 0;
    bool labels = false;
};

} // namespace

void wndPaintPtArray(ZvWindow& window, WndCanvas& canvas, ZvDbPtArray& array, int32_t mode, const CGeXform* xform)
{
    // Other modes draw nothing and leave the stored visible count as it was.
    if (mode != 0)
        return;
    if (!array.IsLoaded()) {
        CYqList items;
        array.Regen(items, xform, {.target = nullptr, .step = window.paint.step});
        window.StrokeItems(items, canvas, nullptr, mode, array.IsSelected());
        return;
    }
    // Font, alignment and colour are set once for all the labels, and the scope confines them to
    // this paint.
    const WndCanvasStateScope kept(canvas);
    canvas.SetTextAlign(kWndTaBottom | kWndTaCenter);
    canvas.SetBkTransparent(true);
    canvas.SelectFont(canvas.MakeFont(WndFontSpec{}));
    canvas.SetTextColor(canvas.CurrentPen().spec.colour);

    PtArrPainter painter(window, canvas, array, xform);
    const CGePointGrid& grid = array.Points();
    // Until the grid is built, the points stand in one plain list and are tested one by one
    // without the cells.
    if (!grid.Built()) {
        painter.List(grid.points);
    } else {
        for (int32_t j = 0; j < grid.rows; ++j)
            for (int32_t i = 0; i < grid.columns; ++i) {
                const CGePointGridCell* cell = grid.Cell(i, j);
                // Inside a reference the cells are not where the view is: none is left out.
                if (cell && (xform || PtArrTouches(cell->rect, window.View().visible)))
                    painter.List(cell->points);
            }
    }
    // Counts the marks really drawn, after thinning, not all the points in view.
    array.StoreVisibleCount(painter.Drawn());
}

void wndJoinPtArrayPainter()
{
    wndRegisterTypePainter(kEntTypePtArray, {[](ZvWindow& window, WndCanvas& canvas, ZvDbEntity& entity,
                                                int32_t mode, const CGeXform* xform) {
                                                 ZvDbPtArray* array = annAsPtArray(&entity);
                                                 if (!array)
                                                     return false;
                                                 wndPaintPtArray(window, canvas, *array, mode, xform);
                                                 // True even when the mode drew nothing, so the
                                                 // generic painting does not add anything.
                                                 return true;
                                             },
                                             {}});
}
