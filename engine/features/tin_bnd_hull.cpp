#include "engine/features/tin_bnd_hull.h"

#include "engine/geometry/ge_exact.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Neighbours asked a place on average before the question is handed back.
constexpr size_t kTinBndNearBudget = 64;
// Places deeper than this many tolerances inside the hull of the extreme places are passed over
// by the quick hull: more than the reach of a near place (the tolerance in X and in Y, at most
// its square root of two away), with room for rounding the side's length.
constexpr double kTinBndDeep = 4.0;

void TinBndSort(std::vector<TinBndPlace>& places)
{
    std::sort(places.begin(), places.end(),
              [](const TinBndPlace& a, const TinBndPlace& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
}

// A side of the hull of the extreme places (clockwise: inside on its right), with how deep a
// place must lie inside it to be passed over.
struct TinBndDeepSide {
    double ax, ay, bx, by, depth;

    // Whether (x, y) lies more than `depth` on the inner side, also after the worst rounding of
    // the determinant (the bound of geOrientExact's filter).
    bool Beyond(double x, double y) const
    {
        const double left = (ax - x) * (by - y);
        const double right = (ay - y) * (bx - x);
        return right - left - kGeOrientFilterBound * (std::fabs(left) + std::fabs(right)) > depth;
    }
};

} // namespace

std::vector<TinBndPlace> tinBndSortedPlaces(const std::vector<CTinPoint*>& listed)
{
    std::vector<TinBndPlace> sorted;
    sorted.reserve(listed.size());
    for (CTinPoint* p : listed)
        if (!std::isnan(p->x) && !std::isnan(p->y))
            sorted.push_back({p->x, p->y, p});
    TinBndSort(sorted);
    return sorted;
}

std::vector<CTinPoint*> tinBndQuickHull(const std::vector<CTinPoint*>& listed)
{
    // The places extreme in eight directions: each is a corner of the hull or lies on it, so
    // their own hull lies within the hull of all.
    constexpr size_t kDirections = 8;
    std::array<CTinPoint*, kDirections> extreme{};
    std::array<double, kDirections> most{};
    for (CTinPoint* p : listed) {
        // A point that is not a number may be the walk's start: the full path settles that.
        if (std::isnan(p->x) || std::isnan(p->y))
            return {};
        const std::array<double, kDirections> reach{-p->x, -p->x - p->y, -p->y, p->x - p->y,
                                                    p->x,  p->x + p->y,  p->y,  p->y - p->x};
        for (size_t k = 0; k < kDirections; ++k)
            if (!extreme[k] || reach[k] > most[k]) {
                extreme[k] = p;
                most[k] = reach[k];
            }
    }
    if (!extreme[0])
        return {};
    std::vector<TinBndPlace> few;
    for (CTinPoint* p : extreme)
        if (std::find_if(few.begin(), few.end(), [&](const TinBndPlace& o) { return o.point == p; }) == few.end())
            few.push_back({p->x, p->y, p});
    TinBndSort(few);
    const std::vector<CTinPoint*> inner = tinBndHull(few, few.front().point);
    if (inner.size() < 3)
        return {};
    std::vector<TinBndDeepSide> sides;
    for (size_t k = 0; k < inner.size(); ++k) {
        const CTinPoint& a = *inner[k];
        const CTinPoint& b = *inner[(k + 1) % inner.size()];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        sides.push_back({a.x, a.y, b.x, b.y, kTinBndDeep * kTinPlaceTol * length});
    }
    // The hull's corners, and any place within the tolerance of one, are not that deep: only
    // the places left are sorted and asked.
    std::vector<TinBndPlace> outer;
    for (CTinPoint* p : listed) {
        if (!std::all_of(sides.begin(), sides.end(), [&](const TinBndDeepSide& s) { return s.Beyond(p->x, p->y); }))
            outer.push_back({p->x, p->y, p});
    }
    TinBndSort(outer);
    if (tinBndAnyNear(outer))
        return {};
    return tinBndHull(outer, outer.front().point);
}

bool tinBndAnyNear(const std::vector<TinBndPlace>& sorted)
{
    const size_t n = sorted.size();
    size_t budget = kTinBndNearBudget * (n + 1);
    const auto byX = [](double x, const TinBndPlace& p) { return x < p.x; };
    const auto byY = [](const TinBndPlace& p, double y) { return p.y < y; };
    for (size_t i = 0; i < n; ++i) {
        const double x = sorted[i].x, y = sorted[i].y;
        // The runs of one X each from X up to the tolerance beyond, each sorted by Y: in the
        // point's own run the next place above, in the others those from a tolerance below.
        for (size_t j = i + 1; j < n && sorted[j].x - x < kTinPlaceTol;) {
            const auto runEnd = std::upper_bound(sorted.begin() + static_cast<std::ptrdiff_t>(j), sorted.end(), sorted[j].x, byX);
            auto k = sorted[j].x == x ? sorted.begin() + static_cast<std::ptrdiff_t>(j)
                                      : std::lower_bound(sorted.begin() + static_cast<std::ptrdiff_t>(j), runEnd, y - 2.0 * kTinPlaceTol, byY);
            for (; k != runEnd && k->y - y < kTinPlaceTol; ++k) {
                if (std::fabs(k->y - y) < kTinPlaceTol)
                    return true;
                if (--budget == 0)
                    return true;
            }
            if (--budget == 0)
                return true;
            j = static_cast<size_t>(runEnd - sorted.begin());
        }
    }
    return false;
}

std::vector<CTinPoint*> tinBndHull(const std::vector<TinBndPlace>& sorted, CTinPoint* first)
{
    // Counter-clockwise from the first of the sorted places, corners only (places on a side
    // popped), then turned clockwise with the first kept first. The places' own coordinates
    // are asked, which lie in order in memory.
    std::vector<const TinBndPlace*> ring;
    ring.reserve(64);
    const auto take = [&](const TinBndPlace& p, size_t floor) {
        while (ring.size() >= floor + 2) {
            const TinBndPlace &a = *ring[ring.size() - 2], &b = *ring.back();
            if (geOrientExact(a.x, a.y, b.x, b.y, p.x, p.y) > 0)
                break;
            ring.pop_back();
        }
        ring.push_back(&p);
    };
    for (const TinBndPlace& place : sorted)
        take(place, 0);
    if (ring.empty())
        return {};
    ring.pop_back();
    const size_t floor = ring.size();
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
        take(*it, floor);
    ring.pop_back();
    if (ring.size() < 3 || ring.front()->point != first)
        return {};
    std::vector<CTinPoint*> corners{first};
    for (size_t k = ring.size() - 1; k > 0; --k)
        corners.push_back(ring[k]->point);
    return corners;
}
