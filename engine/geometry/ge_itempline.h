// CItemPline: a polyline that travels in lists, with the tag its builder gives it and a mark
// byte free for algorithms that walk a list.
#pragma once

#include "engine/base/yqobject.h"
#include "engine/geometry/ge_polyline.h"

#include <cstdint>
#include <span>

class CItemPline : public CYqObject, public CGePolyline {
public:
    // An empty, open polyline.
    explicit CItemPline(int32_t itemTag = 0) : tag(itemTag) {}

    // Each Init replaces what the item held and clears the mark.
    // The vertices (with their values) and closed flag of the polyline.
    void InitCopy(const CGePolyline& polyline, int32_t itemTag);
    // The points under the rules of CGePolyline::SetPoints.
    void InitPoints(std::span<const CGePoint> points, bool isClosed, int32_t itemTag);
    // Tag 0 and the two points; a second point on the first is merged away.
    void InitSegment(const CGePoint& p1, const CGePoint& p2);
    // Tag 0 and the closed outline of the band of the given width along p1 to p2; empty for a
    // width that is not above 0.
    void InitBand(const CGePoint& p1, const CGePoint& p2, double width);

    CItemPline* NextPline() const { return static_cast<CItemPline*>(Next()); }

    int32_t tag = 0;
    bool mark = false;

private:
    void Reset(int32_t itemTag);
};
