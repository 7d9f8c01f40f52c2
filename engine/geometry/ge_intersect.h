// Position of a point against a directed segment, and the meeting of two segments or lines.
#pragma once

#include "engine/geometry/ge_values.h"

// Position codes of a point against a directed segment.
inline constexpr int kGePosLeft = 0;
inline constexpr int kGePosRight = 1;
inline constexpr int kGePosBehind = 2;
inline constexpr int kGePosBeyond = 3;
inline constexpr int kGePosBetween = 4;
inline constexpr int kGePosAtStart = 5;
inline constexpr int kGePosAtEnd = 6;

// The position code of p against the segment, with the parallel and point tolerances.
int geClassifyPoint(const CGeLine& segment, const CGePoint& p);
// Left (0) or right (1) by the exact cross product; a point on the line gets codes 2 to 6.
int geSideOfSegment(const CGePoint& p, const CGePoint& start, const CGePoint& end);

// Results of geLineParam.
inline constexpr int kGeLinesCollinear = 0;
inline constexpr int kGeLinesParallel = 1;
inline constexpr int kGeLinesMeet = 2;
// With kGeLinesMeet, t is where a's line meets b's line: a.start + t (a.end - a.start).
int geLineParam(const CGeLine& a, const CGeLine& b, double& t);

// Results of geIntersectSegments.
inline constexpr int kGeMeetCollinear = 0;
inline constexpr int kGeMeetParallel = 1;
inline constexpr int kGeMeetInside = 3;
inline constexpr int kGeMeetOutside = 4;
// Meeting of a and b with inclusive parameter ranges on each; out is zeroed for parallel
// segments and left alone for collinear ones.
int geIntersectSegments(const CGeLine& a, const CGeLine& b, double bLow, double bHigh, double aLow, double aHigh,
                        CGePoint& out);

// Mode flags of geIntersectLines: without them both are segments.
inline constexpr int kGeLineBInfinite = 1;
inline constexpr int kGeLineAInfinite = 2;
// True with the meeting point of a and b, each a segment or, by the mode flags, infinite.
bool geIntersectLines(const CGeLine& a, const CGeLine& b, int mode, CGePoint& out);

// Line and circle. Without the flag the line is a segment and only points on it count; with it
// the line is infinite. A line that passes the circle within geInterTol touches it in the foot
// of the centre. Returns 0 to 2 points, ordered from the line's start, into the array or, in
// the form without one, into geInterPoints.
int geIntersectLineCircle(const CGeLine& line, const CGeCircle& circle, int flag, std::span<CGePoint, 2> out);
int geIntersectLineCircle(const CGeLine& line, const CGeCircle& circle, int flag);
// Two circles into geInterPoints: 0 to 2 points; circles that touch within geInterTol give one.
int geIntersectCircles(const CGeCircle& first, const CGeCircle& second);
// Point n of geInterPoints; false when n is not below its count.
bool geInterGetPoint(int n, CGePoint& out);
// True when the last intersection into geInterPoints found more points than the buffer holds;
// the points it holds are the first ones found.
bool geInterCut();

// The pair functions below write geInterPoints and return its count, unless they are given an
// array of their own. Polylines are taken segment by segment, a closed one with its closing
// segment; the "ends" of a polyline are its first and last segment, made infinite lines only for
// an open polyline. Ellipses enter as their polyline of kGeInterEllipseResolution points a turn,
// closed for a full ellipse and for an elliptic arc with its closed flag. A construction line
// enters as its segment of kGeXlineLength each way (a ray only forward).

// Flag bits of the pair functions: the first operand (its ends, or its line made infinite), the
// second operand.
inline constexpr int kGeInterFirst = 1;
inline constexpr int kGeInterSecond = 2;

// Flag 1 makes the line infinite.
int geIntersectXlineLine(const CGeXline& xline, const CGeLine& line, int flag);
int geIntersectXlines(const CGeXline& first, const CGeXline& second);
// Bit 0 makes the line infinite, bit 1 the polyline's ends. A point that coincides with the one
// stored just before is dropped. The array form stops at the array's size.
int geIntersectLinePoly(const CGeLine& line, const CGePolyline& pline, int flags, std::span<CGePoint> out);
int geIntersectLinePoly(const CGeLine& line, const CGePolyline& pline, int flags);
// A non-zero flag makes the line infinite and the arc its full circle; without it only the points
// in the sweep are kept.
int geIntersectLineArc(const CGeLine& line, const CGeArc& arc, int flag, std::span<CGePoint, 2> out);
int geIntersectLineArc(const CGeLine& line, const CGeArc& arc, int flag);
// Bit 0 the line, bit 1 the elliptic arc's ends; at most 2 points, the first found along the
// ellipse.
int geIntersectEllipseLine(const CGeEllipse& ellipse, const CGeLine& line, int flags);
// Bit 1 the polyline's ends (bit 0 does nothing: the construction line is infinite already).
int geIntersectXlinePoly(const CGeXline& xline, const CGePolyline& pline, int flags);
// Bit 1 the arc's full circle.
int geIntersectXlineArc(const CGeXline& xline, const CGeArc& arc, int flags);
// Bit 0 the arc's full circle.
int geIntersectArcXline(const CGeArc& arc, const CGeXline& xline, int flags);
// Bit 1 the elliptic arc's ends.
int geIntersectXlineEllipse(const CGeXline& xline, const CGeEllipse& ellipse, int flags);
// Bit 0 the ends of the first polyline, bit 1 those of the second; every point found is kept.
int geIntersectPolys(const CGePolyline& first, const CGePolyline& second, int flags);
// Bit 0 the polyline's ends.
int geIntersectPolyCircle(const CGePolyline& pline, const CGeCircle& circle, int flags);
// Bit 0 the polyline's ends; bit 1 the arc's full circle, and with it every segment an infinite
// line (one flag extends both operands of geIntersectLineArc).
int geIntersectPolyArc(const CGePolyline& pline, const CGeArc& arc, int flags);
// Bit 0 the polyline's ends.
int geIntersectEllipsePoly(const CGeEllipse& ellipse, const CGePolyline& pline, int flags);
// Bit 1 keeps the points outside the arc's sweep.
int geIntersectCircleArc(const CGeCircle& circle, const CGeArc& arc, int flags);
int geIntersectEllipseCircle(const CGeEllipse& ellipse, const CGeCircle& circle);
// Any flag keeps every point of the two circles; none keeps the points inside both sweeps.
int geIntersectArcs(const CGeArc& first, const CGeArc& second, int flags);
// Bit 0 the elliptic arc's ends.
int geIntersectEllipseArc(const CGeEllipse& ellipse, const CGeArc& arc, int flags);
int geIntersectEllipses(const CGeEllipse& first, const CGeEllipse& second);
