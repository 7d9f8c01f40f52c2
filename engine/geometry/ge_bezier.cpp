// Bezier pieces and uniform cubic B-spline segments: into a caller's array, into the fit buffer
// and onto a polyline.
#include "engine/geometry/ge_fit.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_state.h"

#include <cstdint>

namespace {

// Evaluates curves at the evenly spaced parameters i / n and hands the points to one of three
// targets: a caller's span, the shared fit buffer or the vertices of a polyline. No function here
// writes the point at t = 1, so pieces can be chained without doubling their joints, and whoever
// finishes a chain has to add its last point. The fit buffer functions and the Inner methods leave
// out the start as well. The span and buffer functions check for room before writing, so a refusal
// leaves no partial piece behind.
CGePoint QuadAt(const CGePoint& s, const CGePoint& c, const CGePoint& e, double t)
{
    const double u = 1.0 - t;
    return {u * u * s.x + 2.0 * t * u * c.x + t * t * e.x, u * u * s.y + 2.0 * t * u * c.y + t * t * e.y};
}

CGePoint CubicAt(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, const CGePoint& p3, double t)
{
    const double u = 1.0 - t;
    const double b0 = u * u * u;
    const double b1 = 3.0 * u * u * t;
    const double b2 = 3.0 * u * t * t;
    const double b3 = t * t * t;
    return {b0 * p0.x + b1 * p1.x + b2 * p2.x + b3 * p3.x, b0 * p0.y + b1 * p1.y + b2 * p2.y + b3 * p3.y};
}

// Cubic in t, nested so that t is multiplied in step by step. At t = 0 it gives (a + 4b + c) / 6
// and at t = 1 (b + 4c + d) / 6, which is the start of the next segment when the control points
// move on by one. The curve therefore joins up, though it generally misses its control points.
CGePoint BSplineAt(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, const CGePoint& p3, double t)
{
    const auto axis = [t](double a, double b, double c, double d) {
        return (a + 4.0 * b + c) / 6.0 +
               t * ((c - a) / 2.0 + t * ((a - 2.0 * b + c) / 2.0 + t * (3.0 * (b - c) - a + d) / 6.0));
    };
    return {axis(p0.x, p1.x, p2.x, p3.x), axis(p0.y, p1.y, p2.y, p3.y)};
}

// Room in the fit buffer for `points` more at count; a refusal marks the curve as cut.
bool FitBufferHasRoom(int count, int64_t points)
{
    // The sum is formed in 64 bits, so a huge point count cannot wrap round and pass the test.
    if (count < 0 || count + points > kGeFitBufferPoints) {
        geState().geFitBuffer.cut = true;
        return false;
    }
    return true;
}

} // namespace

bool geQuadBezierPoints(const CGePoint& s, const CGePoint& c, const CGePoint& e, int n, std::span<CGePoint> out,
                        int& index)
{
    const int64_t capacity = static_cast<int64_t>(out.size());
    // Below two steps only the start point is written.
    const int64_t written = n < 2 ? 1 : n;
    // The first test keeps a slot free behind the n points: with 10 slots and index 5, n = 4
    // passes and n = 5 is refused. The last test covers n of 0 or less, where the start is still
    // written.
    if (index < 0 || int64_t{index} + n >= capacity || index + written > capacity)
        return false;
    auto at = static_cast<size_t>(index);
    out[at++] = s;
    for (int i = 1; i < n; ++i)
        out[at++] = QuadAt(s, c, e, static_cast<double>(i) / n);
    index += static_cast<int>(written);
    return true;
}

// Appends the n - 1 inner points and advances the caller's count by as many; n = 4 gives t = 0.25,
// 0.5 and 0.75. The room test asks for n slots, one more than is used. A refusal leaves count as
// it was.
bool geQuadBezierToFitBuffer(const CGePoint& s, const CGePoint& c, const CGePoint& e, int n, int& count)
{
    if (!FitBufferHasRoom(count, n))
        return false;
    std::array<CGePoint, kGeFitBufferPoints>& points = geState().geFitBuffer.points;
    for (int i = 1; i < n; ++i)
        points[static_cast<size_t>(count++)] = QuadAt(s, c, e, static_cast<double>(i) / n);
    return true;
}

bool geCubicBezierToFitBuffer(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, const CGePoint& p3, int n,
                              int& count)
{
    if (!FitBufferHasRoom(count, n))
        return false;
    std::array<CGePoint, kGeFitBufferPoints>& points = geState().geFitBuffer.points;
    for (int i = 1; i < n; ++i)
        points[static_cast<size_t>(count++)] = CubicAt(p0, p1, p2, p3, static_cast<double>(i) / n);
    return true;
}

// Unlike the quadratic version this may fill the span to its last slot. An n of 0 or less succeeds
// with countOut equal to index; a refusal leaves countOut alone.
bool geBSplineSegmentPoints(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, const CGePoint& p3, int n,
                            std::span<CGePoint> out, int index, int& countOut)
{
    const int written = n > 0 ? n : 0;
    if (index < 0 || int64_t{index} + written > static_cast<int64_t>(out.size()))
        return false;
    for (int i = 0; i < written; ++i)
        out[static_cast<size_t>(index + i)] = BSplineAt(p0, p1, p2, p3, static_cast<double>(i) / n);
    countOut = index + written;
    return true;
}

void CGePolyline::AddQuadBezier(const CGePoint& s, const CGePoint& c, const CGePoint& e, int n)
{
    const CGeVertex* last = LastVertex();
    // The start is added only if the polyline does not already end there, which avoids a doubled
    // vertex when the caller has just added that point.
    if (!last || !(last->point == s))
        AddVertex(s, 0, 0.0, 0.0);
    AddQuadBezierInner(s, c, e, n);
}

void CGePolyline::AddQuadBezierInner(const CGePoint& s, const CGePoint& c, const CGePoint& e, int n)
{
    for (int i = 1; i < n; ++i)
        AddVertex(QuadAt(s, c, e, static_cast<double>(i) / n), 0, 0.0, 0.0);
}

void CGePolyline::AddCubicBezierInner(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, const CGePoint& p3,
                                      int n)
{
    for (int i = 1; i < n; ++i)
        AddVertex(CubicAt(p0, p1, p2, p3, static_cast<double>(i) / n), 0, 0.0, 0.0);
}

void CGePolyline::AddRationalCubicBezier(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, const CGePoint& p3,
                                         int n, double w0, double w1, double w2, double w3)
{
    // A weight of 0 counts as 1, so four zero weights give the plain cubic curve.
    const auto weight = [](double w) { return w == 0.0 ? 1.0 : w; };
    const double v0 = weight(w0);
    const double v1 = weight(w1);
    const double v2 = weight(w2);
    const double v3 = weight(w3);
    // The start is added without a look at the last vertex, so a caller that chains pieces must
    // not add the joint itself.
    AddVertex(p0, 0, 0.0, 0.0);
    for (int i = 1; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        const double u = 1.0 - t;
        const double b0 = v0 * u * u * u;
        const double b1 = v1 * 3.0 * u * u * t;
        const double b2 = v2 * 3.0 * u * t * t;
        const double b3 = v3 * t * t * t;
        const double sum = b0 + b1 + b2 + b3;
        // Weights of mixed sign can cancel; such a parameter has no point on the curve.
        if (sum == 0.0)
            continue;
        // Dividing by the sum makes only the ratios of the weights matter: four equal weights
        // cancel out.
        AddVertex({(b0 * p0.x + b1 * p1.x + b2 * p2.x + b3 * p3.x) / sum,
                   (b0 * p0.y + b1 * p1.y + b2 * p2.y + b3 * p3.y) / sum},
                  0, 0.0, 0.0);
    }
}

// Returns the number of vertices added, which includes the one at t = 0.
int CGePolyline::AddBSplineSegment(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, const CGePoint& p3,
                                   int n)
{
    if (n <= 0)
        return 0;
    for (int i = 0; i < n; ++i)
        AddVertex(BSplineAt(p0, p1, p2, p3, static_cast<double>(i) / n), 0, 0.0, 0.0);
    return n;
}
