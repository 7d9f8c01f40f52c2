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
