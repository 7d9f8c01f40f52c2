// ZvWindow::PaintRectGrid: the grid points of a rectangle as small circles of fixed pixel size;
// the outline follows by the generic painting.
#include "engine/window/wnd_window.h"

#include "engine/base/yqkeep.h"
#include "engine/entities/ent_rect.h"
#include "engine/geometry/ge_pointgrid.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_transform.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_painters.h"
#include "engine/window/wnd_state.h"

namespace {

// A circle of one pixel's radius.
constexpr double kRectGridMarkSize = -3.0;

bool StrictlyInside(const CGePoint& p, const CGeRect& r)
{
    return p.x > r.left && p.x < r.right && p.y > r.bottom && p.y < r.top;
}

} // namespace

// The grid points are computed anew for each paint and dropped at its end; nothing is stored in
// the rectangle.
void ZvWindow::PaintRectGrid(const ZvDbRect& rect, WndCanvas& canvas, const CGeXform* xform)
{
    CGePointGrid nodes;
    // Zero or a negative result means there are no grid points to draw.
    if (rect.MakeGridLines(nodes) <= 0)
        return;
    WndDrawShared& draw = wndState().draw;
    // The flag is shared by all point drawing, so it is set only for this loop and put back on
    // return; left on, it would change the size of points drawn later.
    const YqKeep keptPixelSizes(draw.pointPixelSizes, true);
    for (CYqObject* item = nodes.points.First(); item; item = item->Next()) {
        CGePoint node = static_cast<const CItemPoint&>(*item);
        geXformPoint(node, xform);
        // The test comes after the transform because the visible rectangle is in drawing
        // coordinates, while the nodes start in those of the block.
        if (StrictlyInside(node, visible))
            wndDrawPoint(*this, canvas, node, kWndPointCircle, kRectGridMarkSize);
    }
}

void wndJoinRectGridPainter()
{
    wndRegisterTypePainter(kEntTypeRect, {[](ZvWindow& window, WndCanvas& canvas, ZvDbEntity& entity, int32_t,
                                             const CGeXform* xform) {
                                              const auto* rect = dynamic_cast<const ZvDbRect*>(&entity);
                                              if (rect && rect->HasGrid())
                                                  window.PaintRectGrid(*rect, canvas, xform);
                                              // False even after the grid is drawn: true would end
                                              // the painting here and the rectangle would lose its
                                              // outline.
                                              return false;
                                          },
                                          {}});
}
