// Polar points, rotation, mirroring and moving of points, the block-insertion transform chain,
// step counts of sizes under a chain and orthogonal snapping.
#include "engine/geometry/ge_transform.h"

#include "engine/geometry/ge_state.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Polar points come in long runs with one angle (a rotated polyline, a tabulated arc), so the
// cosine and sine of the last angle are kept.
const GeTrigCache& PolarTrig(double angle)
{
    GeTrigCache& cache = geState().polarCache;
    // The three fields change together, because later calls trust the cosine and sine on the angle
    // alone. A NaN angle equals nothing, so it is computed afresh each time.
    if (angle != cache.angle) {
        cache.angle = angle;
        cache.cosine = std::cos(angle);
        cache.sine = std::sin(angle);
    }
    return cache;
}

} // namespace

void gePolarPoint(const CGePoint& base, double angle, double distance, CGePoint& out)
{
    const GeTrigCache& trig = PolarTrig(angle);
    // The braces build the whole point before it is assigned, so out may be the base itself, as it
    // is in geMovePolar.
    out = {base.x + distance * trig.cosine, base.y + distance * trig.sine};
}

void geMovePolar(CGePoint& point, double angle, double distance)
{
    gePolarPoint(point, angle, distance, point);
}

void geRotatePointTo(const CGePoint& point, const CGePoint& centre, double angle, CGePoint& out)
{
    const GeTrigCache& trig = PolarTrig(angle);
    // Both offsets are taken before out is written, which lets geRotatePoint pass one point as
    // input and output. Turning (3, 1) about (1, 1) by a quarter turn has dx = 2 and dy = 0 and
    // gives (1, 3).
    const double dx = point.x - centre.x;
    const double dy = point.y - centre.y;
    out = {centre.x + dx * trig.cosine - dy * trig.sine, centre.y + dy * trig.cosine + dx * trig.sine};
}

void geRotatePoint(CGePoint& point, const CGePoint& centre, double angle)
{
    geRotatePointTo(point, centre, angle, point);
}

void geSegmentRotate(int32_t pivot, CGeLine& segment, double angle)
{
    // A copy and not a reference: turning the start overwrites it, and the end must still turn
    // about the old position.
    CGePoint centre;
    switch (pivot) {
    case kGePivotStart:
        centre = segment.start;
        break;
    case kGePivotMiddle:
        centre = {(segment.start.x + segment.end.x) / 2.0, (segment.start.y + segment.end.y) / 2.0};
        break;
    case kGePivotEnd:
        centre = segment.end;
        break;
    default:
        return;
    }
    geRotatePoint(segment.start, centre, angle);
    geRotatePoint(segment.end, centre, angle);
}

void geMirrorPoint(CGePoint& point, const CGeLine& mirror)
{
    const double x1 = mirror.start.x;
    const double y1 = mirror.start.y;
    const double x2 = mirror.end.x;
    const double y2 = mirror.end.y;
    // A vertical mirror has no finite slope, so it is handled before the division below. Two equal
    // ends also come here and act as a vertical line.
    if (x2 == x1) {
        point.x = x1 + (x1 - point.x);
        return;
    }
    if (y2 == y1) {
        point.y = y1 + (y1 - point.y);
        return;
    }
    // The foot is where the perpendicular through the point (slope -1/m) meets the line.
    const double m = (y2 - y1) / (x2 - x1);
    // The image lies as far beyond the foot as the point lies before it. For the mirror (0, 0)-(1,
    // 1) and the point (2, 0), m = 1, the foot is (1, 1) and the image (0, 2).
    const double fx = (m * m * x1 + m * (point.y - y1) + point.x) / (m * m + 1.0);
    const double fy = y1 + m * (fx - x1);
    point = {2.0 * fx - point.x, 2.0 * fy - point.y};
}

void geXformPoint(CGePoint& point, const CGeXform* link)
{
    // Each link takes off the base, scales, rotates and then adds the insertion; a null link
    // leaves the point alone. With base (1, 0), scales 2 and 1, a quarter turn and insertion (10,
    // 10), the point (3, 0) gives u = 4, v = 0 and lands on (10, 14).
    for (; link; link = link->next) {
        const double u = (point.x - link->base.x) * link->xScale;
        const double v = (point.y - link->base.y) * link->yScale;
        point.x = u * link->cosA - v * link->sinA + link->insertion.x;
        point.y = u * link->sinA + v * link->cosA + link->insertion.y;
    }
}

void geXformPointTo(const CGePoint& point, const CGeXform* link, CGePoint& out)
{
    out = point;
    geXformPoint(out, link);
}

void geXformPointInverse(CGePoint& point, const CGeXform& link)
{
    // This cache is keyed by the link's angle but holds the cosine and sine of its negative, so it
    // must stay apart from the one PolarTrig uses.
    GeTrigCache& cache = geState().inverseCache;
    if (link.angle != cache.angle) {
        cache.angle = link.angle;
        cache.cosine = std::cos(-link.angle);
        cache.sine = std::sin(-link.angle);
    }
    // The steps of geXformPoint are undone in reverse order, so (10, 14) from the example there
    // returns to (3, 0). Both scales must be non-zero, since they divide.
    const double u = point.x - link.insertion.x;
    const double v = point.y - link.insertion.y;
    const double ru = u * cache.cosine - v * cache.sine;
    const double rv = u * cache.sine + v * cache.cosine;
    point.x = ru / link.xScale + link.base.x;
    point.y = rv / link.yScale + link.base.y;
}

CGeXform CGeXform::Make(const CGePoint& base, const CGePoint& insertion, double xScale, double yScale,
                        double angle, const CGeXform* next)
{
    CGeXform link;
    link.base = base;
    link.insertion = insertion;
    link.xScale = xScale;
    link.yScale = yScale;
    link.angle = angle;
    // geXformPoint reads only cosA and sinA, while the inverse reads the angle, so a link whose
    // angle changes needs all three set again.
    link.cosA = std::cos(angle);
    link.sinA = std::sin(angle);
    // Only the pointer is kept, so the next link must outlive this one.
    link.next = next;
    return link;
}

void gePointsRotate(const CGePoint& centre, std::span<CGePoint> points, double angle)
{
    for (CGePoint& p : points)
        geRotatePoint(p, centre, angle);
}

void gePointsMove(std::span<CGePoint> points, double dx, double dy)
{
    for (CGePoint& p : points) {
        p.x += dx;
        p.y += dy;
    }
}

int geStepCount(double size, double step, const CGeXform* chain)
{
    // Written as a negation so that a NaN step is refused too.
    if (!(step > 0.0))
        return 0;
    double length = size;
    if (chain) {
        // Mapping the origin as well and taking the difference cancels bases and insertions,
        // leaving just the effect of scales and rotations on the length.
        const auto imageLength = [chain](const CGePoint& end) {
            CGePoint a;
            CGePoint b = end;
            geXformPoint(a, chain);
            geXformPoint(b, chain);
            return std::hypot(b.x - a.x, b.y - a.y);
        };
        length = imageLength({size, 0.0});
        // For size 10, step 4 and a single link with scales 1 and 3 the images are 10 and 30 long;
        // the longer gives 7.5 + 0.5, so 8 steps.
        if (chain->xScale != chain->yScale)
            length = std::max(length, imageLength({0.0, size}));
    }
    const double steps = length / step + 0.5;
    // A count is whole and positive; a size too large for one is as many steps as can be told.
    if (!(steps >= 1.0))
        return 0;
    // The limit is tested on the double, because converting a value outside the range of int is
    // undefined.
    return steps >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(steps);
}

bool geOrthoSnap(const CGePoint& p, const CGePoint& base, double step, CGePoint& out)
{
    if (p == base)
        return false;
    const double dx = p.x - base.x;
    const double dy = p.y - base.y;
    // Halves round away from the base on both sides: with step 1, a delta of 2.5 gives 3 steps
    // forward and -2.5 gives 3 steps back. A plain floor(delta / step + 0.5) would turn -2.5 into
    // -2.
    const auto snap = [step](double from, double to, double delta) {
        if (step <= 0.0)
            return to;
        if (delta > 0.0)
            return from + step * std::floor(delta / step + 0.5);
        return from - step * std::floor(0.5 - delta / step);
    };
    if (std::abs(dx) < std::abs(dy))
        out = {base.x, snap(base.y, p.y, dy)};
    else
        out = {snap(base.x, p.x, dx), base.y};
    return true;
}
