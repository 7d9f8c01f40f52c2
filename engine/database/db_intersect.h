// The intersections of two entities: each entity that takes part hands over its kernel value (or
// its outline) through its class record's intersection entry, and the pair table of the kernel
// meets them.
#pragma once

#include "engine/geometry/ge_intershape.h"
#include "engine/geometry/ge_values.h"

class CGePolyline;
class ZvDbEntity;

// What an entity that can be intersected gives: its line, circle, arc, construction line or
// ellipse, or for a polyline its fitted curve and for a rectangle its closed outline, written
// into the polyline the caller passes and pointed at by the shape. False for an entity whose class
// takes no part (DbEntityClass::interShape) and when it has none.
bool dbInterShape(const ZvDbEntity& entity, CGeInterShape& shape, CGePolyline& outline);

// The intersection entry of a class T with a member
// `bool GetInterShape(CGeInterShape&, CGePolyline&) const`, for its class record:
// `.interShape = dbInterShapeOf<ZvDbLine>`. An entity of another class gives false.
template <class T>
bool dbInterShapeOf(const ZvDbEntity& entity, CGeInterShape& shape, CGePolyline& outline)
{
    const auto* typed = dynamic_cast<const T*>(&entity);
    return typed && typed->GetInterShape(shape, outline);
}

// Flag bits of geEntIntersect.
inline constexpr int kDbExtendFirst = kGeExtendFirst;
inline constexpr int kDbExtendSecond = kGeExtendSecond;

// The number of points in geInterPoints (geInterGetPoint reads them; geInterCut tells whether
// there were more than the buffer holds); 0 for an entity that takes no part, the buffer left as
// it was.
int geEntIntersect(const ZvDbEntity* first, int flags, const ZvDbEntity* second);
// geEntIntersect without flags; of the points strictly inside the rectangle, the one nearest its
// centre. False when none.
bool geEntIntersectNearest(const ZvDbEntity* first, const ZvDbEntity* second, const CGeRect& rect, CGePoint& out);
// A line, polyline, circle, arc or construction line meeting the segment; the first point
// strictly inside the rectangle. False for any other entity and when none.
bool geSegmentEntIntersectInRect(const CGeLine& segment, const ZvDbEntity* ent, const CGeRect& rect, CGePoint& out);
