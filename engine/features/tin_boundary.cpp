// The terrain boundary: built automatically from the points with a search distance or from a
// path of point numbers, its polygon, and the deletion of points and triangles inside it.
#include "engine/features/tin_model.h"

#include "engine/features/tin_bnd_hull.h"
#include "engine/features/tin_bnd_index.h"
#include "engine/features/tin_place.h"
#include "engine/features/tin_polygon.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_intersect.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_state.h"
#include "engine/geometry/ge_tolerances.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// The second boundary point must lie at or above this direction from the start.
constexpr double kTinBndSecondMin = -2.356194490192345;
// A continuation turns by more than this and less than kTinBndTurnMax.
constexpr double kTinBndTurnMin = kGePi / 4.0;
constexpr double kTinBndTurnMax = 6.284;
// The first stored segment's start moves this part of its length towards its end for the test,
// so that the closing segment, which ends at the start, does not count as a crossing.
constexpr double kTinBndStartShift = 0.001;

// Points nearer an earlier point than the model's tolerance (in X and in Y) are that point: they
// are never taken, so that the ring does not have to pass between them.
void TinBndRefuseNearPlaces(const std::vector<CTinPoint*>& listed)
{
    // The kept points by cells of 64 tolerances (a near point lies in the same cell or, for a
    // point near its side, in one beside), in an open table of the cells, each cell's points
    // chained through `next`.
    constexpr double kCell = 64.0 * kTinPlaceTol;
    constexpr double kReach = 1.0 / 64.0 + 1e-9;
    struct Slot {
        double cx, cy;
        uint32_t head; // kNone: empty slot
    };
    constexpr uint32_t kNone = 0xFFFFFFFFu;
    size_t size = 16;
    while (size < 2 * listed.size())
        size *= 2;
    std::vector<Slot> table(size, Slot{0.0, 0.0, kNone});
    std::vector<uint32_t> next(listed.size(), kNone);
    const auto slotOf = [&](double cx, double cy) -> Slot& {
        for (size_t i = TinPlaceHash()({cx, cy}) & (size - 1);; i = (i + 1) & (size - 1))
            if (table[i].head == kNone || (table[i].cx == cx && table[i].cy == cy))
                return table[i];
    };
    for (size_t k = 0; k < listed.size(); ++k) {
        CTinPoint* p = listed[k];
        if (std::isnan(p->x) || std::isnan(p->y))
            continue;
        const double fx = p->x / kCell, fy = p->y / kCell;
        const double cx = std::floor(fx), cy = std::floor(fy);
        // The cells beside are asked only where the point lies within the tolerance of them.
        const int i0 = fx - cx < kReach ? -1 : 0, i1 = cx + 1.0 - fx < kReach ? 1 : 0;
        const int j0 = fy - cy < kReach ? -1 : 0, j1 = cy + 1.0 - fy < kReach ? 1 : 0;
        bool near = false;
        for (int i = i0; i <= i1 && !near; ++i)
            for (int j = j0; j <= j1 && !near; ++j)
                for (uint32_t q = slotOf(cx + i, cy + j).head; q != kNone && !near; q = next[q]) {
                    const CTinPoint& o = *listed[q];
                    near = (p->x == o.x && p->y == o.y) ||
                           (std::fabs(p->x - o.x) < kTinPlaceTol && std::fabs(p->y - o.y) < kTinPlaceTol);
                }
        if (near) {
            p->mark = kTinBndRefused;
            continue;
        }
        Slot& slot = slotOf(cx, cy);
        if (slot.head == kNone)
            slot = {cx, cy, kNone};
        next[k] = slot.head;
        slot.head = static_cast<uint32_t>(k);
    }
}

// Whether the added segment crosses the stored segment i (from ring point i - 1 to i); the one
// that ends at the current point (the last) is not asked.
bool TinBndCrossesStored(const std::vector<CTinPoint*>& ring, size_t i, const CGeLine& added)
{
    if (i < 1 || i + 1 >= ring.size())
        return false;
    CGeLine stored{{ring[i - 1]->x, ring[i - 1]->y}, {ring[i]->x, ring[i]->y}};
    if (i == 1)
        stored.start = stored.start + kTinBndStartShift * (stored.end - stored.start);
    CGePoint at;
    return geIntersectSegments(added, stored, 0.0, 1.0, 0.0, 1.0, at) == kGeMeetInside;
}

// The cells of the ring's segments: a few points' spacing wide over the points' box.
TinBndSegments TinBndSegmentCells(const std::vector<CTinPoint*>& listed)
{
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    for (const CTinPoint* p : listed) {
        if (!std::isfinite(p->x) || !std::isfinite(p->y))
            continue;
        if (!any)
            x0 = x1 = p->x, y0 = y1 = p->y;
        any = true;
        x0 = std::min(x0, p->x), x1 = std::max(x1, p->x), y0 = std::min(y0, p->y), y1 = std::max(y1, p->y);
    }
    const double n = static_cast<double>(std::max<size_t>(listed.size(), 1));
    const double w = x1 - x0, h = y1 - y0;
    double cell = 4.0 * std::max(std::sqrt(w * h / n), (w + h) / n);
    if (!(cell > 0.0) || !std::isfinite(cell))
        cell = 1.0;
    // Segments that come this near may be found to meet (their ends coincide within the
    // geometry's tolerance), with room for rounding at the coordinates' size.
    const double margin = 4.0 * geState().gePointTol + 1e-12 * std::max({std::fabs(x0), std::fabs(x1), std::fabs(y0), std::fabs(y1)});
    return TinBndSegments(x0, y0, cell, margin);
}

} // namespace

bool CTinModel::BndSegmentCrosses(const CTinPoint& from, const CTinPoint& to) const
{
    const CGeLine added{{from.x, from.y}, {to.x, to.y}};
    for (size_t i = boundary.size() >= 2 ? boundary.size() - 2 : 0; i >= 1; --i)
        if (TinBndCrossesStored(boundary, i, added))
            return true;
    return false;
}

bool CTinModel::BndAuto(double d)
{
    boundary.clear();
    bndValid = false;
    bndDistance = d;
    if (!CoordinatesInRange())
        return false;
    std::vector<CTinPoint*> listed;
    listed.reserve(pointCount);
    for (CTinPoint* p = FirstPoint(); p; p = p->NextPoint()) {
        p->mark = kTinBndFree;
        listed.push_back(p);
    }
    const auto takeHull = [&](std::vector<CTinPoint*> hull) {
        for (CTinPoint* p : hull)
            p->mark = p == hull.front() ? kTinBndStart : kTinBndTaken;
        boundary = std::move(hull);
        bndValid = true;
    };
    if (d <= 0.0) {
        if (std::vector<CTinPoint*> hull = tinBndQuickHull(listed); !hull.empty()) {
            takeHull(std::move(hull));
            return true;
        }
    }
    // Near places are rare: only where some are found is each point asked in list order, and
    // those refused are left out of the places.
    std::vector<TinBndPlace> places = tinBndSortedPlaces(listed);
    if (tinBndAnyNear(places)) {
        TinBndRefuseNearPlaces(listed);
        std::erase_if(places, [](const TinBndPlace& p) { return p.point->mark != kTinBndFree; });
    }
    CTinPoint* first = nullptr;
    for (CTinPoint* p : listed)
        if (p->mark == kTinBndFree && (!first || p->x < first->x || (p->x == first->x && p->y < first->y)))
            first = p;
    if (!first)
        return false;
    first->mark = kTinBndStart;
    if (d <= 0.0) {
        if (std::vector<CTinPoint*> hull = tinBndHull(places, first); !hull.empty()) {
            takeHull(std::move(hull));
            return true;
        }
    }

    CTinPoint* second = nullptr;
    std::vector<TinBndCandidate> found;
    for (double reach = d;; reach *= 2.0) {
        found.clear();
        double least = std::numeric_limits<double>::infinity();
        for (size_t i = 0; i < listed.size(); ++i) {
            CTinPoint* p = listed[i];
            if (p->mark != kTinBndFree || p == first || !tinBndWithin(*first, *p, reach))
                continue;
            double angle = geAngle({first->x, first->y}, {p->x, p->y});
            if (angle > kGePi)
                angle -= kGeTwoPi;
            // Only those that can still lie within the tie of the largest angle are kept.
            if (angle >= kTinBndSecondMin && -angle <= least + kTinBndTurnTie) {
                found.push_back({p, -angle, static_cast<uint32_t>(i)});
                least = std::min(least, -angle);
            }
        }
        second = tinBndChoose(*first, found, true);
        if (second || d <= 0.0 || reach > d)
            break;
    }
    if (!second)
        return false;
    second->mark = kTinBndTaken;
    boundary = {first, second};
    TinBndSegments segments = TinBndSegmentCells(listed);
    segments.Add(1, *first, *second);
    TinBndIndex index(std::move(listed));
    CTinPoint* previous = first;
    CTinPoint* current = second;
    for (;;) {
        CTinPoint* next = nullptr;
        for (double reach = d;; reach *= 2.0) {
            const double back = geAngle({current->x, current->y}, {previous->x, previous->y});
            next = index.Next(*previous, *current, back, reach, kTinBndTurnMin, kTinBndTurnMax);
            if (next || d <= 0.0 || reach > d)
                break;
        }
        if (!next)
            return false;
        next->mark = kTinBndTaken;
        // The crossing asked of the segments near the new one only (BndSegmentCrosses asks all).
        const CGeLine added{{current->x, current->y}, {next->x, next->y}};
        if (boundary.size() > 2 &&
            segments.Any(*current, *next, static_cast<uint32_t>(boundary.size()),
                         [&](uint32_t i) { return TinBndCrossesStored(boundary, i, added); })) {
            next->mark = kTinBndRefused;
            continue;
        }
        if (next == first) {
            bndValid = true;
            return true;
        }
        boundary.push_back(next);
        segments.Add(static_cast<uint32_t>(boundary.size() - 1), *current, *next);
        previous = current;
        current = next;
    }
}

bool CTinModel::BndFromPath(const CGePolyline& path)
{
    boundary.clear();
    if (path.Count() < 3 || !(path.Area(false) > 0.0))
        return false;
    std::unordered_map<int32_t, CTinPoint*> byNumber;
    for (CTinPoint* p = FirstPoint(); p; p = p->NextPoint())
        byNumber.try_emplace(p->number, p);
    std::vector<CTinPoint*> ring;
    for (const CGeVertex* v = path.FirstVertex(); v; v = v->NextVertex())
        if (const auto it = byNumber.find(v->value); it != byNumber.end())
            ring.push_back(it->second);
    // A ring of fewer than three points encloses nothing: the boundary is not set.
    if (ring.size() < 3) {
        bndValid = false;
        return false;
    }
    boundary = std::move(ring);
    bndValid = true;
    return true;
}

bool CTinModel::BndPolygon(CGePolyline& out) const
{
    out.Clear();
    if (boundary.size() < 3)
        return false;
    for (const CTinPoint* p : boundary)
        out.AddPoint(p->x, p->y, 0.0);
    out.SetClosed(true);
    return true;
}

bool CTinModel::BndContains(double px, double py) const
{
    if (!bndValid)
        return false;
    const TinPolygon polygon(*this);
    return polygon.Size() >= 3 && polygon.Contains(px, py) == kGeInside;
}

bool CTinModel::BndInsideRect(double left, double bottom, double right, double top) const
{
    if (boundary.size() < 3)
        return false;
    for (const CTinPoint* p : boundary)
        if (!(p->x > left && p->x < right && p->y > bottom && p->y < top))
            return false;
    return true;
}

int32_t CTinModel::DeletePointsInBoundary()
{
    if (boundary.size() < 3)
        return 0;
    const TinPolygon polygon(*this);
    // The boundary's own points stay, also where the even-odd rule counts a corner as inside.
    const std::unordered_set<const CTinPoint*> onBoundary(boundary.begin(), boundary.end());
    int32_t marked = 0;
    for (CTinPoint* p = FirstPoint(); p; p = p->NextPoint())
        if (!onBoundary.count(p) && polygon.Contains(p->x, p->y) == kGeInside) {
            p->id = kTinDeleteMark;
            ++marked;
        }
    if (marked == 0)
        return 0;
    for (CTinTrian* t = FirstTrian(); t; t = t->NextTrian())
        if (t->pt[0]->id == kTinDeleteMark || t->pt[1]->id == kTinDeleteMark || t->pt[2]->id == kTinDeleteMark)
            t->id = kTinDeleteMark;
    trianCount -= static_cast<size_t>(triangles.DeleteById(kTinDeleteMark));
    Edited();
    const int32_t n = points.DeleteById(kTinDeleteMark);
    pointCount -= static_cast<size_t>(n);
    return n;
}

int32_t CTinModel::DeleteTrianglesInBoundary()
{
    if (boundary.size() < 3)
        return 0;
    const TinPolygon polygon(*this);
    for (CTinTrian* t = FirstTrian(); t; t = t->NextTrian()) {
        t->flags = static_cast<uint8_t>(t->flags & ~1u);
        const TinTrianPlane plane = t->Plane();
        if (polygon.Contains(plane.xc, plane.yc) == kGeInside)
            t->flags |= 1u;
    }
    return DeleteMarkedTriangles();
}
