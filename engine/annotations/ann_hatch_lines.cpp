// Hatch line generation and area.
#include "engine/annotations/ann_hatch_lines.h"

#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_tolerances.h"

#include <algorithm>
#include <cmath>

namespace {


// Boxes that merely touch count as overlapping, which also keeps the flat boxes of horizontal and
// vertical dashes and of dots.
bool BoxesOverlap(const CGeRect& a, const CGeRect& b)
{
    return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

// Whether segment a-b meets the rectangle (Liang-Barsky clip).
bool SegmentMeetsRect(const CGePoint& a, const CGePoint& b, const CGeRect& r)
{
    // t0 and t1 bound the part of the segment still inside. For (0,0) to (10,0) and a rectangle
    // from x 2 to 4 and y -1 to 1, the left side raises t0 to 0.2, the right side lowers t1 to
    // 0.4, and the segment meets it.
    double t0 = 0.0;
    double t1 = 1.0;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const std::array<double, 4> p{-dx, dx, -dy, dy};
    const std::array<double, 4> q{a.x - r.left, r.right - a.x, a.y - r.bottom, r.top - a.y};
    for (size_t i = 0; i < 4; ++i) {
        // The segment runs parallel to this side: it is either outside for its whole length or not
        // limited by the side at all. This also avoids a division by 0.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

// The crossing of the scan line s -> e with the edge p -> q, both ends of both included.
bool Cross(const CGePoint& s, const CGePoint& e, const CGePoint& p, const CGePoint& q, CGePoint& out)
{
    const double rx = e.x - s.x;
    const double ry = e.y - s.y;
    const double ex = q.x - p.x;
    const double ey = q.y - p.y;
    const double den = rx * ey - ry * ex;
    if (den == 0.0)
        return false;
    const double wx = p.x - s.x;
    const double wy = p.y - s.y;
    // t is the position along the scan line and u along the edge, each from 0 to 1 between its
    // ends.
    const double t = (wx * ey - wy * ex) / den;
    const double u = (wx * ry - wy * rx) / den;
    if (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0)
        return false;
    // Taken from the edge rather than from the scan line, whose ends lie very far away, so the
    // point stays close to the boundary.
    out = {p.x + u * ex, p.y + u * ey};
    return true;
}

// Even-odd test with a ray towards greater x: each edge crossed flips the answer.
bool InsideLoop(const CGePoint& pt, std::span<const CGePoint> loop)
{
    bool inside = false;
    for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        const CGePoint& a = loop[i];
        const CGePoint& b = loop[j];
        // The comparison of the two y sides counts a vertex at the ray's height once and skips
        // horizontal edges, so the division never meets b.y equal to a.y.
        if ((a.y > pt.y) != (b.y > pt.y) && pt.x < (b.x - a.x) * (pt.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// Twice the signed area. The square (0,0), (1,0), (1,1), (0,1) gives -2, the opposite order 2, so
// the caller takes the absolute value. Adding k before the modulo keeps the unsigned index from
// wrapping at j = 0.
double ShoelaceTwice(std::span<const CGePoint> loop)
{
    const size_t k = loop.size();
    double sum = 0.0;
    for (size_t j = 0; j < k; ++j)
        sum += loop[j].x * (loop[(j + k - 1) % k].y - loop[(j + 1) % k].y);
    return sum;
}

} // namespace

ZvHatchDash::ZvHatchDash(const CGePoint& p) : first(p), second(p), dot(true), box{p.x, p.y, p.x, p.y} {}

ZvHatchDash::ZvHatchDash(const CGePoint& a, const CGePoint& b)
    : first(a), second(b), dot(a == b),
      box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}
{
}

bool ZvHatchDash::HitRect(const CGeRect& rect) const
{
    // A box inside the rectangle settles it without clipping; for a dot this is already the full
    // answer.
    if (box.left >= rect.left && box.right <= rect.right && box.bottom >= rect.bottom && box.top <= rect.top)
        return true;
    // Overlapping boxes are not enough for a slanted dash: (0,0) to (10,10) overlaps a rectangle
    // from x 6 to 8 and y 1 to 3 but passes above it.
    return BoxesOverlap(box, rect) && SegmentMeetsRect(first, second, rect);
}

double annHatchGuardScale(double scale, const CGeRect& extents, double patternSize)
{
    if (!(patternSize > 0.0) || !std::isfinite(patternSize) || !(scale > 0.0) || !std::isfinite(scale))
        return scale;
    // m is the number of periods across the larger extent at scale 1, so m / scale is the number
    // at the given scale. Extent 100 and size 0.5 give m = 200: scale 0.01 would mean 20000
    // periods and is raised to 200 / 5000 = 0.04.
    const double m = std::max(extents.right - extents.left, extents.top - extents.bottom) / patternSize;
    if (!std::isfinite(m) || !(m > 0.0))
        return scale;
    if (m / scale < kHatchPeriodsLow)
        return m / kHatchPeriodsLow;
    if (m / scale > kHatchPeriodsHigh)
        return m / kHatchPeriodsHigh;
    return scale;
}

// Walks the pattern from a to b with a pen: positive entries draw, negative ones are gaps and 0
// sets a dot. The pattern repeats until b is reached or out is full.
void annHatchAddDashes(std::span<const double> d, double phase, const CGePoint& a, const CGePoint& b,
                       std::vector<ZvHatchDash>& out)
{
    const size_t n = d.size();
    double total = 0.0;
    for (const double v : d)
        total += std::abs(v);
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    // A total of 0 must be refused: the search below would never get past the phase, and the walk
    // would stand still.
    if (n == 0 || !(total > 0.0) || !std::isfinite(total) || !std::isfinite(phase) || !(length > 0.0) ||
        !std::isfinite(length))
        return;
    size_t i = 0;
    bool pen = false;
    double e = std::abs(d[0]);
    if (phase > 0.0) {
        double v = std::abs(d[0]);
        // Finds the element in which the phase falls. With dashes 0.5, -0.25 and phase 0.6, v
        // grows from 0.5 to 0.75, so the walk starts in the gap with e = 0.15 of it left.
        while (phase >= v) {
            i = (i + 1) % n;
            v += std::abs(d[i]);
        }
        pen = d[i] >= 0.0;
        e = v - phase;
    }
    const CGePoint w{(b.x - a.x) / length, (b.y - a.y) / length};
    CGePoint c = a;
    while (out.size() < kHatchDashesMax) {
        bool last = false;
        CGePoint next = c;
        if (e > 0.0) {
            next = {c.x + e * w.x, c.y + e * w.y};
            // An axis along which the segment does not move is left out of the test. The last
            // piece is cut to end exactly at b.
            const bool pastX = (w.x > 0.0 && next.x >= b.x) || (w.x < 0.0 && next.x <= b.x);
            const bool pastY = (w.y > 0.0 && next.y >= b.y) || (w.y < 0.0 && next.y <= b.y);
            if (pastX || pastY) {
                next = b;
                last = true;
            }
        }
        if (pen) {
            if (next == c)
                out.emplace_back(c);
            else
                out.emplace_back(c, next);
        }
        c = next;
        if (last)
            return;
        i = (i + 1) % n;
        pen = d[i] >= 0.0;
        e = std::abs(d[i]);
    }
}

void annHatchGenerateFamily(const ZvHatchLineDef& line, double s, double angle, const ZvHatchLoops& loops,
                            const CGeRect& extents, std::vector<CGePoint>& crossings, std::vector<ZvHatchDash>& out)
{
    const size_t n = std::min<size_t>(line.dashCount, kHatchDashSlots);
    std::array<double, kHatchDashSlots> d{};
    double period = 0.0;
    for (size_t i = 0; i < n; ++i) {
        d[i] = s * line.dashes[i];
        period += std::abs(d[i]);
    }
    // Several dashes that are all 0 have no period to repeat over. A single entry is drawn as a
    // continuous line, so it may be 0.
    if (n > 1 && !(period > 0.0))
        return;
    if (period == 0.0)
        period = 1.0;
    const double a = angle + kHatchAnglePerturbation;
    // The small turn keeps scan lines from running exactly through vertices. A vertex hit exactly
    // would count for both of its edges and upset the pairing of crossings.
    double theta = geNormAngle(a + line.angle);
    const double ox = s * line.offsetX;
    double oy = s * line.offsetY;
    bool reversed = false;
    // Folds the direction into the half turn below pi. The sign of oy turns with it, and reversed
    // later swaps the ends so that dashes still run in the line's own direction.
    if (theta >= kGePi) {
        theta -= kGePi;
        oy = -oy;
        reversed = true;
    }
    const double spacing = std::abs(oy);
    if (!(spacing > 0.0) || !std::isfinite(spacing) || !std::isfinite(ox) || !std::isfinite(period) ||
        !std::isfinite(theta))
        return;
    const CGePoint b0{s * line.originX + kHatchOriginPerturbationX, s * line.originY + kHatchOriginPerturbationY};
    // The origin is turned by the hatch angle alone, as it is given in the pattern's axes; the
    // offsets are along and across the line itself.
    const CGePoint base{b0.x * std::cos(a) - b0.y * std::sin(a), b0.x * std::sin(a) + b0.y * std::cos(a)};
    const CGePoint u{std::cos(theta), std::sin(theta)};
    // nv points against the offset between neighbouring lines, so a step along it adds ox to the
    // dash phase.
    const double normalAngle = oy > 0.0 ? theta - kGeHalfPi : theta + kGeHalfPi;
    const CGePoint nv{std::cos(normalAngle), std::sin(normalAngle)};
    double pmin = 0.0;
    double pmax = 0.0;
    const std::array<CGePoint, 4> corners{{{extents.left, extents.bottom},
                                           {extents.right, extents.bottom},
                                           {extents.right, extents.top},
                                           {extents.left, extents.top}}};
    // Measures the corners along nv from the base line; pmin and pmax are the range the rows have
    // to cover.
    for (size_t i = 0; i < corners.size(); ++i) {
        const double p = nv.x * (corners[i].x - base.x) + nv.y * (corners[i].y - base.y);
        pmin = i == 0 ? p : std::min(pmin, p);
        pmax = i == 0 ? p : std::max(pmax, p);
    }
    // Half the length of a scan line. The floor is a whole number of at least 1, so t is a whole
    // number of periods and the phase measured from the start equals the phase measured from the
    // base point.
    const double t = std::floor(std::abs(extents.top) + 1.0 + std::abs(extents.bottom) + std::abs(extents.right) +
                                std::abs(extents.left)) *
                     period * kHatchScanHalfLengthFactor;
    if (!std::isfinite(t) || !std::isfinite(pmin) || !std::isfinite(pmax))
        return;
    // Starts one row early, as the loop steps before it scans. With spacing 1, pmin = -2.5 gives k
    // = -3 and a first row at -2; pmin = 2.5 gives k = 2 and a first row at 3.
    double k = std::trunc(pmin / spacing);
    if (pmin < 0.0)
        k -= 1.0;
    CGePoint start{base.x - t * u.x + k * spacing * nv.x, base.y - t * u.y + k * spacing * nv.y};
    CGePoint end{base.x + t * u.x + k * spacing * nv.x, base.y + t * u.y + k * spacing * nv.y};
    if (reversed)
        std::swap(start, end);
    double r = k * ox;
    double offset = k * spacing;
    for (int32_t row = 0; row < kHatchScanLinesMax && out.size() < kHatchDashesMax; ++row) {
        start = {start.x + spacing * nv.x, start.y + spacing * nv.y};
        end = {end.x + spacing * nv.x, end.y + spacing * nv.y};
        offset += spacing;
        r += ox;
        crossings.clear();
        size_t first = 0;
        // Crossings of all loops go into one list, so the pairing leaves islands open. The sizes
        // must not add up to more than the points, as subspan needs.
        for (const uint32_t size : loops.sizes) {
            const std::span<const CGePoint> loop = loops.points.subspan(first, size);
            first += size;
            for (size_t j = 0; j < loop.size(); ++j) {
                const CGePoint& p = loop[j == 0 ? loop.size() - 1 : j - 1];
                const CGePoint& q = loop[j];
                CGePoint x;
                if (p != q && Cross(start, end, p, q, x))
                    crossings.push_back(x);
            }
        }
        // Along the scan line from its start: for points of one line this is the order of rows
        // (ascending y, then x; reversed families the other way round) without its tolerance.
        std::sort(crossings.begin(), crossings.end(), [&](const CGePoint& l, const CGePoint& m) {
            return (l.x - start.x) * (end.x - start.x) + (l.y - start.y) * (end.y - start.y) <
                   (m.x - start.x) * (end.x - start.x) + (m.y - start.y) * (end.y - start.y);
        });
        // Even-odd: the stretch from crossing 0 to 1 is inside, 1 to 2 outside, 2 to 3 inside. A
        // last crossing without a partner is dropped.
        for (size_t j = 0; j + 1 < crossings.size(); j += 2) {
            const CGePoint& p = crossings[j];
            const CGePoint& q = crossings[j + 1];
            if (p == q)
                continue;
            if (n <= 1) {
                out.emplace_back(p, q);
                continue;
            }
            const double dist = std::hypot(start.x - p.x, start.y - p.y) + r;
            // Reduces the distance to one period and adds a period, which keeps the phase above 0.
            // With period 2 and dist 7.5 the rest is 1.5 and the phase 3.5.
            const double phase = period + (dist - std::floor(dist / period) * period);
            annHatchAddDashes(std::span<const double>(d.data(), n), phase, p, q, out);
        }
        if (offset >= pmax)
            break;
    }
}

double annHatchArea(const ZvHatchLoops& loops)
{
    std::vector<std::span<const CGePoint>> runs;
    size_t first = 0;
    for (const uint32_t size : loops.sizes) {
        // Sizes that reach past the points end the list; the runs before them still count.
        if (first + size > loops.points.size())
            break;
        if (size >= 3)
            runs.push_back(loops.points.subspan(first, size));
        first += size;
    }
    double total = 0.0;
    for (size_t i = 0; i < runs.size(); ++i) {
        int depth = 0;
        for (size_t j = 0; j < runs.size(); ++j)
            if (j != i && InsideLoop(runs[i][0], runs[j]))
                ++depth;
        const double area = std::abs(ShoelaceTwice(runs[i])) / 2.0;
        total += depth % 2 == 0 ? area : -area;
    }
    return std::abs(total);
}
