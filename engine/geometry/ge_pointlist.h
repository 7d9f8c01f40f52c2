// Point and line items (CItemPoint, CItemLine) and the functions on whole point and line lists.
#pragma once

#include "engine/base/yqlist.h"
#include "engine/geometry/ge_values.h"

#include <cstdint>

class CItemPoint : public CYqObject, public CGePoint {
public:
    CItemPoint(const CGePoint& point, int32_t itemTag, double itemParameter)
        : CGePoint(point), tag(itemTag), parameter(itemParameter)
    {
    }

    CItemPoint* NextPoint() const { return static_cast<CItemPoint*>(Next()); }

    int32_t tag = 0;
    double parameter = 0.0;
};

class CItemLine : public CYqObject, public CGeLine {
public:
    CItemLine(const CGeLine& segment, int32_t itemTag) : CGeLine(segment), tag(itemTag) {}

    CItemLine* NextLine() const { return static_cast<CItemLine*>(Next()); }

    int32_t tag = 0;
};

// Point lists: CYqList of CItemPoint.
CItemPoint* geAddItemPoint(const CGePoint& point, CYqList& list, int32_t tag);
CItemPoint* geAddItemPointXY(CYqList& list, double x, double y, double parameter);
// Rotates every point about the origin.
void gePointListRotate(CYqList& list, double angle);
// Sorts by parameter and deletes every item whose parameter equals the one before it; true when
// more than two items remain. Lists of two items or fewer are left alone (false).
bool gePointListSortUnique(CYqList& list);
// Normalised extents of the points of CGeVertex or CItemPoint items; the zero rectangle when
// there are none.
void gePointListExtents(const CYqList& list, CGeRect& out);

// Line lists: CYqList of CItemLine.
CItemLine* geAddItemLine(const CGePoint& start, const CGePoint& end, CYqList& list, int32_t tag);
// Appends a copy of every item of the source to the target; returns their number.
int geLineListCopy(const CYqList& source, CYqList& target);
// Rotates both ends of every segment about the origin.
void geLineListRotate(CYqList& list, double angle);
// Union of the segments' extents; the zero rectangle for an empty list.
void geLineListExtents(const CYqList& list, CGeRect& out);
// Appends a line item (tag 0) for every stretch where a segment of the list runs within t of a
// later one: the two bands of half-width t meet, and the stretch spans the first meeting points
// along the earlier segment. A direct successor that continues the segment from its end, turning
// by less than kGeOverlapFoldBack, is not compared. The list is not changed; returns the number
// of stretches appended.
int geLineListOverlaps(const CYqList& list, double t, CYqList& out);
