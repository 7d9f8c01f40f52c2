// Meetings of a line with a circle and of two circles, under the tangency tolerance, and the
// intersection buffer they fill.
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_intersect.h"
#include "engine/geometry/ge_state.h"
#include "engine/geometry/ge_transform.h"

#include <cmath>

namespace {

void AddInterPoint(const CGePoint& p)
{
    geState().geInterPoints.Add(p);
}

} // namespace

// The centre is turned into the line's frame, where a crossing is just a distance from the start;
// each one kept is turned back about the same start. Any non-zero flag lifts the range check.
int geIntersectLineCircle(const CGeLine& line, const CGeCircle& circle, int flag, std::span<CGePoint, 2> out)
{
    const double tol = geState().geInterTol;
    const double r = circle.radius;
    const double direction = geAngle(line.start, line.end);
    const double length = std::hypot(line.end.x - line.start.x, line.end.y - line.start.y);
    // In the frame of the line: the line runs along +x from its start.
    CGePoint c;
    geRotatePointTo(circle.centre, line.start, -direction, c);
    const double d = std::abs(c.y - line.start.y);
    const double s = c.x - line.start.x;
    // The range is exact: a crossing a hair before the start or past the end of a segment is
    // dropped.
    const auto onLine = [&](double at) { return flag != 0 || (at >= 0.0 && at <= length); };
    int count = 0;
    const auto add = [&](double at) {
        CGePoint p{line.start.x + at, line.start.y};
        geRotatePoint(p, line.start, direction);
        out[static_cast<size_t>(count++)] = p;
    };
    if (d >= r + tol)
        return 0;
    // A distance within the tolerance of the radius counts as a touch, so two nearly equal
    // crossings become one point. With r 5 and tol 0.01, d 4.995 gives the single point at s,
    // while d 3 gives s - 4 and s + 4.
    if (r - tol < d) {
        if (onLine(s))
            add(s);
        return count;
    }
    const double m = std::sqrt(r * r - d * d);
    if (onLine(s - m))
        add(s - m);
    if (onLine(s + m))
        add(s + m);
    return count;
}

int geIntersectLineCircle(const CGeLine& line, const CGeCircle& circle, int flag)
{
    geState().geInterPoints.Clear();
    std::array<CGePoint, 2> points;
    const int count = geIntersectLineCircle(line, circle, flag, points);
    for (int i = 0; i < count; ++i)
        AddInterPoint(points[static_cast<size_t>(i)]);
    return geState().geInterPoints.count;
}

int geIntersectCircles(const CGeCircle& first, const CGeCircle& second)
{
    geState().geInterPoints.Clear();
    const double e = geState().geInterTol;
    const double r1 = first.radius;
    const double r2 = second.radius;
    const CGePoint& c1 = first.centre;
    const CGePoint& c2 = second.centre;
    const double dist = std::hypot(c1.x - c2.x, c1.y - c2.y);
    const double towardsFirst = geAngle(c2, c1);
    const double towardsSecond = geAngle(c1, c2);
    CGePoint p;
    if (r1 + r2 <= dist - e)
        return 0;
    // The touching cases must come before the general one, which would give two close points or
    // none there. Radii 3 and 2 with centres 5 apart touch 2 from the second centre.
    if (dist - e < r1 + r2 && r1 + r2 < dist + e) {
        gePolarPoint(c2, towardsFirst, r2, p);
        AddInterPoint(p);
    } else if (dist + r2 - e < r1 && r1 < dist + r2 + e) {
        // The second circle touches the first from inside, so the point lies past c2 as seen from
        // c1.
        gePolarPoint(c1, towardsSecond, r1, p);
        AddInterPoint(p);
    } else if (dist + r1 - e < r2 && r2 < dist + r1 + e) {
        gePolarPoint(c2, towardsFirst, r2, p);
        AddInterPoint(p);
    } else {
        // Concentric circles have no chord, and x below would divide by zero.
        if (dist == 0.0)
            return 0;
        // Distance from c2 towards c1 to the foot of the common chord. With r1 4, r2 3 and dist 5,
        // x is 18 / 10 = 1.8, h2 is 9 - 3.24 = 5.76 and h is 2.4.
        const double x = (dist * dist + r2 * r2 - r1 * r1) / (2.0 * dist);
        const double h2 = r2 * r2 - x * x;
        // Nested circles: h2 is not positive.
        if (!(h2 > kGeInterMinHeight2))
            return 0;
        const double h = std::sqrt(h2);
        CGePoint foot;
        gePolarPoint(c2, towardsFirst, x, foot);
        gePolarPoint(foot, towardsFirst + kGeHalfPi, h, p);
        AddInterPoint(p);
        gePolarPoint(foot, towardsFirst + kGeHalfPi, -h, p);
        AddInterPoint(p);
    }
    return geState().geInterPoints.count;
}

// Reads what the last intersection left in the shared buffer, so fetch the points before starting
// another one; out is untouched on false.
bool geInterGetPoint(int n, CGePoint& out)
{
    const GeInterBuffer& buffer = geState().geInterPoints;
    if (n < 0 || n >= buffer.count)
        return false;
    out = buffer.points[static_cast<size_t>(n)];
    return true;
}

bool geInterCut()
{
    return geState().geInterPoints.cut;
}
