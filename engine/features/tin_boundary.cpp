// The terrain boundary: built automatically from the points with a search distance or from a
// path of point numbers, its polygon, and the deletion of points and triangles inside it.
#include "engine/features/tin_model.h"

#include "engine/features/tin_bnd_index.h"
#include "engine/features/tin_polygon.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_intersect.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_tolerances.h"

#include <algorithm>
#include <cmath>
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
constexpr size_t kTinBndAutoMax = 3000;

// Points at the place of an earlier point are that point: they are never taken.
void TinBndRefuseRepeatedPlaces(const std::vector<CTinPoint*>& listed)
{
    const bool ordered = std::none_of(listed.begin(), listed.end(),
                                      [](const CTinPoint* p) { return std::isnan(p->x) || std::isnan(p->y); });
    if (ordered) {
        // The coordinates sorted beside their places in the list, the earliest first at each place.
        struct Place {
            double x, y;
            uint32_t order;
        };
        std::vector<Place> places;
        places.reserve(listed.size());
        for (size_t i = 0; i < listed.size(); ++i)
            places.push_back({listed[i]->x, listed[i]->y, static_cast<uint32_t>(i)});
        std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
            return a.x < b.x || (a.x == b.x && (a.y < b.y || (a.y == b.y && a.order < b.order)));
        });
        for (size_t i = 1; i < places.size(); ++i)
            if (places[i].x == places[i - 1].x && places[i].y == places[i - 1].y)
                listed[places[i].order]->mark = kTinBndRefused;
        return;
    }
    // A NaN coordinate leaves the places without an order: there the list's stable sort decides.
    std::vector<CTinPoint*> byPlace = listed;
    std::stable_sort(byPlace.begin(), byPlace.end(), [](const CTinPoint* a, const CTinPoint* b) {
        return a->x < b->x || (a->x == b->x && a->y < b->y);
    });
    for (size_t i = 1; i < byPlace.size(); ++i)
        if (byPlace[i]->x == byPlace[i - 1]->x && byPlace[i]->y == byPlace[i - 1]->y)
            byPlace[i]->mark = kTinBndRefused;
}

} // namespace

bool CTinModel::BndSegmentCrosses(const CTinPoint& from, const CTinPoint& to) const
{
    const CGeLine added{{from.x, from.y}, {to.x, to.y}};
    for (size_t i = boundary.size() >= 2 ? boundary.size() - 2 : 0; i >= 1; --i) {
        CGeLine stored{{boundary[i - 1]->x, boundary[i - 1]->y}, {boundary[i]->x, boundary[i]->y}};
        if (i == 1)
            stored.start = stored.start + kTinBndStartShift * (stored.end - stored.start);
        CGePoint at;
        if (geIntersectSegments(added, stored, 0.0, 1.0, 0.0, 1.0, at) == kGeMeetInside)
            return true;
    }
    return false;
}

bool CTinModel::BndAuto(double d)
{
    boundary.clear();
    bndValid = false;
    bndDistance = d;
    CTinPoint* first = nullptr;
    for (CTinPoint* p = FirstPoint(); p; p = p->NextPoint()) {
        p->mark = kTinBndFree;
        if (!first || p->x < first->x || (p->x == first->x && p->y < first->y))
            first = p;
    }
    if (!first)
        return false;
    std::vector<CTinPoint*> listed;
    listed.reserve(pointCount);
    for (CTinPoint* p = FirstPoint(); p; p = p->NextPoint())
        listed.push_back(p);
    TinBndRefuseRepeatedPlaces(listed);
    first->mark = kTinBndStart;

    CTinPoint* second = nullptr;
    for (double reach = d;; reach *= 2.0) {
        double bestAngle = 0.0;
        for (CTinPoint* p = FirstPoint(); p; p = p->NextPoint()) {
            if (p->mark != kTinBndFree || p == first || !tinBndWithin(*first, *p, reach))
                continue;
            double angle = geAngle({first->x, first->y}, {p->x, p->y});
            if (angle > kGePi)
                angle -= kGeTwoPi;
            if (angle >= kTinBndSecondMin && (!second || angle >= bestAngle)) {
                bestAngle = angle;
                second = p;
            }
        }
        if (second || d <= 0.0 || reach > d)
            break;
    }
    if (!second)
        return false;
    second->mark = kTinBndTaken;
    boundary = {first, second};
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
        if (boundary.size() > 2 && BndSegmentCrosses(*current, *next)) {
            next->mark = kTinBndRefused;
            continue;
        }
        if (next == first) {
            bndValid = true;
            return true;
        }
        if (boundary.size() >= kTinBndAutoMax)
            return false;
        boundary.push_back(next);
        previous = current;
        current = next;
    }
}

bool CTinModel::BndFromPath(const CGePolyline& path)
{
    boundary.clear();
    if (path.Count() < 3 || static_cast<size_t>(path.Count()) >= kTinPathMax || !(path.Area(false) > 0.0))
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
