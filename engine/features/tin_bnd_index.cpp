/*
 * Picks the next corner of a boundary walk, the point with the smallest clockwise turn from the
 * way back, and narrows down which earlier segments a new one could cross. The points sit in a
 * tree of boxes that starts as one root and is split only where a query goes. A query runs from
 * Next through LowestTurn, which rules boxes out, and Visit, which collects near-ties, to
 * tinBndChoose, which settles them exactly. Segments are filed under grid cells by Add, and Any
 * offers those sharing a cell to the caller's own test. Queries change shared state in both
 * classes, so calls on one object must not overlap.
 */
#include "engine/features/tin_bnd_index.h"

#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_exact.h"
#include "engine/geometry/ge_tolerances.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr uint32_t kTinBndLeafSize = 8;
// Far more than the rounding of a direction: a box is passed over only where none of its points
// can come within this of the best turn.
constexpr double kTinBndTurnMargin = 1e-9;
constexpr double kTinBndFarAway = 1e23;
// A segment over more cells than this is asked for every new segment instead.
constexpr size_t kTinBndSegmentCellsMax = 4096;

} // namespace

// The limit is inclusive, and a `d` of zero or less means no limit. The negated comparison also
// turns away a distance that is not a number.
bool tinBndWithin(const CTinPoint& a, const CTinPoint& b, double d)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double d2 = dx * dx + dy * dy;
    if (!(d2 <= kTinBndFarAway * kTinBndFarAway))
        return false;
    return d <= 0.0 || d2 <= d * d;
}

double tinBndTurn(double back, const CTinPoint& current, const CTinPoint& p)
{
    double o = back - geAngle({current.x, current.y}, {p.x, p.y});
    if (o < 0.0)
        o += kGeTwoPi;
    return o;
}

// Whether `a` comes before `b` in the walk: a point to the left of the line to `b` has the smaller
// turn, and on one line the farther point wins. For equal places neither is ahead of the other.
bool tinBndAhead(const CTinPoint& from, const CTinPoint& a, const CTinPoint& b)
{
    const int side = geOrientExact(from.x, from.y, b.x, b.y, a.x, a.y);
    if (side != 0)
        return side > 0;
    const double ax = a.x - from.x, ay = a.y - from.y, bx = b.x - from.x, by = b.y - from.y;
    return ax * ax + ay * ay > bx * bx + by * by;
}

// Rounded turns only select the group within the tie of the least one; exact orientation then
// decides inside it. List order matters only when neither point is ahead, as with duplicates. Null
// when nothing was found.
CTinPoint* tinBndChoose(const CTinPoint& from, const std::vector<TinBndCandidate>& found, bool laterWins)
{
    double least = std::numeric_limits<double>::infinity();
    for (const TinBndCandidate& c : found)
        least = std::min(least, c.value);
    // A second pass is needed because candidates collected early may lie beyond the tie of the
    // final least turn.
    const TinBndCandidate* best = nullptr;
    for (const TinBndCandidate& c : found) {
        if (!(c.value <= least + kTinBndTurnTie))
            continue;
        if (!best || tinBndAhead(from, *c.point, *best->point) ||
            (!tinBndAhead(from, *best->point, *c.point) && (laterWins ? c.order > best->order : c.order < best->order)))
            best = &c;
    }
    return best ? best->point : nullptr;
}

struct TinBndIndex::Query {
    const CTinPoint& previous;
    const CTinPoint& current;
    double back, reach, turnMin, turnMax;
    double bestTurn = std::numeric_limits<double>::infinity();
    std::vector<TinBndCandidate> found; // within the tie of the least turn at the time
};

TinBndIndex::TinBndIndex(std::vector<CTinPoint*> list) : points(std::move(list))
{
    entries.reserve(points.size());
    // `order` is the index in `points`, so skipped points do not shift the numbering. Coordinates
    // are copied here and must not change afterwards, while marks are read afresh by each query.
    for (size_t i = 0; i < points.size(); ++i)
        if (std::isfinite(points[i]->x) && std::isfinite(points[i]->y))
            entries.push_back({points[i]->x, points[i]->y, static_cast<uint32_t>(i)});
    if (!entries.empty())
        nodes.push_back(Box(0, static_cast<uint32_t>(entries.size())));
}

// The range must not be empty, as its first entry seeds the box.
TinBndIndex::Node TinBndIndex::Box(uint32_t begin, uint32_t end) const
{
    Node node{entries[begin].x, entries[begin].y, entries[begin].x, entries[begin].y, begin, end};
    for (uint32_t i = begin + 1; i < end; ++i) {
        node.xmin = std::min(node.xmin, entries[i].x);
        node.ymin = std::min(node.ymin, entries[i].y);
        node.xmax = std::max(node.xmax, entries[i].x);
        node.ymax = std::max(node.ymax, entries[i].y);
    }
    return node;
}

void TinBndIndex::Split(size_t at)
{
    // A copy, since the push_back calls below may move the nodes.
    const Node node = nodes[at];
    // Halving by count, not by place, makes even many equal points end in leaves: 9 entries give 4
    // and 5. Entries move only within this node's range, so the other boxes stay true.
    const uint32_t middle = node.begin + (node.end - node.begin) / 2;
    const auto from = entries.begin() + node.begin, to = entries.begin() + node.end;
    if (node.xmax - node.xmin >= node.ymax - node.ymin)
        std::nth_element(from, entries.begin() + middle, to, [](const Entry& a, const Entry& b) { return a.x < b.x; });
    else
        std::nth_element(from, entries.begin() + middle, to, [](const Entry& a, const Entry& b) { return a.y < b.y; });
    nodes[at].low = static_cast<int32_t>(nodes.size());
    nodes.push_back(Box(node.begin, middle));
    nodes[at].high = static_cast<int32_t>(nodes.size());
    nodes.push_back(Box(middle, node.end));
}

// A lower bound of the turns of the box's points that the query can take; infinity where it can
// take none of them.
double TinBndIndex::LowestTurn(const Node& node, const Query& q) const
{
    constexpr double kNone = std::numeric_limits<double>::infinity();
    const double cx = q.current.x, cy = q.current.y;
    if (q.reach > 0.0) {
        const double dx = std::max({node.xmin - cx, 0.0, cx - node.xmax});
        const double dy = std::max({node.ymin - cy, 0.0, cy - node.ymax});
        if (dx * dx + dy * dy > q.reach * q.reach * (1.0 + kTinBndTurnMargin))
            return kNone;
    }
    // From inside the box its points may lie in any direction, so no turn can be ruled out.
    if (cx >= node.xmin && cx <= node.xmax && cy >= node.ymin && cy <= node.ymax)
        return 0.0;
    // Seen from outside, the box spans less than half a turn between two of its corners.
    const double xs[4] = {node.xmin, node.xmax, node.xmax, node.xmin};
    const double ys[4] = {node.ymin, node.ymin, node.ymax, node.ymax};
    double turns[4];
    for (int i = 0; i < 4; ++i) {
        turns[i] = q.back - geAngle({cx, cy}, {xs[i], ys[i]});
        if (!std::isfinite(turns[i]))
            return 0.0;
    }
    double lo = 0.0, hi = 0.0;
    for (int i = 1; i < 4; ++i) {
        // Measured from the first corner, a box across the way back stays narrow: turns of 0.1 and
        // 6.2 differ by about -0.18, not 6.1.
        const double t = std::remainder(turns[i] - turns[0], kGeTwoPi);
        lo = std::min(lo, t);
        hi = std::max(hi, t);
    }
    // Near half a turn the rounding could put a corner on the wrong side: the box is searched.
    if (hi - lo > kGePi - 2e-6)
        return 0.0;
    double start = turns[0] + lo - kTinBndTurnMargin;
    double stop = turns[0] + hi + kTinBndTurnMargin;
    // Brings `start` into the first full turn; `stop` may then pass it, which means the box
    // reaches across the way back.
    const double shift = std::floor(start / kGeTwoPi) * kGeTwoPi;
    start -= shift;
    stop -= shift;
    double lowest = kNone;
    const double least = q.turnMin - kTinBndTurnMargin;
    if (stop > least)
        lowest = std::max(start, least);
    // The part past a full turn begins again at zero. For a box from 6.1 to 6.5 it reaches about
    // 0.22, so a turnMin of 0 gives the bound `least`, but a turnMin of 1 leaves 6.1.
    if (stop >= kGeTwoPi && stop - kGeTwoPi > least)
        lowest = std::min(lowest, least);
    if (std::isnan(lowest))
        return 0.0;
    return lowest <= q.turnMax + kTinBndTurnMargin ? lowest : kNone;
}

// Nodes are reached by index throughout, because a split deeper down may move them.
void TinBndIndex::Visit(int32_t at, Query& q)
{
    const auto index = static_cast<size_t>(at);
    if (nodes[index].end - nodes[index].begin <= kTinBndLeafSize) {
        for (uint32_t i = nodes[index].begin; i < nodes[index].end; ++i) {
            const uint32_t order = entries[i].order;
            CTinPoint* p = points[order];
            if ((p->mark != kTinBndFree && p->mark != kTinBndStart) || p == &q.previous || p == &q.current ||
                !tinBndWithin(q.current, *p, q.reach))
                continue;
            const double o = tinBndTurn(q.back, q.current, *p);
            // Both turn limits are exclusive. Points slightly worse than the best are kept for the
            // exact choice.
            if (o > q.turnMin && o < q.turnMax && o <= q.bestTurn + kTinBndTurnTie) {
                q.found.push_back({p, o, order});
                q.bestTurn = std::min(q.bestTurn, o);
            }
        }
        return;
    }
    if (nodes[index].low < 0)
        Split(index);
    int32_t first = nodes[index].low, second = nodes[index].high;
    double firstTurn = LowestTurn(nodes[static_cast<size_t>(first)], q);
    double secondTurn = LowestTurn(nodes[static_cast<size_t>(second)], q);
    // The more promising half goes first, so that bestTurn drops early.
    if (secondTurn < firstTurn) {
        std::swap(first, second);
        std::swap(firstTurn, secondTurn);
    }
    if (firstTurn != std::numeric_limits<double>::infinity() && firstTurn <= q.bestTurn + kTinBndTurnTie)
        Visit(first, q);
    // Asked after the first visit: if that found a turn of 0.7, a half whose bound is 1.2 is now
    // skipped.
    if (secondTurn != std::numeric_limits<double>::infinity() && secondTurn <= q.bestTurn + kTinBndTurnTie)
        Visit(second, q);
}

CTinPoint* TinBndIndex::Next(const CTinPoint& previous, const CTinPoint& current, double back, double reach,
                             double turnMin, double turnMax)
{
    if (nodes.empty() || !std::isfinite(current.x) || !std::isfinite(current.y))
        return nullptr;
    Query q{previous, current, back, reach, turnMin, turnMax, std::numeric_limits<double>::infinity(), {}};
    if (LowestTurn(nodes[0], q) != std::numeric_limits<double>::infinity())
        Visit(0, q);
    // Among equal places the one earliest in the list wins.
    return tinBndChoose(current, q.found, false);
}

TinBndSegments::TinBndSegments(double originX, double originY, double size, double reach)
    : x0(originX), y0(originY), cell(size), margin(reach)
{
}

// Lists the cells a segment touches when widened by the margin. With origin 0, cell 10 and margin
// 1, a segment from (2, 3) to (25, 3) takes columns 0 to 2 of row 0. On false `out` may be partly
// filled and must not be used.
bool TinBndSegments::Cells(const CTinPoint& a, const CTinPoint& b, std::vector<uint64_t>& out) const
{
    out.clear();
    constexpr double kIndexMax = 2147483647.0;
    const double ax = (a.x - x0) / cell, ay = (a.y - y0) / cell, bx = (b.x - x0) / cell, by = (b.y - y0) / cell;
    const double m = margin / cell;
    const double c0 = std::floor(std::min(ax, bx) - m), c1 = std::floor(std::max(ax, bx) + m);
    const double r0 = std::floor(std::min(ay, by) - m), r1 = std::floor(std::max(ay, by) + m);
    // Written as a negation so that coordinates that are not numbers fail too. The range must hold
    // before the casts to integers below.
    if (!(c0 >= -kIndexMax && c1 <= kIndexMax && r0 >= -kIndexMax && r1 <= kIndexMax) ||
        c1 - c0 + 1.0 > static_cast<double>(kTinBndSegmentCellsMax))
        return false;
    // Column by column, the rows the segment (with its margin) passes in it.
    const double dx = bx - ax, dy = by - ay;
    for (double c = c0; c <= c1; c += 1.0) {
        double lo = std::min(ay, by), hi = std::max(ay, by);
        if (dx != 0.0) {
            // The stretch of the segment inside this widened column bounds the rows; a vertical
            // segment keeps its whole height.
            const double from = std::max(c - m, std::min(ax, bx)), to = std::min(c + 1.0 + m, std::max(ax, bx));
            const double y1 = ay + (from - ax) / dx * dy, y2 = ay + (to - ax) / dx * dy;
            lo = std::max(lo, std::min(y1, y2));
            hi = std::min(hi, std::max(y1, y2));
        }
        const double rLow = std::max(r0, std::floor(lo - m)), rHigh = std::min(r1, std::floor(hi + m));
        for (double r = rLow; r <= rHigh; r += 1.0) {
            if (out.size() >= kTinBndSegmentCellsMax)
                return false;
            // The offset makes both indices non-negative, so column and row each fill their own 32
            // bits of the key.
            out.push_back((static_cast<uint64_t>(static_cast<int64_t>(c) + (int64_t{1} << 31)) << 32) |
                          static_cast<uint64_t>(static_cast<int64_t>(r) + (int64_t{1} << 31)));
        }
    }
    return true;
}

void TinBndSegments::Add(uint32_t index, const CTinPoint& a, const CTinPoint& b)
{
    if (!Cells(a, b, scratch)) {
        everywhere.push_back(index);
        return;
    }
    for (const uint64_t key : scratch)
        cells[key].push_back(index);
}

// `crosses` may be asked about one index several times, as a segment is listed in each of its
// cells. It must not call back into this object, whose `scratch` is being walked.
bool TinBndSegments::Any(const CTinPoint& a, const CTinPoint& b, uint32_t all,
                         const std::function<bool(uint32_t)>& crosses) const
{
    if (!Cells(a, b, scratch)) {
        // Without cells every index below `all` is asked, so `all` must exceed each index added.
        for (uint32_t i = 0; i < all; ++i)
            if (crosses(i))
                return true;
        return false;
    }
    for (const uint32_t i : everywhere)
        if (crosses(i))
            return true;
    for (const uint64_t key : scratch)
        if (const auto it = cells.find(key); it != cells.end())
            for (const uint32_t i : it->second)
                if (crosses(i))
                    return true;
    return false;
}
