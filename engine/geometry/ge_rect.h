// Small helpers on points and rectangles: building, testing, intersecting, scaling and turning
// rectangles.
#pragma once

#include "engine/geometry/ge_values.h"

#include <span>

void yqPointZero(CGePoint& point);
CGeRect yqRectFromCorners(const CGePoint& a, const CGePoint& b);
bool yqRectIsZero(const CGeRect& rect);
bool yqRectIsSet(const CGeRect& rect);
// Strictly inside: a point on the border is outside.
bool yqPointInRect(const CGePoint& point, const CGeRect& rect);

CGeRect geRectFromCentre(const CGePoint& centre, double width, double height);
CGeRect geRectAroundPoint(const CGePoint& point, double halfSize);
double geRectDiagonal(const CGeRect& rect);
// Enlarges b so that it also covers a.
void geRectUnion(const CGeRect& a, CGeRect& b);
// Widens the rectangle to take in the point, each side on its own.
void geRectExtend(const CGePoint& point, CGeRect& rect);
// Left-bottom, left-middle, left-top, middle-top, right-top, right-middle, right-bottom,
// middle-bottom.
void geRectHandlePoints(const CGeRect& rect, std::span<CGePoint, 8> points);
void geNormRect(const CGeRect& in, CGeRect& out);
// False when the rectangles are disjoint (touching overlaps); else true with the common part.
bool geRectIntersect(const CGeRect& a, const CGeRect& b, CGeRect& out);
// True when every value of the inner rectangle lies strictly inside the outer one.
bool geRectInsideRect(const CGeRect& outer, const CGeRect& inner);
// Extents of the rectangle's four corners mapped through the chain.
void geRectTransformExtents(const CGeRect& rect, const CGeXform* link, CGeRect& out);
// Scales both axes about the centre for factor > 0; other factors leave the rectangle alone.
void geRectScale(CGeRect& rect, double factor);
// The extents of the corners turned about the centre.
void geRectRotate(CGeRect& rect, double angle);
