// The value an entity hands to the intersections (its line, circle, arc, construction line,
// ellipse, or its polyline or rectangle outline) and the intersection of two such values by the
// pair table of the entity intersections.
#pragma once

#include "engine/geometry/ge_values.h"

// The kinds of intersection value; None takes part in no intersection.
enum class GeShapeKind { None, Line, Polyline, Circle, Arc, Xline, Ellipse, Rect };

// One of the values, by kind. A polyline (the fitted curve of a polyline entity) or a rectangle
// (its closed outline, never extended) is pointed at, not held: the outline belongs to whoever
// fills the shape and outlives its intersections.
struct CGeInterShape {
    GeShapeKind kind = GeShapeKind::None;
    CGeLine line;
    CGeCircle circle;
    CGeArc arc;
    CGeXline xline;
    CGeEllipse ellipse;
    const CGePolyline* outline = nullptr;
};

// Flag bits: extend the first value, extend the second.
inline constexpr int kGeExtendFirst = 1;
inline constexpr int kGeExtendSecond = 2;

// The points where the two values meet, into geInterPoints; their number. A kind of no pair
// (none, or a polyline or rectangle without its outline) gives 0 and leaves the buffer as it was.
int geShapeIntersect(const CGeInterShape& first, int flags, const CGeInterShape& second);
// geShapeIntersect without flags; of the points strictly inside the rectangle, the one nearest
// its centre (the first of equally near ones). False when none.
bool geShapeIntersectNearest(const CGeInterShape& first, const CGeInterShape& second, const CGeRect& rect,
                             CGePoint& out);
// The value (a line, polyline, circle, arc or construction line; any other kind gives false)
// meeting the segment, without flags; the first point strictly inside the rectangle.
bool geSegmentShapeIntersectInRect(const CGeLine& segment, const CGeInterShape& shape, const CGeRect& rect,
                                   CGePoint& out);
