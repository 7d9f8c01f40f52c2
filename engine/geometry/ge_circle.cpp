// The circle value CGeCircle: constructions, tests against points and rectangles, tangents,
// tabulation and transforms.
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_arctable.h"
#include "engine/geometry/ge_clip.h"
#include "engine/geometry/ge_intersect.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_state.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"
#include "engine/geometry/ge_values.h"

#include <algorithm>
#include <array>
#include <cmath>

// Builds circles from points, tests and transforms them, and turns them into points for callers
// and polylines. Constructions and transforms check their input before they touch centre or
// radius, so a refused call leaves the circle as it was. Points come from the arc table where the
// count allows it and from direct sine and cosine calls otherwise; ToPolyline relies on GetPoints
// for both. Angles are in radians, and a clockwise flag reverses the order of the points while the
// start stays put.
bool CGeCircle::Set3P(const CGePoint& p1, const CGePoint& p2, const CGePoint& p3)
{
    if (geCoincide(p3, p1) || geCoincide(p2, p3) || geCoincide(p2, p1))
        return false;
    CGeLine a{p3, p1};
    CGeLine b{p1, p2};
    a.Turn90Ccw();
    b.Turn90Ccw();
    CGePoint c;
    // The centre is equally far from all three points, so it lies where the two turned chords
    // meet. They are intersected as infinite lines because the centre may lie beyond their ends,
    // as it does for an obtuse triangle.
    if (!geIntersectLines(a, b, kGeLineAInfinite | kGeLineBInfinite, c))
        return false;
    centre = c;
    radius = geDistance(p3, c);
    return true;
}

bool CGeCircle::Set2P(const CGePoint& p1, const CGePoint& p2)
{
    if (geCoincide(p1, p2))
        return false;
    centre = {(p1.x + p2.x) / 2.0, (p1.y + p2.y) / 2.0};
    radius = geDistance(centre, p1);
    return true;
}

bool CGeCircle::ContainsPoint(const CGePoint& p) const
{
    // A point exactly on the rim does not count as inside.
    return geDistance(p, centre) < radius;
}

bool CGeCircle::CrossesRect(const CGeRect& rect, bool pick) const
{
    if (pick) {
        const CGePoint m{(rect.left + rect.right) / 2.0, (rect.bottom + rect.top) / 2.0};
        // For a pick the box becomes a disc about its middle, sized by the box height alone, and
        // the rim must pass through it. With d = 10 and w = 1, radii between 9 and 11 hit, so a
        // pick deep inside the circle misses.
        const double w = kGePickBoxReach * (rect.top - rect.bottom);
        const double d = geDistance(m, centre);
        return d - w < radius && radius < d + w;
    }
    const std::array<CGePoint, 4> corners{
        {{rect.left, rect.bottom}, {rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom}}};
    const auto outside = std::count_if(corners.begin(), corners.end(),
                                       [&](const CGePoint& p) { return geDistance(p, centre) >= radius; });
    // Corners on both sides of the rim prove a crossing. Four on the same side prove nothing,
    // since the rim can bulge through an edge between two corners, so the chords are tested next.
    if (outside > 0 && outside < 4)
        return true;
    std::array<CGePoint, kGeArcTableSteps / 2 + 1> points;
    // Exponent 1 takes every second table entry: 256 points and the closing one, which is exactly
    // the size of the array.
    const int count = geArcTable(centre, radius, 0.0, 0.0, 0.0, true, 0.0, 1, points);
    for (int i = 1; i < count; ++i)
        if (geSegmentCrossesRect({points[static_cast<size_t>(i - 1)], points[static_cast<size_t>(i)]}, rect))
            return true;
    return false;
}

int CGeCircle::Divide(bool clockwise, double start, int n, std::span<CGePoint> out) const
{
    if (n < 2 || n > kGeDivideMaxParts || out.size() < static_cast<size_t>(n))
        return 0;
    const double step = (clockwise ? -kGeTwoPi : kGeTwoPi) / n;
    for (int k = 0; k < n; ++k)
        gePolarPoint(centre, start + k * step, radius, out[static_cast<size_t>(k)]);
    return n;
}

void CGeCircle::Scale(const CGePoint& base, double fx, double fy)
{
    if (fx == 0.0 || fy == 0.0)
        return;
    centre = {base.x + fx * (centre.x - base.x), base.y + fy * (centre.y - base.y)};
    // A circle cannot become an ellipse here, so uneven factors use the smaller magnitude: 2 and
    // -3 double the radius, while the centre still moves by both and is mirrored in y.
    radius *= std::min(std::abs(fx), std::abs(fy));
}

bool CGeCircle::Transform(const CGeXform* link)
{
    // The whole chain is checked before anything moves. The scales are compared with their signs,
    // so a mirroring pair such as -1 and 1 is refused too.
    for (const CGeXform* l = link; l; l = l->next)
        if (l->xScale != l->yScale)
            return false;
    // The rim point must be taken before the centre is transformed; its distance from the new
    // centre then gives the new radius.
    CGePoint rim{centre.x + radius, centre.y};
    geXformPoint(centre, link);
    geXformPoint(rim, link);
    radius = geDistance(centre, rim);
    return true;
}

bool CGeCircle::TangentPoints(const CGePoint& p, CGePoint& first, CGePoint& second) const
{
    const double d = geDistance(p, centre);
    if (d <= radius)
        return false;
    const double t = std::sqrt(d * d - radius * radius);
    // Alpha is the angle at p between the line to the centre and a tangent. Radius 3 and distance
    // 5 give t = 4 and an alpha of about 36.9 degrees.
    const double alpha = std::atan(radius / t);
    const double theta = geAngle(p, centre);
    first = {p.x + t * std::cos(theta + alpha), p.y + t * std::sin(theta + alpha)};
    second = {p.x + t * std::cos(theta - alpha), p.y + t * std::sin(theta - alpha)};
    return true;
}

bool CGeCircle::CommonTangents(const CGeCircle& other, std::span<CGePoint, 8> out, int& count) const
{
    count = 0;
    const double r1 = radius;
    const double r2 = other.radius;
    const double d = geDistance(centre, other.centre);
    // Circles without a positive radius have no tangents; the cosines below would leave [-1, 1].
    if (!(r1 > 0.0 && r2 > 0.0) || !(std::max(r1, r2) < std::min(r1, r2) + d))
        return false;
    // Works in a frame with the other centre at the origin and this one at (d, 0). Both radii to
    // an outer tangent share the direction phi, with cos phi = (r2 - r1) / d. Points are stored in
    // pairs, the other circle's first.
    double phi = kGeHalfPi;
    if (r1 > r2)
        phi = kGePi - std::acos((r1 - r2) / d);
    else if (r1 < r2)
        phi = std::acos((r2 - r1) / d);
    out[0] = {r2 * std::cos(phi), r2 * std::sin(phi)};
    out[1] = {d + r1 * std::cos(phi), r1 * std::sin(phi)};
    out[2] = {r2 * std::cos(phi), -r2 * std::sin(phi)};
    out[3] = {d + r1 * std::cos(phi), -r1 * std::sin(phi)};
    count = 4;
    // Inner tangents need a real gap, so circles that just touch get four points. For r1 = 1, r2 =
    // 3, d = 5, cos psi is 0.8 and the first inner pair is (2.4, 1.8) and (4.2, -0.6).
    if (d > r1 + r2) {
        const double psi = std::acos((r1 + r2) / d);
        out[4] = {r2 * std::cos(psi), r2 * std::sin(psi)};
        out[5] = {d - r1 * std::cos(psi), -r1 * std::sin(psi)};
        out[6] = {r2 * std::cos(psi), -r2 * std::sin(psi)};
        out[7] = {d - r1 * std::cos(psi), r1 * std::sin(psi)};
        count = 8;
    }
    const CGePoint origin;
    const double direction = geAngle(other.centre, centre);
    for (int i = 0; i < count; ++i) {
        CGePoint& p = out[static_cast<size_t>(i)];
        geRotatePoint(p, origin, direction);
        p = p + other.centre;
    }
    return true;
}

int CGeCircle::GetPoints(double start, int n, std::span<CGePoint> out, bool clockwise) const
{
    for (int e = 0; e <= kGeArcTableMaxExponent; ++e) {
        // Table counts from 512 down to 8 also return the closing point, so n = 64 needs room for
        // 65 and returns 65. Other counts return no repeated point.
        if (n == kGeArcTableSteps >> e) {
            if (out.size() < static_cast<size_t>(n) + 1)
                return 0;
            return geArcTable(centre, radius, 0.0, 0.0, 0.0, clockwise, start, e, out);
        }
    }
    const int count = std::max(n, kGeCircleMinPoints);
    if (out.size() < static_cast<size_t>(count))
        return 0;
    const double step = (clockwise ? -kGeTwoPi : kGeTwoPi) / count;
    for (int k = 0; k < count; ++k) {
        const double a = start + k * step;
        out[static_cast<size_t>(k)] = {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
    }
    return count;
}

int CGeCircle::ToPolyline(int n, CGePolyline& pline, bool clockwise, double start) const
{
    const int count = std::clamp(n, kGeCircleMinPoints, kGeArcMaxResolution);
    std::array<CGePoint, kGeArcBufferPoints> points;
    GetPoints(start, count, points, clockwise);
    // Taking only count points drops the closing point that table counts add. The result of
    // GetPoints is not used, so the array must hold the largest count plus one.
    pline.SetPoints(std::span<const CGePoint>(points).first(static_cast<size_t>(count)), true);
    return count;
}

void CGeCircle::GetExtents(CGeRect& rect) const
{
    // The absolute value keeps left below right and bottom below top for a negative radius.
    const double r = std::abs(radius);
    rect = {centre.x - r, centre.y - r, centre.x + r, centre.y + r};
}
