#include "engine/features/tin_bnd_hull.h"

#include "engine/features/tin_bnd_index.h"
#include "engine/geometry/ge_exact.h"

#include <algorithm>
#include <cmath>

namespace {

int TinHullOrient(const CTinPoint* a, const CTinPoint* b, const CTinPoint* c)
{
    return geOrientExact(a->x, a->y, b->x, b->y, c->x, c->y);
}

} // namespace

std::vector<CTinPoint*> tinBndHull(const std::vector<CTinPoint*>& listed, CTinPoint* first)
{
    // The points of the least and the greatest X and Y: those inside the quadrilateral they
    // span cannot be corners and are passed over before the sort.
    std::vector<CTinPoint*> free;
    free.reserve(listed.size());
    CTinPoint *west = first, *south = first, *east = first, *north = first;
    for (CTinPoint* p : listed) {
        if (p->mark != kTinBndFree && p != first)
            continue;
        if (!std::isfinite(p->x) || !std::isfinite(p->y))
            return {};
        free.push_back(p);
        if (p->y < south->y || (p->y == south->y && p->x > south->x))
            south = p;
        if (p->x > east->x || (p->x == east->x && p->y > east->y))
            east = p;
        if (p->y > north->y || (p->y == north->y && p->x < north->x))
            north = p;
    }
    // Counter-clockwise: west, south, east, north; a point strictly left of all four sides
    // joining distinct points is inside.
    const CTinPoint* const quad[4] = {west, south, east, north};
    std::vector<CTinPoint*> outer;
    outer.reserve(64);
    for (CTinPoint* p : free) {
        bool inside = true;
        for (int k = 0; k < 4 && inside; ++k) {
            const CTinPoint *a = quad[k], *b = quad[(k + 1) % 4];
            inside = a == b || TinHullOrient(a, b, p) > 0;
        }
        if (!inside)
            outer.push_back(p);
    }
    std::sort(outer.begin(), outer.end(),
              [](const CTinPoint* a, const CTinPoint* b) { return a->x < b->x || (a->x == b->x && a->y < b->y); });
    // Counter-clockwise from the first of the sorted points, corners only (points on a side
    // popped), then turned clockwise with the first kept first.
    std::vector<CTinPoint*> ring;
    ring.reserve(64);
    for (int pass = 0; pass < 2; ++pass) {
        const size_t floor = ring.size();
        for (size_t k = 0; k < outer.size(); ++k) {
            CTinPoint* p = pass == 0 ? outer[k] : outer[outer.size() - 1 - k];
            while (ring.size() >= floor + 2 && TinHullOrient(ring[ring.size() - 2], ring.back(), p) <= 0)
                ring.pop_back();
            ring.push_back(p);
        }
        ring.pop_back();
    }
    if (ring.size() < 3 || ring.front() != first)
        return {};
    std::reverse(ring.begin() + 1, ring.end());
    return ring;
}
