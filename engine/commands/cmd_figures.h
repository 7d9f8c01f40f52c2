// The figures the drawing commands build from picks and typed values, apart from any window.
#pragma once

#include "engine/geometry/ge_values.h"

#include <string_view>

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

struct ZvDrwSettings;

// A typed angle as a direction: read in the drawing's angular unit from its base angle in its
// direction (false for a text that is no angle, or no finite one).
bool cmdReadDirection(std::u16string_view text, const ZvDrwSettings& settings, double& out);
// A typed angle as a turn (an arc's included angle): the unit and the drawing's direction count,
// the base angle does not.
bool cmdReadTurn(std::u16string_view text, const ZvDrwSettings& settings, double& out);

// The arc from start to end by a typed keyword "R=", "A=", "H=" or "B=" (either case).
enum class CmdArcKeyword { None, Refused, Built };
CmdArcKeyword cmdArcByKeyword(std::u16string_view text, const CGePoint& start, const CGePoint& end,
                              const ZvDrwSettings& settings, CGeArc& out);
// The start tangent of a continued arc: the last direction, reversed with Shift, turned a
// quarter left with Ctrl and a quarter right with both; in [0, 2 pi).
double cmdContinueTangent(double lastDirection, bool shift, bool ctrl);
// The height of the arc's middle above its chord.
double cmdArcHeight(const CGeArc& arc);

// The segment of a polyline drawn from a vertex towards a point while the tangent direction is
// known: an arc leaving along the tangent (its bulge, and the direction of travel at the point),
// or a straight segment when the point lies on the tangent's line.
struct CmdTangentSegment {
    double bulge = 0.0;
    double endTangent = 0.0;
};
CmdTangentSegment cmdTangentSegment(const CGePoint& from, double tangent, const CGePoint& to);
// The point at the distance of p from the vertex, along the tangent (Shift in line mode).
CGePoint cmdOntoTangent(const CGePoint& from, double tangent, const CGePoint& p);

// A rectangle: centre, sides and rotation.
struct CmdRect {
    CGePoint centre;
    double width = 0.0;
    double height = 0.0;
    double angle = 0.0;
};
// Two opposite corners, unrotated.
CmdRect cmdRectByCorners(const CGePoint& a, const CGePoint& b);
// The rectangle on the side a-b whose height is the signed distance d of the other side (on the
// right of a-b for d >= 0).
CmdRect cmdRectOnSide(const CGePoint& a, const CGePoint& b, double d);

// An ellipse from the ends of its first axis and a point giving the second radius (distance from
// the centre); false when either radius is 0.
bool cmdEllipseByAxis(const CGePoint& a, const CGePoint& b, const CGePoint& p, CGeEllipse& out);
// The ellipse in the unrotated box of two corners; false when its width or height is 0.
bool cmdEllipseInBox(const CGePoint& a, const CGePoint& b, CGeEllipse& out);
