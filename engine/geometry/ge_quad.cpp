// Quad mapping: setting a quad, the point test and the bilinear mapping both ways.
#include "engine/geometry/ge_quad.h"

#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_distance.h"
#include "engine/geometry/ge_intersect.h"
#include "engine/geometry/ge_state.h"
#include "engine/geometry/ge_transform.h"

#include <cmath>

namespace {

// Carries points between a convex quadrilateral and its (u, v) coordinates. Set is the gate: it
// stores the corners counter-clockwise together with the edge lengths, angles and parallel flags,
// and the other methods rely on these agreeing, so changing a corner without Set leaves the rest
// stale. UVtoXY crosses two lines built from the stored edges. XYtoUV uses the flags to choose
// between distance ratios, a ratio plus a line crossing, and a quadratic. Both write their outputs
// only once the whole result is known.
double Cross(const CGePoint& a, const CGePoint& b)
{
    return a.x * b.y - a.y * b.x;
}

bool ParallelApart(const CGePoint& a0, const CGePoint& a1, const CGePoint& b0, const CGePoint& b1)
{
    double t = 0.0;
    return geLineParam({a0, a1}, {b0, b1}, t) == kGeLinesParallel;
}

// The meeting point of the infinite lines a0-a1 and b0-b1; false when they are parallel.
bool MeetLines(const CGePoint& a0, const CGePoint& a1, const CGePoint& b0, const CGePoint& b1, CGePoint& out)
{
    const CGePoint da = a1 - a0;
    const CGePoint db = b1 - b0;
    const double den = Cross(da, db);
    // The cross product of the directions is zero for parallel lines and for a line whose two
    // points coincide; overflow or NaN input is turned away here too.
    if (den == 0.0 || !std::isfinite(den))
        return false;
    // Fraction of the way from a0 to a1. For (0,0)-(2,0) and (1,-1)-(1,1), den is 4 and the
    // numerator 2, so s is 0.5 and the lines meet at (1,0).
    const double s = Cross(b0 - a0, db) / den;
    out = a0 + CGePoint{s * da.x, s * da.y};
    return std::isfinite(out.x) && std::isfinite(out.y);
}

// The root of Q u^2 + B u + C = 0 that the mapping takes, (-B - sqrt(B^2 - 4QC)) / 2Q, in the
// form that stays exact when Q is small; false when there is no real root.
bool MappingRoot(double q, double b, double c, double& u)
{
    const double discriminant = b * b - 4.0 * q * c;
    if (!(discriminant >= 0.0))
        return false;
    const double root = std::sqrt(discriminant);
    // The sign of B picks the form in which the two terms add up instead of cancelling.
    if (b >= 0.0) {
        u = (-b - root) / (2.0 * q);
    } else {
        // (-B - r) / 2Q = 2C / (-B + r): the same root without the cancellation.
        u = 2.0 * c / (root - b);
    }
    return std::isfinite(u);
}

} // namespace

CGeQuad::CGeQuad()
{
    Set({0.0, 0.0}, {kGeQuadDefaultSide, 0.0}, {kGeQuadDefaultSide, kGeQuadDefaultSide}, {0.0, kGeQuadDefaultSide});
}

CGeQuad::~CGeQuad()
{
    handleValue = 0;
}

bool CGeQuad::Set(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, const CGePoint& p3)
{
    std::array<CGePoint, 4> p{p0, p1, p2, p3};
    // One turn per corner, P0 to P3, each positive when the outline turns left there. The default
    // square gives 10000 for P0. Three corners in a line give 0 and a NaN fails both comparisons,
    // so neither direction holds and the quad is refused.
    const double turns[4] = {Cross(p3 - p1, p0 - p1), Cross(p0 - p2, p1 - p2), Cross(p1 - p3, p2 - p3),
                             Cross(p2 - p0, p3 - p0)};
    bool positive = true;
    bool negative = true;
    for (const double t : turns) {
        positive = positive && t > 0.0;
        negative = negative && t < 0.0;
    }
    if (!positive && !negative)
        return false;
    if (negative)
        std::swap(p[1], p[3]);
    const std::array<std::pair<int, int>, 4> ends{{{0, 3}, {1, 2}, {0, 1}, {3, 2}}};
    std::array<CGeQuadEdge, 4> edges{};
    for (size_t k = 0; k < 4; ++k) {
        const CGePoint& from = p[size_t(ends[k].first)];
        const CGePoint& to = p[size_t(ends[k].second)];
        edges[k].length = std::hypot(to.x - from.x, to.y - from.y);
        // Written as a negation so that a NaN length is refused as well.
        if (!(edges[k].length > geState().gePointTol))
            return false;
        edges[k].angle = geAngle(from, to);
    }
    // Members change only from here on, after the last check that can fail, so a refused quad
    // keeps its previous shape.
    corner = p;
    edge = edges;
    bottomTopParallel = ParallelApart(p[0], p[1], p[3], p[2]);
    leftRightParallel = ParallelApart(p[0], p[3], p[1], p[2]);
    return true;
}

bool CGeQuad::Contains(double x, double y) const
{
    const CGePoint p{x, y};
    // Seen from the point, each edge of a counter-clockwise outline turns left or is in line with
    // it. Stored clockwise corners would fail this for inside points, which is why Set reorders
    // them.
    for (size_t k = 0; k < 4; ++k)
        if (!(Cross(corner[k] - p, corner[(k + 1) % 4] - p) >= 0.0))
            return false;
    return true;
}

bool CGeQuad::UVtoXY(double u, double v, double& x, double& y) const
{
    CGePoint a, b, c, d;
    // a and b lie at fraction v of the left and right edges, c and d at fraction u of the bottom
    // and top ones. The line of constant v runs through a and b, that of constant u through c and
    // d, and the bilinear point is where they cross.
    gePolarPoint(corner[0], edge[kGeQuadLeft].angle, v * edge[kGeQuadLeft].length, a);
    gePolarPoint(corner[1], edge[kGeQuadRight].angle, v * edge[kGeQuadRight].length, b);
    gePolarPoint(corner[0], edge[kGeQuadBottom].angle, u * edge[kGeQuadBottom].length, c);
    gePolarPoint(corner[3], edge[kGeQuadTop].angle, u * edge[kGeQuadTop].length, d);
    CGePoint meet;
    if (!MeetLines(a, b, c, d, meet))
        return false;
    x = meet.x;
    y = meet.y;
    return true;
}

bool CGeQuad::XYtoUV(double x, double y, double& u, double& v) const
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    const CGePoint p{x, y};
    const CGeLine left{corner[0], corner[3]};
    const CGeLine right{corner[1], corner[2]};
    const CGeLine bottom{corner[0], corner[1]};
    const CGeLine top{corner[3], corner[2]};
    // Gives 0 on line a and 1 on line b. Both lines must run the same way, so that a point between
    // them has distances of opposite sign: -30 and 70 give -30 / -100 = 0.3.
    const auto ratio = [&p](const CGeLine& a, const CGeLine& b) {
        const double da = geSignedDistToLine(a, p);
        return da / (da - geSignedDistToLine(b, p));
    };
    double uu = 0.0;
    double vv = 0.0;
    if (bottomTopParallel && leftRightParallel) {
        uu = ratio(left, right);
        vv = ratio(bottom, top);
    } else if (bottomTopParallel || leftRightParallel) {
        // The coordinate across the parallel pair is a plain distance ratio; the other is found
        // along the line through the point parallel to that pair.
        const CGeLine& along = bottomTopParallel ? bottom : left;
        const CGeLine& first = bottomTopParallel ? left : bottom;
        const CGeLine& second = bottomTopParallel ? right : top;
        const CGeLine through{p, p + (along.end - along.start)};
        CGePoint m0, m1;
        if (!MeetLines(through.start, through.end, first.start, first.end, m0) ||
            !MeetLines(through.start, through.end, second.start, second.end, m1))
            return false;
        const double found = std::hypot(p.x - m0.x, p.y - m0.y) / std::hypot(m1.x - m0.x, m1.y - m0.y);
        uu = bottomTopParallel ? found : ratio(left, right);
        vv = bottomTopParallel ? ratio(bottom, top) : found;
    } else {
        // Only this copy is nudged, and v is later computed from the same copy, so u and v belong
        // to one shape and the stored corners stay as they were.
        std::array<CGePoint, 4> c = corner;
        double q = 0.0;
        for (int nudges = 0;; ++nudges) {
            q = (c[2].x - c[3].x) * (c[1].y - c[0].y) - (c[2].y - c[3].y) * (c[1].x - c[0].x);
            if (q != 0.0)
                break;
            const CGePoint moved{c[2].x + kGeQuadNudge, c[2].y + kGeQuadNudge};
            if (nudges == kGeQuadMaxNudges || (moved.x == c[2].x && moved.y == c[2].y))
                return false;
            c[2] = moved;
        }
        // Eliminating v from the bilinear equations leaves q u^2 + b u + cc = 0. For corners
        // (0,0), (1,0), (2,2), (0,1) and the point (0.75, 0.75), q is -1, b is -1 and cc is 0.75;
        // the root of the discriminant is 2, so u = 1.5 / 3 = 0.5.
        const double b = (c[3].x - x) * (c[1].y - c[0].y) + (c[2].x - c[3].x) * (c[0].y - y) -
                         (c[2].y - c[3].y) * (c[0].x - x) - (c[1].x - c[0].x) * (c[3].y - y);
        const double cc = (c[0].y - y) * (c[3].x - x) - (c[0].x - x) * (c[3].y - y);
        if (!MappingRoot(q, b, cc, uu))
            return false;
        // v along the line of constant u, over whichever axis that line spans more of.
        const CGePoint low = c[0] + CGePoint{uu * (c[1].x - c[0].x), uu * (c[1].y - c[0].y)};
        const CGePoint high = c[3] + CGePoint{uu * (c[2].x - c[3].x), uu * (c[2].y - c[3].y)};
        const CGePoint span = high - low;
        // Dividing by the larger component keeps the quotient accurate on steep and flat lines
        // alike. If both are zero the line has shrunk to a point, and the NAN makes the check
        // below refuse it.
        if (std::abs(span.x) >= std::abs(span.y))
            vv = span.x != 0.0 ? (x - low.x) / span.x : NAN;
        else
            vv = (y - low.y) / span.y;
    }
    if (!std::isfinite(uu) || !std::isfinite(vv))
        return false;
    u = uu;
    v = vv;
    return true;
}
