// Curve fitting: quadratic, cubic and weighted Bezier pieces, uniform cubic B-spline segments,
// the natural cubic spline through a polyline and the quadratic spline of outline curves, written
// into a caller's array or into the fit buffer. The polyline forms are CGePolyline operations.
#pragma once

#include "engine/geometry/ge_values.h"

#include <span>

class CGePolyline;

// Writes S and the n - 1 inner points of the quadratic Bezier piece (never E) at index and
// advances it by n (by 1 when n < 2). False, nothing written, when index + n reaches the
// array's size.
[[nodiscard]] bool geQuadBezierPoints(const CGePoint& s, const CGePoint& c, const CGePoint& e, int n,
                                      std::span<CGePoint> out, int& index);

// The fit buffer forms write the n - 1 inner points at count and advance it. False, nothing
// written and the buffer's cut flag set, when count + n passes the buffer's capacity.
[[nodiscard]] bool geQuadBezierToFitBuffer(const CGePoint& s, const CGePoint& c, const CGePoint& e, int n,
                                           int& count);
[[nodiscard]] bool geCubicBezierToFitBuffer(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2,
                                            const CGePoint& p3, int n, int& count);

// The n points B(i / n), i = 0 to n - 1, of the uniform cubic B-spline segment over four
// control points, written at index; countOut = index + n. False, nothing written, when they do
// not fit in the array.
[[nodiscard]] bool geBSplineSegmentPoints(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2,
                                          const CGePoint& p3, int n, std::span<CGePoint> out, int index,
                                          int& countOut);

// The natural cubic spline through the source's vertices over their chord lengths: the first
// vertex, then per span steps - 1 points and the span's end vertex; only the vertices for
// steps <= 1. The target is cleared and filled under the merge rule (it may be the source).
// False, target empty, for a source of fewer than two vertices.
bool geNaturalSplinePline(CGePolyline& target, const CGePolyline& source, int steps);
// The same points into the fit buffer at count. False, nothing written, for fewer than two
// vertices or when they would pass the capacity (then the cut flag is set).
[[nodiscard]] bool geNaturalSplineToFitBuffer(const CGePolyline& source, int steps, int& count);

// The number of points geQuadSplinePoints writes for m control points and n steps.
int geQuadSplinePointCount(int m, int n);
// Flattens an outline's quadratic B-spline (on-curve joints at the midpoints of the control
// points) with n steps a piece into the array at position, which then lies after the last point
// written. The whole curve or nothing: false when it does not fit.
[[nodiscard]] bool geQuadSplinePoints(std::span<const CGePoint> controls, int n, std::span<CGePoint> out,
                                      int& position);
