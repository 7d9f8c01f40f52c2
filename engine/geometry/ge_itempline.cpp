// CItemPline: the ways an item is built.
#include "engine/geometry/ge_itempline.h"

#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"

// Refills an item: Reset drops the old vertices and clears the mark, and the Init methods call it
// before they add their own vertices.
void CItemPline::Reset(int32_t itemTag)
{
    Clear();
    tag = itemTag;
    mark = false;
}

void CItemPline::InitCopy(const CGePolyline& polyline, int32_t itemTag)
{
    // Reset would wipe the very vertices to be copied, so a copy onto itself changes just the tag
    // and mark.
    if (&polyline == this) {
        tag = itemTag;
        mark = false;
        return;
    }
    Reset(itemTag);
    Assign(polyline);
}

void CItemPline::InitPoints(std::span<const CGePoint> points, bool isClosed, int32_t itemTag)
{
    Reset(itemTag);
    SetPoints(points, isClosed);
}

void CItemPline::InitSegment(const CGePoint& p1, const CGePoint& p2)
{
    Reset(0);
    AddVertex(p1, 0, 0.0, 0.0);
    AddVertex(p2, 0, 0.0, 0.0);
}

void CItemPline::InitBand(const CGePoint& p1, const CGePoint& p2, double width)
{
    Reset(0);
    // Written as a negation so that NaN is refused too; the item is already empty by then.
    if (!(width > 0.0))
        return;
    // For (0,0) to (10,0) and width 2, h is 1 and the corners run (0,-1), (0,1), (10,1), (10,-1).
    const double across = geAngle(p1, p2) + kGeHalfPi;
    const double h = 0.5 * width;
    CGePoint corner;
    gePolarPoint(p1, across, -h, corner);
    AddVertex(corner, 0, 0.0, 0.0);
    gePolarPoint(p1, across, h, corner);
    AddVertex(corner, 0, 0.0, 0.0);
    gePolarPoint(p2, across, h, corner);
    AddVertex(corner, 0, 0.0, 0.0);
    gePolarPoint(p2, across, -h, corner);
    AddVertex(corner, 0, 0.0, 0.0);
    SetClosed(true);
}
