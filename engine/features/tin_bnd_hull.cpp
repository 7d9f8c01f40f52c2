#include "engine/features/tin_bnd_hull.h"

#include "engine/geometry/ge_exact.h"

#include <algorithm>
#include <cmath>

namespace {

// Neighbours asked a place on average before the question is handed back.
constexpr size_t kTinBndNearBudget = 64;

} // namespace

std::vector<TinBndPlace> tinBndSortedPlaces(const std::vector<CTinPoint*>& listed)
{
    std::vector<TinBndPlace> sorted;
    sorted.reserve(listed.size());
    for (CTinPoint* p : listed)
        if (!std::isnan(p->x) && !std::isnan(p->y))
            sorted.push_back({p->x, p->y, p});
    std::sort(sorted.begin(), sorted.end(),
              [](const TinBndPlace& a, const TinBndPlace& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    return sorted;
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
