// The intersection pair functions of lines, construction lines, polylines, circles, arcs and
// ellipses, built on the meeting of two lines and of a line and a circle.
#include "engine/geometry/ge_intersect.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_state.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// One buffer in the shared state serves every pair function here that takes no array. Each such
// call replaces the points of the one before.
GeInterBuffer& Buffer()
{
    return geState().geInterPoints;
}

// The polyline's segments in order, the closing one last for a closed polyline.
class Segments {
public:
    // The vertices are copied once, so later changes to the polyline are not seen. Fewer than two
    // points leave the count 0, and the loops of the callers then do nothing.
    explicit Segments(const CGePolyline& pline) : open(!pline.IsClosed())
    {
        for (const CGeVertex* v = pline.FirstVertex(); v; v = v->NextVertex())
            points.push_back(v->point);
        if (points.size() >= 2)
            count = static_cast<int>(points.size()) - (open ? 1 : 0);
    }

    int Count() const { return count; }
    CGeLine At(int i) const
    {
        const size_t n = points.size();
        const size_t k = static_cast<size_t>(i);
        // The index wraps for the closing segment: with 4 points a closed polyline has 4 segments
        // and the last runs from point 3 to point 0, while an open one stops at 3 segments.
        return {points[k], points[(k + 1) % n]};
    }
    // The first or last segment of an open polyline.
    bool IsOpenEnd(int i) const { return open && (i == 0 || i == count - 1); }

private:
    std::vector<CGePoint> points;
    int count = 0;
    bool open;
};

void EllipsePolyline(const CGeEllipse& ellipse, CGePolyline& out)
{
    ellipse.ToPolyline(out, kGeInterEllipseResolution);
}

CGeCircle CircleOf(const CGeArc& arc)
{
    // A radius that is not positive becomes 0, so the circle code never sees a negative one.
    return {arc.radius > 0.0 ? arc.radius : 0.0, arc.centre};
}

CGeLine XlineSegment(const CGeXline& xline)
{
    return xline.ToSegment(kGeXlineLength);
}

// The meeting of two lines as the buffer's only point.
int LinesToBuffer(const CGeLine& a, const CGeLine& b, int mode)
{
    Buffer().Clear();
    CGePoint p;
    if (geIntersectLines(a, b, mode, p))
        Buffer().Add(p);
    return Buffer().count;
}

// Keeps, in order, the buffer's points that pass the test.
template <typename Keep> int KeepInBuffer(Keep keep)
{
    // The points are packed in place. The write index never passes the read index, so no point is
    // overwritten before it has been tested. The cut flag stays as the search set it, even if few
    // points remain.
    GeInterBuffer& buffer = Buffer();
    int kept = 0;
    for (int i = 0; i < buffer.count; ++i) {
        const CGePoint p = buffer.points[static_cast<size_t>(i)];
        if (keep(p))
            buffer.points[static_cast<size_t>(kept++)] = p;
    }
    buffer.count = kept;
    return kept;
}

// Drops the points behind a ray's base. The segment that stands for a construction line is so
// long that the widened parameter range of geIntersectLines reaches far behind the base.
int KeepOnRay(const CGeXline& xline, int count)
{
    // The count must be that of the points now in the buffer, since it is handed back unchanged
    // for a line that is not a ray.
    if (xline.ray == 0)
        return count;
    const CGePoint direction{std::cos(xline.angle), std::sin(xline.angle)};
    const double tol = geState().gePointTol;
    return KeepInBuffer([&](const CGePoint& p) {
        // The direction has length 1, so this is the signed distance from the base along the ray.
        // For a ray from 0,0 at angle 0, the point -5,0 gives -5 and is dropped; a point behind
        // the base by no more than the tolerance stays.
        return (p.x - xline.base.x) * direction.x + (p.y - xline.base.y) * direction.y >= -tol;
    });
}

// geIntersectLinePoly into out, as many points as it holds.
int LinePolyInto(const CGeLine& line, const CGePolyline& pline, int flags, std::span<CGePoint> out)
{
    const Segments segments(pline);
    size_t count = 0;
    for (int i = 0; i < segments.Count() && count < out.size(); ++i) {
        // The polyline's segment is passed as a and the line as b, so the first-operand bit maps
        // to the B flag and the second-operand bit to the A flag. Swapping the arguments means
        // swapping the flags too.
        int mode = (flags & kGeInterFirst) != 0 ? kGeLineBInfinite : 0;
        if ((flags & kGeInterSecond) != 0 && segments.IsOpenEnd(i))
            mode |= kGeLineAInfinite;
        CGePoint p;
        if (!geIntersectLines(segments.At(i), line, mode, p))
            continue;
        // A line through a vertex meets both of its segments there.
        if (count > 0 && geCoincide(p, out[count - 1]))
            continue;
        out[count++] = p;
    }
    return static_cast<int>(count);
}

} // namespace

int geIntersectXlineLine(const CGeXline& xline, const CGeLine& line, int flag)
{
    // The construction line is a and stays a segment, being long enough already; only bit 0 of the
    // flag is looked at. The ray test runs last because it filters what is in the buffer.
    return KeepOnRay(xline, LinesToBuffer(XlineSegment(xline), line, (flag & 1) != 0 ? kGeLineBInfinite : 0));
}

int geIntersectXlines(const CGeXline& first, const CGeXline& second)
{
    // The inner call filters by the first ray before the outer one filters by the second, so a
    // point must lie ahead of both bases.
    return KeepOnRay(second, KeepOnRay(first, LinesToBuffer(XlineSegment(first), XlineSegment(second), 0)));
}

int geIntersectLinePoly(const CGeLine& line, const CGePolyline& pline, int flags, std::span<CGePoint> out)
{
    return LinePolyInto(line, pline, flags, out.first(std::min(out.size(), static_cast<size_t>(kGeInterPointsMax))));
}

int geIntersectLinePoly(const CGeLine& line, const CGePolyline& pline, int flags)
{
    // One point more than the buffer holds tells a full buffer from a cut one.
    std::vector<CGePoint> points(static_cast<size_t>(kGeInterPointsMax) + 1);
    // When the search fills all the places, the last Add finds the buffer full, and that is how
    // geInterCut comes to report it.
    const int found = LinePolyInto(line, pline, flags, points);
    Buffer().Clear();
    for (int i = 0; i < found; ++i)
        Buffer().Add(points[static_cast<size_t>(i)]);
    return Buffer().count;
}

int geIntersectLineArc(const CGeLine& line, const CGeArc& arc, int flag, std::span<CGePoint, 2> out)
{
    std::array<CGePoint, 2> points;
    const int found = geIntersectLineCircle(line, CircleOf(arc), flag, points);
    int count = 0;
    for (int i = 0; i < found; ++i) {
        const CGePoint& p = points[static_cast<size_t>(i)];
        // A non-zero flag skips the sweep test and has already made the line infinite in the
        // circle call, so neither can be had alone.
        if (flag != 0 || arc.InSweep(p))
            out[static_cast<size_t>(count++)] = p;
    }
    return count;
}

int geIntersectLineArc(const CGeLine& line, const CGeArc& arc, int flag)
{
    Buffer().Clear();
    std::array<CGePoint, 2> points;
    const int count = geIntersectLineArc(line, arc, flag, points);
    for (int i = 0; i < count; ++i)
        Buffer().Add(points[static_cast<size_t>(i)]);
    return Buffer().count;
}

int geIntersectEllipseLine(const CGeEllipse& ellipse, const CGeLine& line, int flags)
{
    CGePolyline pline;
    EllipsePolyline(ellipse, pline);
    // The array's size is what limits the result: the search along the outline ends once two
    // points are stored.
    std::array<CGePoint, 2> points;
    const int count = geIntersectLinePoly(line, pline, flags, points);
    Buffer().Clear();
    for (int i = 0; i < count; ++i)
        Buffer().Add(points[static_cast<size_t>(i)]);
    return Buffer().count;
}

int geIntersectXlinePoly(const CGeXline& xline, const CGePolyline& pline, int flags)
{
    // Bit 0 is masked off because it would make the long segment an infinite line.
    return KeepOnRay(xline, geIntersectLinePoly(XlineSegment(xline), pline, flags & kGeInterSecond));
}

int geIntersectXlineArc(const CGeXline& xline, const CGeArc& arc, int flags)
{
    // Bit 1 extends the line as well as the arc, so for a ray the points it adds behind the base
    // are removed by KeepOnRay.
    return KeepOnRay(xline, geIntersectLineArc(XlineSegment(xline), arc, flags & kGeInterSecond));
}

int geIntersectArcXline(const CGeArc& arc, const CGeXline& xline, int flags)
{
    // The arc is the first operand here, so bit 0 is turned into a non-zero flag; the 2 has no
    // meaning of its own to geIntersectLineArc.
    return KeepOnRay(xline, geIntersectLineArc(XlineSegment(xline), arc, (flags & kGeInterFirst) != 0 ? 2 : 0));
}

int geIntersectXlineEllipse(const CGeXline& xline, const CGeEllipse& ellipse, int flags)
{
    return KeepOnRay(xline, geIntersectEllipseLine(ellipse, XlineSegment(xline), flags & kGeInterSecond));
}

// The points come in the order of the first polyline's segments, and for each of them in the order
// of the second's. Nothing is compared with earlier points, so where a vertex of one meets a
// vertex of the other, up to four segment pairs can store the same place.
int geIntersectPolys(const CGePolyline& first, const CGePolyline& second, int flags)
{
    GeInterBuffer& buffer = Buffer();
    buffer.Clear();
    const Segments one(first);
    const Segments two(second);
    for (int i = 0; i < one.Count() && !buffer.cut; ++i) {
        const CGeLine b = one.At(i);
        const int modeB = (flags & kGeInterFirst) != 0 && one.IsOpenEnd(i) ? kGeLineBInfinite : 0;
        for (int j = 0; j < two.Count(); ++j) {
            const int modeA = (flags & kGeInterSecond) != 0 && two.IsOpenEnd(j) ? kGeLineAInfinite : 0;
            CGePoint p;
            // A refused point ends the inner loop, and the cut flag then ends the outer one.
            if (geIntersectLines(two.At(j), b, modeA | modeB, p) && !buffer.Add(p))
                break;
        }
    }
    return buffer.count;
}

int geIntersectPolyCircle(const CGePolyline& pline, const CGeCircle& circle, int flags)
{
    GeInterBuffer& buffer = Buffer();
    buffer.Clear();
    const Segments segments(pline);
    for (int i = 0; i < segments.Count() && !buffer.cut; ++i) {
        // An end segment becomes infinite both ways, so it also reaches past its inner vertex. A
        // vertex on the circle can be stored by both of its segments.
        const int flag = (flags & kGeInterFirst) != 0 && segments.IsOpenEnd(i) ? 1 : 0;
        std::array<CGePoint, 2> points;
        const int count = geIntersectLineCircle(segments.At(i), circle, flag, points);
        for (int k = 0; k < count; ++k)
            buffer.Add(points[static_cast<size_t>(k)]);
    }
    return buffer.count;
}

int geIntersectPolyArc(const CGePolyline& pline, const CGeArc& arc, int flags)
{
    GeInterBuffer& buffer = Buffer();
    buffer.Clear();
    const Segments segments(pline);
    for (int i = 0; i < segments.Count() && !buffer.cut; ++i) {
        int flag = (flags & kGeInterFirst) != 0 && segments.IsOpenEnd(i) ? 1 : 0;
        // The sum may be 1, 2 or 3, and geIntersectLineArc only asks whether it is zero. Bit 0
        // therefore also lifts the sweep test for the end segments of an open polyline.
        if ((flags & kGeInterSecond) != 0)
            flag += 2;
        std::array<CGePoint, 2> points;
        const int count = geIntersectLineArc(segments.At(i), arc, flag, points);
        for (int k = 0; k < count; ++k)
            buffer.Add(points[static_cast<size_t>(k)]);
    }
    return buffer.count;
}

int geIntersectEllipsePoly(const CGeEllipse& ellipse, const CGePolyline& pline, int flags)
{
    CGePolyline outline;
    EllipsePolyline(ellipse, outline);
    // The polyline goes first so that bit 0 keeps its meaning; the mask keeps the ellipse's
    // outline from being extended.
    return geIntersectPolys(pline, outline, flags & kGeInterFirst);
}

int geIntersectCircleArc(const CGeCircle& circle, const CGeArc& arc, int flags)
{
    // The arc's full circle goes first, which settles the order of the two points. The sweep test
    // then only removes points.
    const int count = geIntersectCircles(CircleOf(arc), circle);
    if ((flags & kGeInterSecond) != 0)
        return count;
    return KeepInBuffer([&](const CGePoint& p) { return arc.InSweep(p); });
}

int geIntersectEllipseCircle(const CGeEllipse& ellipse, const CGeCircle& circle)
{
    CGePolyline outline;
    EllipsePolyline(ellipse, outline);
    return geIntersectPolyCircle(outline, circle, 0);
}

int geIntersectArcs(const CGeArc& first, const CGeArc& second, int flags)
{
    const int count = geIntersectCircles(CircleOf(first), CircleOf(second));
    if (flags != 0)
        return count;
    return KeepInBuffer([&](const CGePoint& p) { return first.InSweep(p) && second.InSweep(p); });
}

int geIntersectEllipseArc(const CGeEllipse& ellipse, const CGeArc& arc, int flags)
{
    CGePolyline outline;
    EllipsePolyline(ellipse, outline);
    // The outline takes the polyline's place, so bit 0 extends its ends, and only when the outline
    // is open.
    return geIntersectPolyArc(outline, arc, flags & kGeInterFirst);
}

int geIntersectEllipses(const CGeEllipse& first, const CGeEllipse& second)
{
    CGePolyline one;
    CGePolyline two;
    EllipsePolyline(first, one);
    EllipsePolyline(second, two);
    return geIntersectPolys(one, two, 0);
}
