// CGePolyline queries: points, lengths, area, centroid, points along, nearest points and feet,
// the even-odd containment rule and the chord test.
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_ring_edges.h"

#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_clip.h"
#include "engine/geometry/ge_distance.h"
#include "engine/geometry/ge_state.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <cmath>

namespace {

// The even-odd crossing rule, fed one edge at a time.
class CEvenOdd {
public:
    // The tolerance is read from the global state once per query, so every edge of one ring is
    // judged by the same value.
    explicit CEvenOdd(const CGePoint& point) : p(point), tol(geState().gePointTol) {}

    // False when p lies on the edge: the answer is then known.
    bool Edge(const CGePoint& a, const CGePoint& b)
    {
        // The ray runs from p towards growing x, so an edge lying wholly to the left of p cannot
        // be crossed.
        if (p.x > std::max(a.x, b.x))
            return true;
        // Half-open in y, so a horizontal edge never counts and a vertex is crossed once.
        if (!((p.y >= a.y && p.y < b.y) || (p.y > b.y && p.y <= a.y)))
            return true;
        // The y test above has already ruled out a.y == b.y, so the division is defined. For a =
        // (0, 0), b = (4, 2) and p.y = 1 the crossing is at x = 2.
        const double x = a.x == b.x ? a.x : a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (p.x - tol < x && x < p.x + tol)
            return false;
        // Only parity is kept: an odd number of crossings to the right of p means inside.
        if (p.x < x)
            inside = !inside;
        return true;
    }
    // Meaningful only once the whole ring has been fed and no call of Edge returned false.
    int Result() const { return inside ? kGeInside : kGeOutside; }

private:
    CGePoint p;
    double tol;
    bool inside = false;
};

} // namespace

// Stops at the end of the polyline or of the span, whichever comes first, so a short span receives
// only the leading points.
int CGePolyline::GetPoints(std::span<CGePoint> out) const
{
    size_t n = 0;
    for (const CGeVertex* v = FirstVertex(); v && n < out.size(); v = v->NextVertex())
        out[n++] = v->point;
    return static_cast<int>(n);
}

bool CGePolyline::GetLastPoint(CGePoint& out) const
{
    const CGeVertex* first = FirstVertex();
    if (!first)
        return false;
    // A closed polyline ends where it began, but it needs a second vertex for that; an open one
    // gives its only vertex. On false, out is left as it was.
    if (closed) {
        if (count < 2)
            return false;
        out = first->point;
    } else {
        out = LastVertex()->point;
    }
    return true;
}

// Stores running sums from 0 at the first vertex: (0, 0), (3, 0), (3, 4) get 0, 3 and 7. The
// closing segment is not part of them. Moving points does not update these values by itself, so
// call this again before using anything that reads stored distances.
void CGePolyline::CalcLengths()
{
    double sum = 0.0;
    const CGeVertex* previous = nullptr;
    for (CGeVertex* v = FirstVertex(); v; v = v->NextVertex()) {
        if (previous)
            sum += geDistance(previous->point, v->point);
        v->distance = sum;
        previous = v;
    }
}

// Measured from the points, not from the stored distances, so it needs no CalcLengths first. The
// triangle (0, 0), (3, 0), (3, 4) gives 7 when open and 12 when closed.
double CGePolyline::Length() const
{
    const CGeVertex* first = FirstVertex();
    if (!first)
        return 0.0;
    double sum = 0.0;
    for (const CGeVertex* v = first; v->NextVertex(); v = v->NextVertex())
        sum += geDistance(v->point, v->NextVertex()->point);
    if (closed)
        sum += geDistance(LastVertex()->point, first->point);
    return sum;
}

double CGePolyline::Area(bool absolute) const
{
    if (count < 3)
        return 0.0;
    double sum = 0.0;
    // Starting from the last vertex makes the ring wrap at both ends, whatever the closed flag
    // says. The unit square (0, 0), (1, 0), (1, 1), (0, 1), which runs counterclockwise, sums to
    // -2 and so gives -1.
    const CGeVertex* previous = LastVertex();
    for (const CGeVertex* v = FirstVertex(); v; v = v->NextVertex()) {
        const CGeVertex* next = v->NextVertex() ? v->NextVertex() : FirstVertex();
        sum += v->point.x * (previous->point.y - next->point.y);
        previous = v;
    }
    const double area = 0.5 * sum;
    return absolute ? std::abs(area) : area;
}

void CGePolyline::Centroid(CGePoint& out) const
{
    const CGeVertex* first = FirstVertex();
    out = first ? first->point : CGePoint{};
    // With the closing segment there are as many segments as vertices.
    if (count < 3)
        return;
    // Each segment counts as its midpoint weighted by its length. The triangle (0, 0), (3, 0), (3,
    // 4) has lengths 3, 4 and 5, so the sums 24 and 18 over 12 give (2, 1.5).
    double sumLength = 0.0;
    double sumX = 0.0;
    double sumY = 0.0;
    for (const CGeVertex* v = first; v; v = v->NextVertex()) {
        const CGePoint& a = v->point;
        const CGePoint& b = v->NextVertex() ? v->NextVertex()->point : first->point;
        const double length = geDistance(a, b);
        sumLength += length;
        sumX += length * (a.x + b.x) / 2.0;
        sumY += length * (a.y + b.y) / 2.0;
    }
    // When all vertices coincide there is no length to divide by, and out keeps the first point
    // set above.
    if (sumLength > 0.0)
        out = {sumX / sumLength, sumY / sumLength};
}

bool CGePolyline::PointAtDistance(double s, CGePoint& out, double* direction) const
{
    if (direction)
        *direction = 0.0;
    const CGeVertex* first = FirstVertex();
    if (!first) {
        out = {};
        return false;
    }
    for (const CGeVertex* v = first; v->NextVertex(); v = v->NextVertex()) {
        const CGeVertex* next = v->NextVertex();
        // Both ends are inclusive and the first match wins, so at a shared vertex the direction is
        // that of the incoming segment. With stored distances 0, 3 and 7, s = 5 falls in the
        // second segment at t = 0.5.
        if (v->distance <= s && s <= next->distance) {
            const double span = next->distance - v->distance;
            // A segment of zero length yields its start point instead of a division by zero.
            const double t = span > 0.0 ? (s - v->distance) / span : 0.0;
            out = v->point + t * (next->point - v->point);
            if (direction)
                *direction = geAngle(v->point, next->point);
            return true;
        }
    }
    // Outside the stored range the point is clamped to an end and the direction stays 0. The
    // closing segment is not walked, even when the closed flag is set.
    out = s <= 0.0 ? first->point : LastVertex()->point;
    return false;
}

double CGePolyline::NearestPoint(const CGePoint& p, CGePoint* nearest, double* along) const
{
    double best = 0.0;
    double bestAlong = 0.0;
    CGePoint bestPoint = count > 0 ? FirstVertex()->point : p;
    double before = 0.0; // length of the segments before the current one
    // Needed because best starts at 0, which no distance could beat; the first segment is taken
    // unconditionally. On a tie the earlier segment stays.
    bool any = false;
    for (const CGeVertex* v = FirstVertex(); v && v->NextVertex(); v = v->NextVertex()) {
        const CGeLine segment{v->point, v->NextVertex()->point};
        CGePoint n;
        const double d = geDistPointToSegment(segment, p, &n);
        if (!any || d < best) {
            any = true;
            best = d;
            bestPoint = n;
            // Built from the lengths walked so far, so the result does not depend on CalcLengths.
            bestAlong = before + geDistance(segment.start, n);
        }
        before += geDistance(segment.start, segment.end);
    }
    if (nearest)
        *nearest = bestPoint;
    if (along)
        *along = bestAlong;
    return best;
}

bool CGePolyline::PerpendicularFoot(const CGePoint& p, const CGePoint& r, CGePoint& foot, double reach) const
{
    double best = kGeFootSearchStart;
    bool found = false;
    for (const CGeVertex* v = FirstVertex(); v && v->NextVertex(); v = v->NextVertex()) {
        const CGeLine segment{v->point, v->NextVertex()->point};
        CGePoint f;
        double u = 0.0;
        double h = 0.0;
        geProjectPointOnLine(&f, segment, p, &u, &h);
        // u is compared with the segment's length, so the foot may overshoot either end by up to
        // reach: with length 10 and reach 2, u passes from just above -2 up to 12.
        if (h <= kGeFootMinOffset || u + reach <= 0.0 || geDistance(segment.start, segment.end) < u - reach)
            continue;
        // Candidates are ranked by their distance from r, not from p. One at kGeFootSearchStart or
        // farther is not taken, and foot is written only when one is found.
        const double d = geDistance(f, r);
        if (d < best) {
            best = d;
            foot = f;
            found = true;
        }
    }
    return found;
}

double CGePolyline::SignedOffsetOf(const CGePoint& p) const
{
    const CGeVertex* first = FirstVertex();
    double best = kGeOffsetSearchStart;
    bool found = false;
    for (const CGeVertex* v = first; v; v = v->NextVertex()) {
        const CGeVertex* next = v->NextVertex();
        // The closing segment takes part only when closed, and a lone vertex has none.
        if (!next && !(closed && count > 1))
            break;
        const CGePoint& a = v->point;
        const CGePoint& b = next ? next->point : first->point;
        // p in the segment's frame: origin at its start, x along it.
        CGePoint q;
        // Turning p about the start by the negated segment angle lays the segment along x. For a =
        // (0, 0), b = (0, 10) and p = (3, 4), q is (4, -3): x = 4 lies within the span and the
        // offset is 3, to the right.
        geRotatePointTo(p, a, -geAngle(a, b), q);
        const double x = q.x - a.x;
        if (x < 0.0 || x > geDistance(a, b))
            continue;
        const double offset = a.y - q.y; // positive on the right of travel
        if (std::abs(offset) < std::abs(best)) {
            best = offset;
            found = true;
        }
    }
    // Without the flag, the search's starting value would be returned as if it were an offset. A
    // result of 0 can also mean that p lies on a segment.
    return found ? best : 0.0;
}

// The test is a square of half-width t, not a circle, and the first match in order is returned
// even if a later vertex is nearer.
CGeVertex* CGePolyline::FindVertexNear(const CGePoint& p, double t) const
{
    for (CGeVertex* v = FirstVertex(); v; v = v->NextVertex())
        if (std::abs(v->point.x - p.x) <= t && std::abs(v->point.y - p.y) <= t)
            return v;
    return nullptr;
}

int CGePolyline::ContainsPoint(const CGePoint& p) const
{
    const CGeVertex* last = LastVertex();
    if (!last)
        return kGeOutside;
    CEvenOdd rule(p);
    // Beginning with the edge from last to first closes the ring. If the first point is repeated
    // at the end, that edge has no height and is not counted.
    const CGePoint* previous = &last->point;
    for (const CGeVertex* v = FirstVertex(); v; v = v->NextVertex()) {
        if (!rule.Edge(*previous, v->point))
            return kGeOnBorder;
        previous = &v->point;
    }
    return rule.Result();
}

int gePointInPolygon(const CGePoint& p, std::span<const CGePoint> points)
{
    if (points.size() < 3)
        return kGeOutside;
    CEvenOdd rule(p);
    const CGePoint* previous = &points.back();
    for (const CGePoint& q : points) {
        if (!rule.Edge(*previous, q))
            return kGeOnBorder;
        previous = &q;
    }
    return rule.Result();
}

// Tests only the listed edges, where k names the edge ending at points[k] and 0 the closing one.
// The list must hold each edge that the ray from p can cross exactly once, since a missing or
// doubled entry flips the parity. Indices out of range are skipped.
int gePointInPolygon(const CGePoint& p, std::span<const CGePoint> points, std::span<const uint32_t> edges)
{
    if (points.size() < 3)
        return kGeOutside;
    CEvenOdd rule(p);
    for (const uint32_t k : edges) {
        if (k >= points.size())
            continue;
        if (!rule.Edge(points[k == 0 ? points.size() - 1 : k - 1], points[k]))
            return kGeOnBorder;
    }
    return rule.Result();
}

bool CGePolyline::CrossesRect(const CGeRect& rect) const
{
    const CGeVertex* first = FirstVertex();
    if (!first)
        return false;
    for (const CGeVertex* v = first; v->NextVertex(); v = v->NextVertex())
        if (geSegmentCrossesRect({v->point, v->NextVertex()->point}, rect))
            return true;
    // The loop stops at the last vertex, so the closing segment is tested here.
    return closed && geSegmentCrossesRect({LastVertex()->point, first->point}, rect);
}

bool CGePolyline::ChordFits(const CGeVertex* a, const CGeVertex* b, double t) const
{
    if (!a || !b)
        return false;
    const CGeLine chord{a->point, b->point};
    // b must come after a; otherwise the walk runs on to the last vertex. Neighbouring vertices
    // have nothing between them and fit at any t.
    for (const CGeVertex* v = a->NextVertex(); v && v != b; v = v->NextVertex())
        if (std::abs(geSignedDistToLine(chord, v->point)) > t)
            return false;
    return true;
}
