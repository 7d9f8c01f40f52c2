// The drawing of the main road's test, natively and in the Kelvaro driver under Wine: a square, an
// arc closed by a line, a circle and a polyline with a clockwise half circle, each contour on its
// own CAM layer. The drawing must already hold the CAM layers (a CAM template has them). The
// sample machine makes tests/data/sample_road.nc of it.
#pragma once

#include "app/shell/ks_engine_ids.h"

#include <numbers>

inline void ppAddRoadContours(ZVHANDLE drawing)
{
    const ZVHANDLE block = zvDrwGetFirstObject(drawing, CAD_OBJ_BLOCK);
    const auto on = [](ZVHANDLE entity, const char16_t* layer) {
        zvPropPutStr(entity, CAD_PROP_ENT_LAYER, reinterpret_cast<const ZVCHAR*>(layer));
    };
    const char16_t* const outerCw = u"Outercontour-Clockwise";
    on(zvBlockAddLine(block, 0, 0, 10, 0), outerCw);
    on(zvBlockAddLine(block, 10, 0, 10, 10), outerCw);
    on(zvBlockAddLine(block, 10, 10, 0, 10), outerCw);
    on(zvBlockAddLine(block, 0, 10, 0, 0), outerCw);
    constexpr double pi = std::numbers::pi;
    on(zvBlockAddArc(block, 20, 5, 5, -pi / 2, pi), u"Innercontour-Counterclockwise");
    on(zvBlockAddLine(block, 20, 10, 20, 0), u"Innercontour-Counterclockwise");
    on(zvBlockAddCircle(block, 40, 5, 3, 0), u"Innercontour-Clockwise");
    zvPlineAddVer(0, 1, 0, 0);
    zvPlineAddVer2(0, 0, 50, 0, 0, 0, 0);
    zvPlineAddVer2(0, 0, 60, 0, -1, 0, 0);
    zvPlineAddVer2(0, 0, 60, 10, 0, 0, 0);
    zvPlineAddVer2(0, 0, 50, 10, 0, 0, 0);
    on(zvBlockAddPolyline(block, CAD_PLFIT_NONE, 0, 0), u"Outercontour-Counterclockwise");
}
