// The natural cubic spline through a polyline's vertices and the quadratic spline of outline
// curves.
#include "engine/geometry/ge_fit.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_state.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The natural cubic spline over chord lengths through the points: the second derivatives at
// every point for x and y, 0 at both ends.
class CNaturalSpline {
public:
    explicit CNaturalSpline(std::vector<CGePoint> points);

    // The number of points Emit gives with the steps.
    int64_t PointCount(int steps) const;
    template <typename Sink> void Emit(int steps, Sink&& sink) const;

private:
    CGePoint At(size_t span, double w) const;

    // q holds the vertices and h[i] the chord from q[i] to q[i + 1]; the last h is unused and
    // stays 0. mx and my hold the second derivatives at the vertices.
    std::vector<CGePoint> q;
    std::vector<double> h;
    std::vector<double> mx;
    std::vector<double> my;
};

CNaturalSpline::CNaturalSpline(std::vector<CGePoint> points) : q(std::move(points))
{
    const size_t v = q.size();
    h.assign(v, 0.0);
    mx.assign(v + 1, 0.0);
    my.assign(v + 1, 0.0);
    for (size_t i = 0; i + 1 < v; ++i) {
        const double length = std::hypot(q[i + 1].x - q[i].x, q[i + 1].y - q[i].y);
        // Coinciding neighbours would give a zero chord, and h is a divisor both in the system
        // below and in At.
        h[i] = length == 0.0 ? kGeSplineMinChord : length;
    }
    // Two points have no inner unknowns; with all second derivatives left at 0 the span comes out
    // as a straight line.
    if (v < 3)
        return;
    // One forward sweep of the tridiagonal system over the inner points, then back substitution;
    // both axes share the matrix.
    std::vector<double> diag(v, 0.0);
    std::vector<double> rx(v, 0.0);
    std::vector<double> ry(v, 0.0);
    for (size_t i = 1; i + 1 < v; ++i) {
        // For (0,0), (3,4), (6,0) both chords are 5, so diag[1] is 20, rx[1] is 0 and ry[1] is 6 *
        // (-0.8 - 0.8) = -9.6, which makes my[1] -0.48.
        diag[i] = 2.0 * (h[i - 1] + h[i]);
        rx[i] = 6.0 * ((q[i + 1].x - q[i].x) / h[i] - (q[i].x - q[i - 1].x) / h[i - 1]);
        ry[i] = 6.0 * ((q[i + 1].y - q[i].y) / h[i] - (q[i].y - q[i - 1].y) / h[i - 1]);
    }
    // The sweep starts at 2 because row 1 has no unknown before it: the second derivative at q[0]
    // is fixed at 0.
    for (size_t i = 2; i + 1 < v; ++i) {
        const double f = h[i - 1] / diag[i - 1];
        diag[i] -= f * h[i - 1];
        rx[i] -= f * rx[i - 1];
        ry[i] -= f * ry[i - 1];
    }
    // Goes from the last inner point down, since each value needs the one after it; the first step
    // reads the 0 at the end point. Stopping at 1 also keeps the unsigned index from wrapping.
    for (size_t i = v - 2; i >= 1; --i) {
        mx[i] = (rx[i] - h[i] * mx[i + 1]) / diag[i];
        my[i] = (ry[i] - h[i] * my[i + 1]) / diag[i];
    }
}

int64_t CNaturalSpline::PointCount(int steps) const
{
    const auto v = static_cast<int64_t>(q.size());
    if (steps <= 1)
        return v;
    // Must agree with what Emit sends, because the fit buffer is checked against this number
    // beforehand. Four vertices at 5 steps give 3 * 5 + 1 = 16.
    return (v - 1) * steps + 1;
}

// The point of the span from q[span] to q[span + 1] at w in (-h, 0], measured back from its end.
CGePoint CNaturalSpline::At(size_t span, double w) const
{
    const double hi = h[span];
    const auto axis = [hi, w](double q0, double q1, double m0, double m1) {
        // d is the slope at the span's end q1. With it the cubic gives q1 at w = 0 and exactly q0
        // at w = -h in exact arithmetic, with second derivatives m1 and m0 there.
        const double d = hi * m1 / 2.0 - (m1 - m0) * hi / 6.0 + (q1 - q0) / hi;
        return q1 + w * d + w * w * m1 / 2.0 + w * w * w * (m1 - m0) / (6.0 * hi);
    };
    return {axis(q[span].x, q[span + 1].x, mx[span], mx[span + 1]),
            axis(q[span].y, q[span + 1].y, my[span], my[span + 1])};
}

template <typename Sink> void CNaturalSpline::Emit(int steps, Sink&& sink) const
{
    // Needs at least one point; both callers refuse fewer than two. Vertices are sent as stored
    // rather than computed, so the curve passes through them without rounding, and only the steps
    // between them go through At.
    sink(q[0]);
    for (size_t i = 0; i + 1 < q.size(); ++i) {
        for (int k = 1; k < steps; ++k)
            sink(At(i, -h[i] + k * h[i] / steps));
        sink(q[i + 1]);
    }
}

std::vector<CGePoint> VertexPoints(const CGePolyline& pline)
{
    std::vector<CGePoint> points;
    points.reserve(static_cast<size_t>(pline.Count()));
    for (const CGeVertex* v = pline.FirstVertex(); v; v = v->NextVertex())
        points.push_back(v->point);
    return points;
}

} // namespace

bool geNaturalSplinePline(CGePolyline& target, const CGePolyline& source, int steps)
{
    // The vertices are copied before the target is cleared, so source and target may be the same
    // polyline. With fewer than two vertices the target is left empty.
    std::vector<CGePoint> points = VertexPoints(source);
    target.Clear();
    if (points.size() < 2)
        return false;
    const CNaturalSpline spline(std::move(points));
    spline.Emit(steps, [&target](const CGePoint& p) { target.AddVertex(p, 0, 0.0, 0.0); });
    return true;
}

bool geNaturalSplineToFitBuffer(const CGePolyline& source, int steps, int& count)
{
    std::vector<CGePoint> points = VertexPoints(source);
    if (points.size() < 2)
        return false;
    const CNaturalSpline spline(std::move(points));
    // The whole curve is checked before the first write, so on refusal count and the stored points
    // stay as they were. New points go in from count onward.
    if (count < 0 || count + spline.PointCount(steps) > kGeFitBufferPoints) {
        geState().geFitBuffer.cut = true;
        return false;
    }
    std::array<CGePoint, kGeFitBufferPoints>& buffer = geState().geFitBuffer.points;
    spline.Emit(steps, [&](const CGePoint& p) { buffer[static_cast<size_t>(count++)] = p; });
    return true;
}

int geQuadSplinePointCount(int m, int n)
{
    if (m < 2)
        return 0;
    if (m == 2 || n < 2)
        return m;
    // There are m - 2 pieces of n points and one final point: 5 controls with n = 4 give 13. The
    // product is formed in 64 bits and capped at INT32_MAX, a value that geQuadSplinePoints treats
    // as a refusal.
    const int64_t points = int64_t{m - 2} * n + 1;
    return points > INT32_MAX ? INT32_MAX : static_cast<int>(points);
}

bool geQuadSplinePoints(std::span<const CGePoint> controls, int n, std::span<CGePoint> out, int& position)
{
    if (controls.size() > static_cast<size_t>(INT32_MAX))
        return false;
    const int m = static_cast<int>(controls.size());
    const int total = geQuadSplinePointCount(m, n);
    if (position < 0 || int64_t{position} + total > static_cast<int64_t>(out.size()) || total == INT32_MAX)
        return false;
    auto at = static_cast<size_t>(position);
    if (m == 2 || n < 2) {
        for (const CGePoint& p : controls)
            out[at++] = p;
    } else if (m > 2) {
        // Every piece but the last fits ahead of the final point, so none is refused.
        int index = position;
        // Pieces join at the midpoints between inner controls, while the first and last reach the
        // end controls. With 4 controls, piece 1 runs from control 0 to the midpoint of 1 and 2,
        // and piece 2 from there to control 3; controls 1 and 2 are the middle controls.
        for (int j = 1; j <= m - 2; ++j) {
            const auto u = static_cast<size_t>(j);
            const CGePoint s = j == 1 ? controls[0] : geMidpoint(controls[u - 1], controls[u]);
            const CGePoint e = j == m - 2 ? controls[u + 1] : geMidpoint(controls[u], controls[u + 1]);
            if (!geQuadBezierPoints(s, controls[u], e, n, out, index))
                return false;
        }
        at = static_cast<size_t>(index);
        out[at++] = controls.back();
    }
    // The caller's position moves only on success; a failure inside the loop may already have
    // written to out.
    position = static_cast<int>(at);
    return true;
}
