// The automatic boundary's indexed walk and its hull against a plain scan of every point at
// every step: the same ring, point for point, on random, clustered, gridded and duplicated
// sets; and its quick question whether any places are near against every pair.
#include "engine/features/tests/tin_test_support.h"
#include "engine/features/tin_bnd_hull.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_exact.h"
#include "engine/geometry/ge_intersect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace {

// The outcome of the reference walk. The flag is set only when the walk comes back to its start.
// The ring keeps the places taken so far even when the walk gets stuck, so a failed boundary can
// be compared too. The start stands first and is not repeated at the end.
struct Walk {
    bool found = false;
    // Points stay owned by the model. Rings are compared by pointer, so a copy at the same
    // coordinates counts as a different place.
    std::vector<const CTinPoint*> ring;
};

// Tests a new edge against the ring's stored edges, from the newest back. The last stored edge is
// left out because it ends at `from`: with four places in the ring, i runs 2, 1 and checks edges
// 1-2 and 0-1. With two places nothing is checked.
bool Crosses(const std::vector<const CTinPoint*>& ring, const CTinPoint& from, const CTinPoint& to)
{
    const CGeLine added{{from.x, from.y}, {to.x, to.y}};
    for (size_t i = ring.size() >= 2 ? ring.size() - 2 : 0; i >= 1; --i) {
        CGeLine stored{{ring[i - 1]->x, ring[i - 1]->y}, {ring[i]->x, ring[i]->y}};
        // The first edge starts a thousandth of its length later, so an edge closing the ring at
        // the first place does not count as crossing it. From (0,0) to (10,0) the stored start
        // becomes (0.01,0).
        if (i == 1)
            stored.start = stored.start + 0.001 * (stored.end - stored.start);
        CGePoint at;
        if (geIntersectSegments(added, stored, 0.0, 1.0, 0.0, 1.0, at) == kGeMeetInside)
            return true;
    }
    return false;
}

// Compares squared distances, limit included. With d = 1.5 a neighbour at (1,1) gives 2 against
// 2.25 and is near, while (2,0) gives 4 and is not. A d of zero or less lifts that limit but not
// the 1e46 cap. A NaN coordinate fails the comparison and is near nothing.
bool Near(const CTinPoint& a, const CTinPoint& b, double d)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double d2 = dx * dx + dy * dy;
    return d2 <= 1e46 && (d <= 0.0 || d2 <= d * d);
}

// A candidate by its position in the list, with the value Choose makes least: the negated
// direction for the second place, the turn for later ones.
struct Found {
    size_t index;
    double value;
};

// Of the points whose value lies within 1e-9 of the least: the one exactly counter-clockwise of
// the others seen from `from`, of those on one line the farthest, then by the list.
size_t Choose(const std::vector<const CTinPoint*>& list, const CTinPoint& from, const std::vector<Found>& found,
              bool laterWins)
{
    // The least value is settled in a pass of its own, so the tolerance is measured from the final
    // minimum and not from whichever candidate came first. Without candidates the result stays
    // list.size(), which callers read as none.
    double least = std::numeric_limits<double>::infinity();
    for (const Found& f : found)
        least = std::min(least, f.value);
    size_t best = list.size();
    // The side is taken exactly because angles within 1e-9 cannot order nearly collinear places.
    // Distance counts only when the side is zero. When neither place is ahead of the other, the
    // list position decides.
    const auto ahead = [&](const CTinPoint& a, const CTinPoint& b) {
        const int side = geOrientExact(from.x, from.y, b.x, b.y, a.x, a.y);
        if (side != 0)
            return side > 0;
        return std::hypot(a.x - from.x, a.y - from.y) > std::hypot(b.x - from.x, b.y - from.y);
    };
    for (const Found& f : found) {
        if (!(f.value <= least + 1e-9))
            continue;
        if (best == list.size() || ahead(*list[f.index], *list[best]) ||
            (!ahead(*list[best], *list[f.index]) && (laterWins ? f.index > best : f.index < best)))
            best = f.index;
    }
    return best;
}

// The walk as a scan of the whole list at every step.
Walk ScanWalk(const CTinModel& m, double d)
{
    // kStart is kept apart from kTaken so that the later steps can still pick the start and close
    // the ring. kRefused is final: no step returns a place to kFree.
    enum Mark { kFree, kStart, kTaken, kRefused };
    std::vector<const CTinPoint*> list;
    for (const CTinPoint* p = m.FirstPoint(); p; p = p->NextPoint())
        list.push_back(p);
    std::vector<Mark> mark(list.size(), kFree);
    Walk w;
    if (list.empty())
        return w;
    // A point within 0.00001 in X and Y of an earlier one kept is refused.
    for (size_t i = 0; i < list.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (mark[j] == kFree && std::fabs(list[j]->x - list[i]->x) < 1e-5 && std::fabs(list[j]->y - list[i]->y) < 1e-5) {
                // Only kept places refuse others, so list order matters. With X at 0, 0.8e-5 and
                // 1.6e-5 and equal Y, the second is refused by the first, but the third stays: it
                // is too far from the first, and the second no longer counts.
                mark[i] = kRefused;
                break;
            }
    // The start is the place of least X, then least Y. A NaN X listed first stays the choice,
    // since no comparison with it holds; nothing is near it then and the ring comes out empty.
    size_t first = list.size();
    for (size_t i = 0; i < list.size(); ++i)
        if (mark[i] == kFree && (first == list.size() || list[i]->x < list[first]->x ||
                                 (list[i]->x == list[first]->x && list[i]->y < list[first]->y)))
            first = i;
    if (first == list.size())
        return w;
    mark[first] = kStart;
    const CTinPoint& start = *list[first];
    size_t second = list.size();
    // Searches within d and, if that finds nothing, once more within 2d: for d = 1.5 the reaches
    // are 1.5 and 3.0. With d of zero or less a single unlimited pass is enough.
    for (double reach = d;; reach *= 2.0) {
        std::vector<Found> found;
        for (size_t i = 0; i < list.size(); ++i) {
            if (mark[i] != kFree || i == first || !Near(start, *list[i], reach))
                continue;
            // Directions above pi are brought down by a full turn, so one pointing straight down
            // becomes -pi/2 and ranks below one pointing right.
            double angle = geAngle({start.x, start.y}, {list[i]->x, list[i]->y});
            if (angle > std::numbers::pi)
                angle -= 2.0 * std::numbers::pi;
            // The angle is negated because Choose takes the least value: between straight up
            // (-1.57) and right (0) it takes up, so the ring runs clockwise.
            if (angle >= -2.356194490192345)
                found.push_back({i, -angle});
        }
        second = Choose(list, start, found, true);
        if (second != list.size() || d <= 0.0 || reach > d)
            break;
    }
    if (second == list.size())
        return w;
    mark[second] = kTaken;
    w.ring = {list[first], list[second]};
    size_t previous = first, current = second;
    // A pass either returns or marks one more place taken or refused, so the walk ends.
    for (;;) {
        const CTinPoint& c = *list[current];
        size_t next = list.size();
        for (double reach = d;; reach *= 2.0) {
            // Turns are measured clockwise from the direction back to the previous place. Going up
            // a left edge, back is 3pi/2, straight on gives pi and a right turn 3pi/2, so the
            // least turn keeps to the outside.
            const double back = geAngle({c.x, c.y}, {list[previous]->x, list[previous]->y});
            std::vector<Found> found;
            for (size_t i = 0; i < list.size(); ++i) {
                if ((mark[i] != kFree && mark[i] != kStart) || i == previous || i == current || !Near(c, *list[i], reach))
                    continue;
                double o = back - geAngle({c.x, c.y}, {list[i]->x, list[i]->y});
                if (o < 0.0)
                    o += 2.0 * std::numbers::pi;
                // A turn of pi/4 or less would lead almost straight back and is not considered.
                if (o > std::numbers::pi / 4.0 && o < 6.284)
                    found.push_back({i, o});
            }
            next = Choose(list, c, found, false);
            if (next != list.size() || d <= 0.0 || reach > d)
                break;
        }
        if (next == list.size())
            return w;
        // A crossing place is refused for good and the search repeats from the same current place.
        // If the start itself is refused this way, the ring can no longer close.
        mark[next] = kTaken;
        if (w.ring.size() > 2 && Crosses(w.ring, c, *list[next])) {
            mark[next] = kRefused;
            continue;
        }
        if (next == first) {
            w.found = true;
            return w;
        }
        w.ring.push_back(list[next]);
        previous = current;
        current = next;
    }
}

// Six groups of n / 6 points with a spread of 5 about random centres; any remainder of the
// division is dropped. 300 gives six groups of 50.
std::vector<TinXyz> Clusters(size_t n, uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> centre(0.0, 1000.0);
    std::normal_distribution<double> spread(0.0, 5.0);
    std::vector<TinXyz> points;
    for (int c = 0; c < 6; ++c) {
        const double cx = centre(random), cy = centre(random);
        for (size_t i = 0; i < n / 6; ++i)
            points.push_back({cx + spread(random), cy + spread(random), 0.0});
    }
    return points;
}

// Turns about the origin first, then shifts. The new place is built in full before it is assigned,
// so the Y term still reads the old X.
std::vector<TinXyz> Rotated(std::vector<TinXyz> points, double angle, double x0, double y0)
{
    const double c = std::cos(angle), s = std::sin(angle);
    for (TinXyz& p : points)
        p = {x0 + c * p.x - s * p.y, y0 + s * p.x + c * p.y, p.z};
    return points;
}

// Adds a fifth as many points again, each a copy inserted at a random position. A copy can
// therefore stand before its source and be the one that is kept.
std::vector<TinXyz> WithCopies(std::vector<TinXyz> points, uint32_t seed)
{
    std::mt19937 random(seed);
    const size_t n = points.size();
    for (size_t i = 0; i < n / 5; ++i)
        points.insert(points.begin() + static_cast<std::ptrdiff_t>(random() % points.size()), points[random() % n]);
    return points;
}

// Changes only the list order, which decides which near copies are refused and how remaining ties
// fall.
std::vector<TinXyz> Shuffled(std::vector<TinXyz> points, uint32_t seed)
{
    std::mt19937 random(seed);
    std::shuffle(points.begin(), points.end(), random);
    return points;
}

// The centre is added last as a place that the ring should leave inside.
std::vector<TinXyz> Circle(size_t n, double radius)
{
    std::vector<TinXyz> points;
    for (size_t i = 0; i < n; ++i) {
        const double a = 2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n);
        points.push_back({radius * std::cos(a), radius * std::sin(a), 0.0});
    }
    points.push_back({0.0, 0.0, 0.0});
    return points;
}

} // namespace

TEST(TinBoundaryWalk, TakesTheRingOfAScanOfEveryPoint)
{
    struct Set {
        const char* name;
        std::vector<TinXyz> points;
        std::vector<double> distances;
    };
    std::vector<Set> sets;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        sets.push_back({"uniform", TinRandomPoints(50 + 150 * seed, seed), {0.0, 60.0, 120.0, 400.0}});
        sets.push_back({"clusters", Clusters(300, seed), {0.0, 3.0, 8.0}});
        sets.push_back({"uniform with copies", WithCopies(TinRandomPoints(300, 100 + seed), seed), {0.0, 90.0}});
        sets.push_back({"grid with copies", WithCopies(TinGridPoints(12, 9), seed), {0.0, 1.0, 1.5}});
        sets.push_back({"shuffled grid", Shuffled(TinGridPoints(15, 11, 0.5), seed), {0.0, 0.5, 0.75, 1.1}});
        sets.push_back({"rotated grid far out", Rotated(TinGridPoints(10, 10, 0.1), 0.5 * seed, 4.5e6, 5.5e6),
                        {0.0, 0.1, 0.15}});
        sets.push_back({"tiny uniform", TinRandomPoints(3 + seed, seed, 1.0), {0.0, 0.3}});
    }
    sets.push_back({"grid", TinGridPoints(40, 30), {0.0, 1.0, 2.5}});
    // Rows of stations, exactly on their lines and on them up to rounding, and a near copy of a
    // corner.
    sets.push_back({"road along x", Rotated(TinGridPoints(80, 4, 0.5), 0.0, 0.0, 0.0), {0.0, 3.0, 10.0}});
    sets.push_back({"road at a bearing far out", Rotated(TinGridPoints(80, 4, 0.5), 0.4, 512345.678, 5412345.678),
                    {0.0, 3.0, 10.0}});
    sets.push_back({"near copy of a corner", TinJoin(TinGridPoints(6, 5), {{-1e-9, 0, 0}, {5.000004, 4, 0}}), {0.0, 1.5}});
    // A place just inside a corner and listed before it: the corner is refused and the ring
    // takes the place instead.
    sets.push_back({"near place inside a corner listed first", TinJoin({{2e-6, 1e-6, 0}}, TinGridPoints(6, 5)), {0.0, 1.5}});
    sets.push_back({"not a number listed first", TinJoin({{std::nan(""), 1, 0}}, TinGridPoints(6, 5)), {0.0}});
    // Neighbours on this circle are about 6.98 apart and next neighbours about 13.95, so a
    // distance of 8 reaches one place at a time.
    sets.push_back({"circle", Circle(90, 100.0), {0.0, 8.0}});
    sets.push_back({"one point", {{1, 1, 0}}, {0.0}});
    sets.push_back({"one place", {{1, 1, 0}, {1, 1, 2}, {1, 1, 3}}, {0.0}});
    // No ring can close here. Unlimited, the walk jumps to (3,3) and finds only places straight
    // back. With 1.5 it takes all four in turn and then stops, so an open ring of four is
    // compared.
    sets.push_back({"a line", {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}}, {0.0, 1.5}});
    for (const Set& set : sets)
        for (const double d : set.distances) {
            SCOPED_TRACE(testing::Message() << set.name << " of " << set.points.size() << " at " << d);
            // A fresh model for each distance keeps the boundary of one run out of the next.
            CTinModel m;
            TinFill(m, set.points);
            const Walk scan = ScanWalk(m, d);
            EXPECT_EQ(m.BndAuto(d), scan.found);
            EXPECT_EQ(m.BoundaryValid(), scan.found);
            const std::vector<const CTinPoint*> ring(m.Boundary().begin(), m.Boundary().end());
            EXPECT_EQ(ring, scan.ring);
        }
}

TEST(TinBoundaryWalk, NearPlacesAreFoundAsByComparingEveryPair)
{
    // Columns of one X (a road along the Y axis), rows at a bearing, and places a hair apart in
    // X, in Y or in both, at the tolerance and just inside it.
    std::mt19937 random(5);
    std::uniform_int_distribution<int> pick(0, 5);
    const double tol = kTinPlaceTol;
    // The test is strict, so an offset of exactly the tolerance is not near before rounding. The
    // expected answer is worked out from the stored coordinates, because adding a hair to
    // coordinates in the millions rounds it.
    const TinXyz hairs[] = {{0.0, 0.0, 0}, {0.5 * tol, 0.0, 0}, {0.0, 0.9 * tol, 0}, {-0.9 * tol, 0.9 * tol, 0},
                            {tol, 0.0, 0}, {0.0, -tol, 0}, {1.5 * tol, 0.2 * tol, 0}};
    for (int round = 0; round < 60; ++round) {
        std::vector<TinXyz> set = round % 3 == 0 ? TinGridPoints(6, 40, 0.5)
                                                 : Rotated(TinGridPoints(30, 5, 0.5), 0.3 * round, 4.5e6, 5.5e6);
        // This refers into the vector that push_back may reallocate. The new point is computed
        // before the vector grows, and the reference must not be read after that.
        const TinXyz& base = set[static_cast<size_t>(random() % set.size())];
        const TinXyz& hair = hairs[static_cast<size_t>(round) % std::size(hairs)];
        // About one round in six adds nothing, so sets without a planted neighbour are tried as
        // well.
        if (pick(random) != 0)
            set.push_back({base.x + hair.x, base.y + hair.y, 0});
        CTinModel m;
        TinFill(m, set);
        std::vector<CTinPoint*> listed;
        for (CTinPoint* p = m.FirstPoint(); p; p = p->NextPoint())
            listed.push_back(p);
        bool near = false;
        for (size_t i = 0; i < listed.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                near = near || (std::fabs(listed[i]->x - listed[j]->x) < tol && std::fabs(listed[i]->y - listed[j]->y) < tol);
        SCOPED_TRACE(testing::Message() << "round " << round << ", " << set.size() << " places");
        EXPECT_EQ(tinBndAnyNear(tinBndSortedPlaces(listed)), near);
    }
}
