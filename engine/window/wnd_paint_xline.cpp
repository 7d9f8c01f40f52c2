// ZvWindow::PaintXline: a construction line or ray across the view in a thin pen of its own.
#include "engine/window/wnd_window.h"

#include "engine/entities/ent_xline.h"
#include "engine/geometry/ge_transform.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_painters.h"

#include <cmath>

void ZvWindow::PaintXline(const ZvDbXline& line, WndCanvas& canvas, const CGeXform* xform)
{
    CGePoint base = line.base;
    double angle = line.angle;
    if (xform) {
        CGePoint ahead{base.x + std::cos(angle), base.y + std::sin(angle)};
        geXformPoint(base, xform);
        geXformPoint(ahead, xform);
        angle = std::atan2(ahead.y - base.y, ahead.x - base.x);
    }
    // The highlight pass in the entities' own colours keeps the pen the entity was given; every
    // other line is thin and styled whatever its weight and linetype.
    if (paint.selected && pen.highlight) {
        wndDrawXline(*this, canvas, base, line.IsRay(), angle);
        return;
    }
    const WndPenSpec thin{paint.selected ? kWndPsDot : kWndPsDashDotDot, 1, canvas.CurrentPen().spec.colour};
    const WndPenScope kept(canvas, canvas.MakePen(thin));
    wndDrawXline(*this, canvas, base, line.IsRay(), angle);
}

void wndJoinXlinePainter()
{
    wndRegisterTypePainter(kEntTypeXline, {[](ZvWindow& window, WndCanvas& canvas, ZvDbEntity& entity, int32_t,
                                              const CGeXform* xform) {
                                               const auto* line = dynamic_cast<const ZvDbXline*>(&entity);
                                               if (!line)
                                                   return false;
                                               window.PaintXline(*line, canvas, xform);
                                               return true;
                                           },
                                           {}});
}
