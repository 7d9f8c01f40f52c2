// The figures the drawing commands build from picks and typed values, apart from any window.
#pragma once

#include "engine/geometry/ge_values.h"

// The point at a typed length from the first point towards the cursor: false for a length that
// is not a finite number above 0.
bool cmdPointAtLength(const CGePoint& first, const CGePoint& cursor, double length, CGePoint& out);

// A circle: centre and radius.
struct CmdCircle {
    CGePoint centre;
    double radius = 0.0;
};
// The circle with the segment between two points as its diameter.
CmdCircle cmdCircleBy2Points(const CGePoint& p1, const CGePoint& p2);
// The circle through three points: false when they are collinear (or two of them coincide).
bool cmdCircleBy3Points(const CGePoint& p1, const CGePoint& p2, const CGePoint& p3, CmdCircle& out);
// A pick that lands within twice the pixel size of a point (in x and in y) is no new point.
bool cmdPickNear(const CGePoint& pick, const CGePoint& point, double pixelSize);
