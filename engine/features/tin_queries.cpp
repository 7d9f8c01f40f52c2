// Questions asked of the terrain model (the triangle and Z under a position, the nearest point,
// the crossings of a line, the point and edge under a pick box, isolines) and the two reshaping
// operations: the diagonal swap and the orientation of all triangles.
#include "engine/features/tin_model.h"

#include "engine/features/tin_trian_grid.h"

#include "engine/geometry/ge_clip.h"
#include "engine/geometry/ge_exact.h"
#include "engine/geometry/ge_intersect.h"

#include <cmath>
#include <memory>

namespace {

// The nearest point must lie nearer than this (Manhattan).
constexpr double kTinNearestStart = 1e12;
// A diagonal swap needs the diagonals to cross strictly inside this range of both.
constexpr double kTinSwapLow = 0.08;
constexpr double kTinSwapHigh = 0.92;

bool DiagonalsCross(const CTinPoint& u, const CTinPoint& v, const CTinPoint& r, const CTinPoint& s)
{
    const CGeLine uv{{u.x, u.y}, {v.x, v.y}};
    const CGeLine rs{{r.x, r.y}, {s.x, s.y}};
    double t = 0.0;
    if (geLineParam(uv, rs, t) != kGeLinesMeet || !(t > kTinSwapLow && t < kTinSwapHigh))
        return false;
    return geLineParam(rs, uv, t) == kGeLinesMeet && t > kTinSwapLow && t < kTinSwapHigh;
}

int CompareInterDistance(const CYqObject* a, const CYqObject* b)
{
    const double da = static_cast<const CInterPnt*>(a)->distance;
    const double db = static_cast<const CInterPnt*>(b)->distance;
    return da > db ? 1 : 0;
}

// The height where the position lies on the triangle's outline or, judged exactly, inside it:
// a vertex's own height, along an edge between its ends' heights (the same from both triangles
// of the edge), inside on the plane. With a reach above 0, a position that near a vertex or an
// edge counts as on it (a crossing computed on an edge may round off it).
bool TinHeightOnTriangle(const CTinTrian& t, double px, double py, double reach, double& z)
{
    const CTinPoint* p[3] = {t.pt[0], t.pt[1], t.pt[2]};
    // An upright triangle (no area in X and Y) has no one height anywhere.
    if (geOrientExact(p[0]->x, p[0]->y, p[1]->x, p[1]->y, p[2]->x, p[2]->y) == 0)
        return false;
    for (const CTinPoint* v : p)
        if ((v->x == px && v->y == py) || (std::fabs(v->x - px) <= reach && std::fabs(v->y - py) <= reach)) {
            z = v->z;
            return true;
        }
    int sides[3];
    for (int k = 0; k < 3; ++k)
        sides[k] = geOrientExact(p[k]->x, p[k]->y, p[(k + 1) % 3]->x, p[(k + 1) % 3]->y, px, py);
    for (int k = 0; k < 3; ++k) {
        const CTinPoint& a = *p[k];
        const CTinPoint& b = *p[(k + 1) % 3];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length2 = dx * dx + dy * dy;
        if (!(length2 > 0.0))
            continue;
        const double along = ((px - a.x) * dx + (py - a.y) * dy) / length2;
        const double off = std::fabs((px - a.x) * dy - (py - a.y) * dx) / std::sqrt(length2);
        const bool onLine = sides[k] == 0 || (reach > 0.0 && off <= reach);
        if (onLine && along >= 0.0 && along <= 1.0) {
            z = a.z + along * (b.z - a.z);
            return true;
        }
    }
    if (reach > 0.0)
        return false;
    const bool inside = (sides[0] > 0 && sides[1] > 0 && sides[2] > 0) || (sides[0] < 0 && sides[1] < 0 && sides[2] < 0);
    if (!inside)
        return false;
    const TinTrianPlane e = t.Plane();
    z = e.c == 0.0 ? 0.0 : p[0]->z - (e.a * (px - p[0]->x) + e.b * (py - p[0]->y)) / e.c;
    return true;
}

} // namespace

bool CTinTrian::Contains(double x, double y) const
{
    const CTinPoint& p0 = *pt[0];
    const CTinPoint& p1 = *pt[1];
    const CTinPoint& p2 = *pt[2];
    const double e1 = (p1.y - y) * p0.x + (y - p0.y) * p1.x + (p0.y - p1.y) * x;
    if (e1 == 0.0)
        return false;
    const double e2 = p1.x * (p2.y - y) + (y - p1.y) * p2.x + x * (p1.y - p2.y);
    if (e2 == 0.0 || (e1 > 0.0) != (e2 > 0.0))
        return false;
    const double e3 = (p0.y - y) * p2.x + (y - p2.y) * p0.x + x * (p2.y - p0.y);
    return e3 != 0.0 && (e1 > 0.0) == (e3 > 0.0);
}

CTinTrian* CTinModel::FindTriangle(double px, double py) const
{
    // The first look after a change walks the list; the second makes the grid, which answers
    // every further one from a few triangles.
    if (!trianGrid || gridEdits != edits) {
        if (gridAsked != edits) {
            gridAsked = edits;
            for (CTinTrian* t = FirstTrian(); t; t = t->NextTrian()) {
                const TinTrianBox b = t->Box();
                if (px >= b.xmin && px <= b.xmax && py >= b.ymin && py <= b.ymax && t->Contains(px, py))
                    return t;
            }
            return nullptr;
        }
    }
    return Grid().Find(px, py);
}

const TinTrianGrid& CTinModel::Grid() const
{
    if (!trianGrid || gridEdits != edits) {
        std::vector<CTinTrian*> list;
        list.reserve(trianCount);
        for (CTinTrian* t = FirstTrian(); t; t = t->NextTrian())
            list.push_back(t);
        trianGrid = std::make_unique<TinTrianGrid>(list);
        gridEdits = edits;
    }
    return *trianGrid;
}

bool CTinModel::GetZ(double px, double py, double* zOut, CTinTrian** trianOut) const
{
    CTinTrian* t = FindTriangle(px, py);
    double z = 0.0;
    // The triangle the strict test found, judged again exactly: a position on its outline gets
    // the height of the outline; one that rounding put inside it is looked for elsewhere.
    if (t && !TinHeightOnTriangle(*t, px, py, 0.0, z))
        t = nullptr;
    if (t) {
        if (trianOut)
            *trianOut = t;
        if (zOut)
            *zOut = z;
        return true;
    }
    // At a vertex or on an edge (where the strict test finds no triangle), then within the
    // model's tolerance of one: the surface's height there.
    for (const double reach : {0.0, kTinPlaceTol}) {
        t = Grid().FindNear(px, py, reach,
                            [&](const CTinTrian& near) { return TinHeightOnTriangle(near, px, py, reach, z); });
        if (t)
            break;
    }
    if (trianOut)
        *trianOut = t;
    if (t && zOut)
        *zOut = z;
    return t != nullptr;
}

CTinPoint* CTinModel::NearestPoint(double px, double py) const
{
    CTinPoint* best = nullptr;
    double bestDistance = kTinNearestStart;
    for (CTinPoint* p = FirstPoint(); p; p = p->NextPoint()) {
        const double d = std::fabs(px - p->x) + std::fabs(py - p->y);
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    }
    return best;
}

CTinPoint* CTinModel::FindPointInBox(double left, double bottom, double right, double top) const
{
    for (CTinPoint* p = FirstPoint(); p; p = p->NextPoint())
        if (p->x > left && p->x < right && p->y > bottom && p->y < top)
            return p;
    return nullptr;
}

int32_t CTinModel::InterLine(double x0, double y0, double x1, double y1)
{
    interList.Clear();
    interCount = 0;
    const CGeLine line{{x0, y0}, {x1, y1}};
    const double lx0 = std::min(x0, x1), lx1 = std::max(x0, x1);
    const double ly0 = std::min(y0, y1), ly1 = std::max(y0, y1);
    for (const CTinTrian* t = FirstTrian(); t; t = t->NextTrian()) {
        // A triangle apart from the line's box has no crossing (segments meet within 1e-5 of
        // their ends at most, far inside this margin).
        const TinTrianBox b = t->Box();
        const double m = 1e-4 * (1.0 + (lx1 - lx0) + (ly1 - ly0) + (b.xmax - b.xmin) + (b.ymax - b.ymin));
        if (b.xmin > lx1 + m || b.xmax < lx0 - m || b.ymin > ly1 + m || b.ymax < ly0 - m)
            continue;
        for (int e = 0; e < 3; ++e) {
            CTinPoint* p = t->pt[static_cast<size_t>(e)];
            CTinPoint* q = t->pt[static_cast<size_t>((e + 1) % 3)];
            bool seen = false;
            for (const CYqObject* o = interList.First(); o && !seen; o = o->Next()) {
                const auto* c = static_cast<const CInterPnt*>(o);
                seen = (c->p1 == p && c->p2 == q) || (c->p1 == q && c->p2 == p);
            }
            if (seen)
                continue;
            CGePoint at;
            if (!geIntersectLines({{p->x, p->y}, {q->x, q->y}}, line, 0, at))
                continue;
            const double edge = std::hypot(q->x - p->x, q->y - p->y);
            const double ratio = edge > 0.0 ? std::hypot(at.x - p->x, at.y - p->y) / edge : 0.0;
            auto c = std::make_unique<CInterPnt>();
            c->p1 = p;
            c->p2 = q;
            c->x = at.x;
            c->y = at.y;
            c->z = p->z + ratio * (q->z - p->z);
            c->distance = std::hypot(at.x - x0, at.y - y0);
            if (interList.Append(std::move(c)))
                ++interCount;
        }
    }
    if (interCount > 0)
        interList.Sort(CompareInterDistance);
    return interCount;
}

bool CTinModel::FindEdgeInBox(double left, double bottom, double right, double top, CTinPoint** start,
                              CTinPoint** end, CTinTrian** trian, CTinTrian** other) const
{
    const CGeRect box{left, bottom, right, top};
    for (CTinTrian* t = FirstTrian(); t; t = t->NextTrian()) {
        const TinTrianBox b = t->Box();
        if (!(b.xmin <= right && b.xmax >= left && b.ymax >= bottom && b.ymin <= top))
            continue;
        for (int e = 0; e < 3; ++e) {
            CTinPoint* p = t->pt[static_cast<size_t>(e)];
            CTinPoint* q = t->pt[static_cast<size_t>((e + 1) % 3)];
            if (!geSegmentCrossesRect({{p->x, p->y}, {q->x, q->y}}, box))
                continue;
            CTinTrian* second = nullptr;
            if (p != q)
                for (CTinTrian* u = FirstTrian(); u && !second; u = u->NextTrian())
                    if (u != t && u->HasPoint(p) && u->HasPoint(q))
                        second = u;
            if (start)
                *start = p;
            if (end)
                *end = q;
            if (trian)
                *trian = t;
            if (other)
                *other = second;
            return true;
        }
    }
    return false;
}

bool CTinModel::SwapDiagonal(CTinTrian* t1, CTinTrian* t2)
{
    if (!t1 || !t2 || t1 == t2 || !OwnsTrian(t1) || !OwnsTrian(t2))
        return false;
    const auto slot = [](const CTinTrian* t, const CTinPoint* p) {
        for (int i = 0; i < 3; ++i)
            if (t->pt[static_cast<size_t>(i)] == p)
                return i;
        return -1;
    };
    // The shared edge U -> V as T1 runs it; T2 must run it V -> U.
    int iu = -1;
    if (slot(t2, t1->pt[0]) >= 0) {
        // With point 0 shared, the edge runs 0 -> 1 or 2 -> 0 in T1.
        if (slot(t2, t1->pt[1]) >= 0 && slot(t2, t1->pt[1]) == (slot(t2, t1->pt[0]) + 2) % 3)
            iu = 0;
        else if (slot(t2, t1->pt[2]) >= 0 && slot(t2, t1->pt[0]) == (slot(t2, t1->pt[2]) + 2) % 3)
            iu = 2;
    } else if (slot(t2, t1->pt[1]) >= 0 && slot(t2, t1->pt[2]) >= 0 &&
               slot(t2, t1->pt[1]) == (slot(t2, t1->pt[2]) + 1) % 3) {
        iu = 1;
    }
    if (iu < 0)
        return false;
    const size_t su = static_cast<size_t>(iu), sv = static_cast<size_t>((iu + 1) % 3);
    CTinPoint* u = t1->pt[su];
    CTinPoint* v = t1->pt[sv];
    CTinPoint* r = t1->pt[static_cast<size_t>((iu + 2) % 3)];
    const int jv = slot(t2, v);
    CTinPoint* s = t2->pt[static_cast<size_t>((jv + 2) % 3)];
    if (r == s || !DiagonalsCross(*u, *v, *r, *s))
        return false;
    // In each triangle the shared point after the other one gives way to the opposite point.
    t1->pt[sv] = s;
    t2->pt[static_cast<size_t>((jv + 1) % 3)] = r;
    Edited();
    return true;
}

void CTinModel::NormTriangles()
{
    for (CTinTrian* t = FirstTrian(); t; t = t->NextTrian()) {
        const CTinPoint& p0 = *t->pt[0];
        const CTinPoint& p1 = *t->pt[1];
        const CTinPoint& p2 = *t->pt[2];
        const double c = (p1.y - p2.y) * p0.x + (p2.y - p0.y) * p1.x + (p0.y - p1.y) * p2.x;
        if (c > 0.0) {
            std::swap(t->pt[1], t->pt[2]);
            Edited();
        }
    }
}

bool CTinTrian::LevelSegment(double level, TinIsoSegment& out) const
{
    bool haveFirst = false;
    double fx = 0, fy = 0;
    for (int e = 0; e < 3; ++e) {
        const CTinPoint& q = *pt[static_cast<size_t>(e)];
        const CTinPoint& p = *pt[static_cast<size_t>((e + 1) % 3)];
        if (!(level >= std::min(q.z, p.z) && level <= std::max(q.z, p.z)))
            continue;
        if (q.z == p.z) {
            out = {q.x, q.y, p.x, p.y, false, level};
            return true;
        }
        const double f = (level - q.z) / (p.z - q.z);
        const double cx = q.x + f * (p.x - q.x), cy = q.y + f * (p.y - q.y);
        if (!haveFirst) {
            haveFirst = true;
            fx = cx;
            fy = cy;
        } else if (cx != fx || cy != fy) {
            out = {fx, fy, cx, cy, false, level};
            return true;
        }
    }
    out = {};
    return false;
}

std::vector<TinIsoSegment> CTinTrian::Isolines(int32_t n, double step) const
{
    std::vector<TinIsoSegment> out;
    if (n <= 0)
        n = 1;
    const TinTrianBox box = Box();
    const double zmin = box.zmin, zmax = box.zmax;
    const bool flat = pt[0]->z == pt[1]->z && pt[2]->z == pt[1]->z;
    // A step that does not advance the level would never end; a triangle of no area in X and Y
    // has no level lines.
    if (!(step > 0.0) || !std::isfinite(step) || !std::isfinite(zmin) || !std::isfinite(zmax) ||
        geOrientExact(pt[0]->x, pt[0]->y, pt[1]->x, pt[1]->y, pt[2]->x, pt[2]->y) == 0)
        return out;
    const double major = step * n;
    const double base = std::floor(zmin / major) * major;
    // The levels below zmin are skipped at once; bold are those a whole number of intervals
    // above the base. Every level within the Z range crosses the triangle, so only so many
    // levels are visited as the segments can hold (and two at the ends).
    double k = std::max(0.0, std::ceil((zmin - base) / step));
    for (size_t visited = 0; visited < kTinIsoSegmentsMax + 2; ++visited, k += 1.0) {
        const double level = base + k * step;
        if (!(level <= zmax) || (visited > 0 && level == base + (k - 1.0) * step))
            break;
        if (level < zmin)
            continue;
        const bool bold = std::fmod(k, static_cast<double>(n)) == 0.0;
        if (flat && level == zmin) {
            out.clear();
            for (int e = 0; e < 3; ++e) {
                const CTinPoint& p = *pt[static_cast<size_t>(e)];
                const CTinPoint& q = *pt[static_cast<size_t>((e + 1) % 3)];
                out.push_back({p.x, p.y, q.x, q.y, bold, level});
            }
            return out;
        }
        TinIsoSegment segment;
        if (LevelSegment(level, segment)) {
            if (out.size() >= kTinIsoSegmentsMax)
                break;
            segment.bold = bold;
            out.push_back(segment);
        }
    }
    return out;
}
