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
