// The mesh: corners 3t, 3t + 1, 3t + 2 of triangle t, each facing the edge between the other
// two; the outside of the hull is covered by triangles on one extra vertex at infinity.
//
// What each step guarantees:
// - Order: every point given becomes a vertex or is merged into the earliest point at exactly
//   its place; the vertices are numbered along a Hilbert curve over square cells of the
//   points' box (a crowded cell by medians) and inserted in rounds of growing size (a random
//   half last), each along the curve; in time linear in the count but for crowded cells.
// - Build: the Delaunay triangulation of the vertices, the same mesh whatever the order, as
//   points on one circle are settled by the earliest (OnCircle). False when every point lies
//   on one line, when goOn says no, or when a walk went round (the build is then lost).
// - Locate: the triangle holding the point, in at most as many steps as there are triangles;
//   a longer walk can only come from tests that disagree, and marks the build lost.
// - Constrain: the edge a - b in the mesh (split at the vertices on it), marked forced; false
//   when it would cross an edge forced before, leaves the hull, or its flips do not end within
//   64 (k + 4)^2 for k crossed edges. The mesh stays a triangulation either way.
// - Inside: the triangles reached across an odd number of forced edges, clockwise, in the
//   numbers of the distinct points.
//
// Valid input: coordinates within kGeExactCoordMax (1e60) of the origin, taken as given (no
// shift to a local origin, which would round them). The mesh does not check them:
// CTinModel::CoordinatesInRange refuses a model with a point beyond before its boundary or mesh
// is made (BndAuto, PrepareTriangulator, the commands with TIN_FARPOINTS), and points that are
// not finite are never handed over (the boundary's index and the ring's polygon pass them
// over). Points beyond reaching the mesh anyway still end every loop (walks and flips are
// bounded) and Build says false.
//
// Storage is reused because the mesh's arrays are most of a triangulation's memory and time:
// room for 2n triangles is reserved once, Inside writes the kept triangles over the mesh's own
// (one copy, sorted along the curve, is handed out), its walk's list takes the storage of vtri
// (no longer asked), the triangles' sides of the ring live in their first corner's flags, the
// crowded cells of the order share one scratch, and so do the ring's edges as they are forced.
#include "engine/features/tin_mesh.h"

#include "engine/geometry/ge_exact.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <span>
#include <utility>

// A point of a crowded cell of the order (outside the unnamed namespace, as the order's scratch,
// a member type, holds them).
struct TinMeshKey {
    double x, y;
    int32_t index;
};

namespace {

constexpr uint8_t kMeshForced = 1;
constexpr uint8_t kMeshRingOdd = 2;
// In the flags of a triangle's first corner once the ring is in: the triangle's side of it known,
// and inside.
constexpr uint8_t kMeshSideKnown = 4;
constexpr uint8_t kMeshSideInside = 8;

int32_t MeshNext(int32_t c) { return c % 3 == 2 ? c - 2 : c + 1; }
int32_t MeshPrev(int32_t c) { return c % 3 == 0 ? c + 2 : c - 1; }
// The same within one triangle's three corners.
constexpr std::array<int32_t, 3> kMeshNext{1, 2, 0};
constexpr std::array<int32_t, 3> kMeshPrev{2, 0, 1};

// Sorts points along a Hilbert curve drawn through medians, so that the curve follows the
// points' own density: used for the points that share one cell of the grid below.

struct MeshHilbert {
    using It = std::vector<TinMeshKey>::iterator;
    static It Split(It begin, It end, int axis, bool up)
    {
        if (begin >= end)
            return begin;
        const It mid = begin + (end - begin) / 2;
        if (axis == 0 && up)
            std::nth_element(begin, mid, end, [](const TinMeshKey& a, const TinMeshKey& b) { return a.x < b.x; });
        else if (axis == 0)
            std::nth_element(begin, mid, end, [](const TinMeshKey& a, const TinMeshKey& b) { return a.x > b.x; });
        else if (up)
            std::nth_element(begin, mid, end, [](const TinMeshKey& a, const TinMeshKey& b) { return a.y < b.y; });
        else
            std::nth_element(begin, mid, end, [](const TinMeshKey& a, const TinMeshKey& b) { return a.y > b.y; });
        return mid;
    }
    static void Sort(It begin, It end, int x, bool upx, bool upy)
    {
        if (end - begin <= 1)
            return;
        const int y = 1 - x;
        const It m2 = Split(begin, end, x, upx);
        const It m1 = Split(begin, m2, y, upy);
        const It m3 = Split(m2, end, y, !upy);
        Sort(begin, m1, y, upy, upx);
        Sort(m1, m2, x, upx, upy);
        Sort(m2, m3, x, upx, upy);
        Sort(m3, end, y, !upy, !upx);
    }
};

// The cells of a 2^16 x 2^16 grid over the points' box, numbered along a Hilbert curve.
constexpr int kMeshGridBits = 16;
constexpr double kMeshGridTop = static_cast<double>((1u << kMeshGridBits) - 1);
// Points sharing a cell in larger numbers than this are ordered by medians among themselves.
constexpr size_t kMeshCellCrowd = 8;

// The curve four levels at a time: for each turn of the cells below (swapped: 1, reflected: 2)
// and four bits of x and y, the position in those sixteen by sixteen cells and the turn after.
// A reflection (n - 1 - x) flips the bits; it and the swap commute, so turns compose by xor.
struct MeshHilbertStep {
    uint8_t position;
    uint8_t turn;
};

constexpr std::array<MeshHilbertStep, 4 * 256> MeshHilbertSteps()
{
    std::array<MeshHilbertStep, 4 * 256> steps{};
    for (uint32_t turn = 0; turn < 4; ++turn)
        for (uint32_t bx = 0; bx < 16; ++bx)
            for (uint32_t by = 0; by < 16; ++by) {
                uint32_t x = bx, y = by, now = turn, d = 0;
                if (now & 2) {
                    x ^= 15;
                    y ^= 15;
                }
                if (now & 1)
                    std::swap(x, y);
                for (uint32_t s = 8; s > 0; s /= 2) {
                    const uint32_t rx = (x & s) ? 1 : 0, ry = (y & s) ? 1 : 0;
                    d += s * s * ((3 * rx) ^ ry);
                    if (ry == 0) {
                        if (rx == 1) {
                            x ^= 15;
                            y ^= 15;
                            now ^= 2;
                        }
                        std::swap(x, y);
                        now ^= 1;
                    }
                }
                steps[turn * 256 + bx * 16 + by] = {static_cast<uint8_t>(d), static_cast<uint8_t>(now)};
            }
    return steps;
}

constexpr std::array<MeshHilbertStep, 4 * 256> kMeshHilbertSteps = MeshHilbertSteps();

uint32_t MeshHilbertCell(uint32_t x, uint32_t y)
{
    static_assert(kMeshGridBits == 16, "four steps of four levels");
    uint32_t d = 0, turn = 0;
    for (int shift = 12; shift >= 0; shift -= 4) {
        const MeshHilbertStep& step = kMeshHilbertSteps[turn * 256 + ((x >> shift) & 15) * 16 + ((y >> shift) & 15)];
        d = (d << 8) | step.position;
        turn = step.turn;
    }
    return d;
}

// Sorts 64-bit keys by their upper 32 bits, keeping the order of equal ones (three passes of 11
// bits: the counts and the places written to stay in the caches).
void MeshRadixSort(std::vector<uint64_t>& keys)
{
    std::vector<uint64_t> other(keys.size());
    constexpr int kBits = 11;
    std::vector<size_t> count(size_t{1} << kBits);
    for (const int shift : {32, 32 + kBits, 32 + 2 * kBits}) {
        std::fill(count.begin(), count.end(), 0);
        for (const uint64_t k : keys)
            ++count[(k >> shift) & ((1u << kBits) - 1)];
        size_t sum = 0;
        for (size_t& c : count) {
            const size_t n = c;
            c = sum;
            sum += n;
        }
        for (const uint64_t k : keys)
            other[count[(k >> shift) & ((1u << kBits) - 1)]++] = k;
        keys.swap(other);
    }
}

// The insertion's rounds: the last takes about half the points, the one before a quarter, and so
// on down to a first round of at least this many points, at most kMeshRoundsMax rounds.
constexpr size_t kMeshFirstRound = 1000;
constexpr int kMeshRoundsMax = 24;

// The vertices (numbered along the curve) in rounds of growing size, each along the curve and
// every other one backwards, so that a round starts where the one before ended. The round of a
// vertex comes from a hash of its number, the same on every run. Each round falls among the
// points of the rounds before, spread over the whole set: few edges have to be flipped and the
// walks stay short, even where the curve leaves a thin shape such as a road and comes back far
// along it.
void MeshRounds(std::vector<int32_t>& order)
{
    const size_t n = order.size();
    int last = 0;
    while (last < kMeshRoundsMax - 1 && (n >> (last + 1)) >= kMeshFirstRound)
        ++last;
    if (last == 0)
        return;
    std::vector<uint8_t> round(n);
    std::array<size_t, kMeshRoundsMax + 1> start{};
    for (size_t i = 0; i < n; ++i) {
        uint64_t z = static_cast<uint64_t>(order[i]) + 0x9E3779B97F4A7C15u;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        z ^= z >> 31;
        round[i] = static_cast<uint8_t>(last - std::min(std::countr_zero(z), last));
        ++start[round[i] + 1u];
    }
    for (int r = 1; r <= last + 1; ++r)
        start[static_cast<size_t>(r)] += start[static_cast<size_t>(r - 1)];
    std::array<size_t, kMeshRoundsMax + 1> next = start;
    std::vector<int32_t> rounds(n);
    for (size_t i = 0; i < n; ++i)
        rounds[next[round[i]]++] = order[i];
    for (int r = last - 1; r >= 0; r -= 2)
        std::reverse(rounds.begin() + static_cast<std::ptrdiff_t>(start[static_cast<size_t>(r)]),
                     rounds.begin() + static_cast<std::ptrdiff_t>(start[static_cast<size_t>(r + 1)]));
    order.swap(rounds);
}

// The points' numbers with their cells of the square grid over their box, as keys (cell above,
// number below) sorted by cell, points of one cell in list order.
std::vector<uint64_t> MeshCellKeys(size_t count, const TinMesh::Source& point)
{
    const TinMesh::Xy p0 = point(0);
    double x0 = p0.x, x1 = x0, y0 = p0.y, y1 = y0;
    for (size_t i = 1; i < count; ++i) {
        const TinMesh::Xy p = point(i);
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // A box too narrow or too wide for a finite scale puts every point into one cell.
    const auto scale = [](double low, double high) {
        const double f = (kMeshGridTop + 0.5) / (high - low);
        return high > low && std::isfinite(f) ? f : 0.0;
    };
    // One scale for both axes, the longer one's, so that the cells stay square: a long road
    // then runs through cells along its length instead of being drawn out to fill the grid.
    const double sx = scale(x0, x1), sy = scale(y0, y1);
    const double f = sx > 0.0 && sy > 0.0 ? std::min(sx, sy) : std::max(sx, sy);
    const auto cell = [](double v) { return v > 0.0 ? static_cast<uint32_t>(std::min(v, kMeshGridTop)) : 0u; };
    std::vector<uint64_t> keys;
    keys.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const TinMesh::Xy p = point(i);
        const uint32_t h = MeshHilbertCell(cell((p.x - x0) * f), cell((p.y - y0) * f));
        keys.push_back((uint64_t{h} << 32) | static_cast<uint32_t>(i));
    }
    MeshRadixSort(keys);
    return keys;
}

} // namespace

inline bool TinMesh::IsGhost(int32_t t) const
{
    const int32_t inf = Inf();
    const auto& v = tv[static_cast<size_t>(t)];
    return v[0] == inf || v[1] == inf || v[2] == inf;
}

inline int TinMesh::Orient(int32_t a, int32_t b, int32_t c) const
{
    const Xy &pa = pts[static_cast<size_t>(a)], &pb = pts[static_cast<size_t>(b)], &pc = pts[static_cast<size_t>(c)];
    return geOrientExact(pa.x, pa.y, pb.x, pb.y, pc.x, pc.y);
}

inline int TinMesh::InCircle(int32_t a, int32_t b, int32_t c, int32_t d) const
{
    const Xy &pa = pts[static_cast<size_t>(a)], &pb = pts[static_cast<size_t>(b)];
    const Xy &pc = pts[static_cast<size_t>(c)], &pd = pts[static_cast<size_t>(d)];
    const int s = geInCircleExact(pa.x, pa.y, pb.x, pb.y, pc.x, pc.y, pd.x, pd.y);
    return s != 0 ? s : OnCircle(a, b, c, d);
}

int TinMesh::OnCircle(int32_t a, int32_t b, int32_t c, int32_t d) const
{
    // On one circle: the earliest of the four points whose lowering moves the answer decides;
    // lowering a point's height pulls it into the circle of the other three.
    std::array<int32_t, 4> order{a, b, c, d};
    std::sort(order.begin(), order.end(), [&](int32_t u, int32_t v) { return Rank(u) < Rank(v); });
    for (const int32_t w : order) {
        int moved = 0; // how the determinant grows with the height of w
        if (w == a)
            moved = Orient(b, c, d);
        else if (w == b)
            moved = -Orient(a, c, d);
        else if (w == c)
            moved = Orient(a, b, d);
        else
            moved = -Orient(a, b, c);
        if (moved != 0)
            return -moved;
    }
    return 0;
}

bool TinMesh::Conflict(int32_t t, int32_t p) const
{
    const int32_t inf = Inf();
    auto [a, b, c] = tv[static_cast<size_t>(t)];
    if (a != inf && b != inf && c != inf)
        return InCircle(a, b, c, p) > 0;
    // Turned so that c is the vertex at infinity: the triangle is the half-plane left of a -> b.
    while (c != inf) {
        const int32_t s = a;
        a = b;
        b = c;
        c = s;
    }
    const int o = Orient(a, b, p);
    if (o != 0)
        return o > 0;
    const Xy &pa = pts[static_cast<size_t>(a)], &pb = pts[static_cast<size_t>(b)], &pp = pts[static_cast<size_t>(p)];
    return (pp.x - pa.x) * (pb.x - pp.x) + (pp.y - pa.y) * (pb.y - pp.y) > 0.0;
}

int32_t TinMesh::NewTriangle(int32_t a, int32_t b, int32_t c)
{
    const auto t = static_cast<int32_t>(tv.size());
    tv.push_back({a, b, c});
    tn.insert(tn.end(), 3, -1);
    return t;
}

void TinMesh::Link(int32_t c, int32_t d)
{
    tn[static_cast<size_t>(c)] = d;
    if (d >= 0)
        tn[static_cast<size_t>(d)] = c;
}

void TinMesh::Merge(int32_t later, int32_t earliest)
{
    slot[static_cast<size_t>(later)] = -1 - earliest;
    ++merged;
}

void TinMesh::OrderFewInCell(std::span<const int32_t> cell, const Source& point,
                             std::vector<int32_t>& order, size_t& kept)
{
    // In list order already: each point is compared with the ones after it.
    std::array<TinMeshKey, kMeshCellCrowd> cellPoints{};
    for (size_t k = 0; k < cell.size(); ++k) {
        const Xy p = point(static_cast<size_t>(cell[k]));
        cellPoints[k] = {p.x, p.y, cell[k]};
    }
    for (size_t a = 0; a < cell.size(); ++a) {
        const TinMeshKey& pa = cellPoints[a];
        if (slot[static_cast<size_t>(pa.index)] < 0)
            continue;
        for (size_t b = a + 1; b < cell.size(); ++b) {
            const TinMeshKey& pb = cellPoints[b];
            if (pb.x == pa.x && pb.y == pa.y && slot[static_cast<size_t>(pb.index)] >= 0)
                Merge(pb.index, pa.index);
        }
        order[kept++] = pa.index;
    }
}

// The crowded cells' points, and the same sorted by place: kept from cell to cell, as a tight
// cluster fills thousands of cells just above the crowd.
struct TinMesh::CellScratch {
    std::vector<TinMeshKey> crowd, places;
};

void TinMesh::OrderCrowdedCell(std::span<const int32_t> cell, const Source& point,
                               CellScratch& scratch, std::vector<int32_t>& order, size_t& kept)
{
    std::vector<TinMeshKey>& crowd = scratch.crowd;
    std::vector<TinMeshKey>& places = scratch.places;
    crowd.clear();
    for (const int32_t v : cell) {
        const Xy p = point(static_cast<size_t>(v));
        crowd.push_back({p.x, p.y, v});
    }
    places = crowd;
    std::sort(places.begin(), places.end(), [](const TinMeshKey& a, const TinMeshKey& b) {
        return a.x < b.x || (a.x == b.x && (a.y < b.y || (a.y == b.y && a.index < b.index)));
    });
    const size_t before = merged;
    for (size_t k = 1, first = 0; k < places.size(); ++k) {
        if (places[k].x == places[first].x && places[k].y == places[first].y)
            Merge(places[k].index, places[first].index);
        else
            first = k;
    }
    if (merged > before)
        std::erase_if(crowd, [&](const TinMeshKey& p) { return slot[static_cast<size_t>(p.index)] < 0; });
    MeshHilbert::Sort(crowd.begin(), crowd.end(), 0, true, true);
    for (const TinMeshKey& p : crowd)
        order[kept++] = p.index;
}

std::vector<int32_t> TinMesh::Order(size_t count, const Source& point)
{
    std::vector<int32_t> order(count);
    if (count == 0)
        return order;
    const std::vector<uint64_t> keys = MeshCellKeys(count, point);
    for (size_t i = 0; i < count; ++i)
        order[i] = static_cast<int32_t>(keys[i] & 0xFFFFFFFFu);
    // Points at one place share a cell: the later ones in a cell are merged into the earliest
    // and left out. Crowded cells (a tight cluster far from the rest) are then ordered by
    // medians within. What is kept is written over the front of the order, which is read ahead.
    size_t kept = 0;
    CellScratch scratch;
    for (size_t i = 0; i < count;) {
        size_t j = i + 1;
        while (j < count && (keys[j] >> 32) == (keys[i] >> 32))
            ++j;
        const std::span<const int32_t> cell(order.data() + i, j - i);
        if (j - i == 1)
            order[kept++] = order[i];
        else if (j - i <= kMeshCellCrowd)
            OrderFewInCell(cell, point, order, kept);
        else
            OrderCrowdedCell(cell, point, scratch, order, kept);
        i = j;
    }
    order.resize(kept);
    return order;
}

TinMesh::TinMesh(size_t count, const Source& point)
{
    slot.assign(count, 0);
    std::vector<int32_t> order = Order(count, point);
    // The distinct points numbered in list order: their priority in ties and their numbers in
    // what the mesh answers.
    std::vector<int32_t> number;
    if (merged > 0) {
        number.resize(count);
        int32_t next = 0;
        for (size_t v = 0; v < count; ++v)
            number[v] = slot[v] < 0 ? -1 : next++;
    }
    // The vertices along the curve, so that neighbours in the mesh lie near each other in
    // memory; inserted in rounds.
    pts.reserve(order.size());
    for (const int32_t v : order)
        pts.push_back(point(static_cast<size_t>(v)));
    insertion.resize(pts.size());
    for (size_t i = 0; i < insertion.size(); ++i)
        insertion[i] = static_cast<int32_t>(i);
    MeshRounds(insertion);
    // The first triangle: the first two points and the first point off their line.
    if (pts.size() >= 3) {
        size_t third = 2;
        while (third < pts.size() && Orient(insertion[0], insertion[1], insertion[third]) == 0)
            ++third;
        if (third < pts.size()) {
            const auto from = static_cast<std::ptrdiff_t>(third);
            std::rotate(insertion.begin() + 2, insertion.begin() + from, insertion.begin() + from + 1);
            spread = true;
        }
    }
    for (size_t i = 0; i < order.size(); ++i)
        slot[static_cast<size_t>(order[i])] = static_cast<int32_t>(i);
    if (merged > 0) {
        for (int32_t& s : slot)
            if (s < 0)
                s = slot[static_cast<size_t>(-1 - s)];
        for (int32_t& v : order)
            v = number[static_cast<size_t>(v)];
    }
    rank = std::move(order);
}

bool TinMesh::Build(size_t every, const std::function<bool(size_t)>& goOn)
{
    tv.clear();
    tn.clear();
    flags.clear();
    ghosts = 0;
    if (!spread)
        return false;
    int32_t a = insertion[0], b = insertion[1];
    const int32_t c = insertion[2];
    if (Orient(a, b, c) < 0)
        std::swap(a, b);
    const size_t reserve = 2 * pts.size() + 8;
    tv.reserve(reserve);
    tn.reserve(3 * reserve);
    const int32_t inf = Inf();
    const int32_t t = NewTriangle(a, b, c);
    const int32_t gab = NewTriangle(b, a, inf);
    const int32_t gbc = NewTriangle(c, b, inf);
    const int32_t gca = NewTriangle(a, c, inf);
    ghosts = 3;
    Link(3 * t, 3 * gbc + 2);
    Link(3 * t + 1, 3 * gca + 2);
    Link(3 * t + 2, 3 * gab + 2);
    Link(3 * gab, 3 * gca + 1);
    Link(3 * gab + 1, 3 * gbc);
    Link(3 * gbc + 1, 3 * gca);
    last = t;
    for (size_t i = 3; i < insertion.size(); ++i) {
        Insert(insertion[i]);
        if (lost)
            return false;
        if (every > 0 && i % every == 0 && goOn && !goOn(i))
            return false;
    }
    return true;
}

int32_t TinMesh::Locate(int32_t p, int32_t& onEdge, int32_t& zeros)
{
    int32_t t = last;
    if (t < 0 || static_cast<size_t>(t) >= tv.size())
        t = 0;
    const int32_t inf = Inf();
    if (IsGhost(t)) {
        for (int32_t c = 3 * t; c < 3 * t + 3; ++c)
            if (Vertex(c) == inf)
                t = tn[static_cast<size_t>(c)] / 3;
    }
    // The walk reads the arrays through plain pointers and keeps its state in locals, which
    // nothing it writes can change (it makes millions of steps).
    const Xy* const at = pts.data();
    const std::array<int32_t, 3>* const corners = tv.data();
    const int32_t* const across = tn.data();
    const Xy q = at[static_cast<size_t>(p)];
    uint32_t turn = random;
    int32_t edge = -1, on = 0;
    // A walk towards p: in a Delaunay mesh it never comes back to a triangle. The edge it came
    // across has p on its inner side and is not asked again.
    int32_t entry = -1;
    // A walk longer than the mesh has triangles has gone round: tests that do not agree (points
    // beyond the exact tests' range) end it, and the build with it.
    for (size_t steps = 0;; ++steps) {
        const std::array<int32_t, 3> v = corners[static_cast<size_t>(t)];
        if (v[0] == inf || v[1] == inf || v[2] == inf)
            break;
        if (steps > tv.size()) {
            lost = true;
            break;
        }
        turn ^= turn << 13;
        turn ^= turn >> 17;
        turn ^= turn << 5;
        const auto r = static_cast<int32_t>(turn % 3);
        edge = -1;
        on = 0;
        bool moved = false;
        for (int32_t k = 0; k < 3; ++k) {
            const int32_t j = k + r < 3 ? k + r : k + r - 3, c = 3 * t + j;
            if (c == entry)
                continue;
            const Xy& a = at[static_cast<size_t>(v[static_cast<size_t>(kMeshNext[j])])];
            const Xy& b = at[static_cast<size_t>(v[static_cast<size_t>(kMeshPrev[j])])];
            const int o = geOrientExact(a.x, a.y, b.x, b.y, q.x, q.y);
            if (o < 0) {
                entry = across[c];
                t = entry / 3;
                moved = true;
                break;
            }
            if (o == 0) {
                edge = c;
                ++on;
            }
        }
        if (!moved)
            break;
    }
    random = turn;
    onEdge = edge;
    zeros = on;
    return t;
}

void TinMesh::Insert(int32_t p)
{
    int32_t onEdge = -1, zeros = 0;
    const int32_t t = Locate(p, onEdge, zeros);
    if (lost)
        return;
    if (IsGhost(t)) {
        Split3(t, p);
        return;
    }
    if (zeros >= 2)
        return; // the point is a vertex already
    if (onEdge >= 0)
        Split4(onEdge, p);
    else
        Split3(t, p);
}

void TinMesh::Split3(int32_t t, int32_t p)
{
    const auto k = static_cast<size_t>(3 * t);
    const auto [a, b, c] = tv[static_cast<size_t>(t)];
    const int32_t n0 = tn[k], n1 = tn[k + 1], n2 = tn[k + 2];
    const bool ghost = IsGhost(t);
    tv[static_cast<size_t>(t)][2] = p;
    const int32_t t1 = NewTriangle(b, c, p);
    const int32_t t2 = NewTriangle(c, a, p);
    if (ghost)
        ++ghosts;
    Link(3 * t, 3 * t1 + 1);
    Link(3 * t + 1, 3 * t2);
    Link(3 * t + 2, n2);
    Link(3 * t1, 3 * t2 + 1);
    Link(3 * t1 + 2, n0);
    Link(3 * t2 + 2, n1);
    last = IsGhost(t) ? (IsGhost(t1) ? t2 : t1) : t;
    Legalize(3 * t + 2);
    Legalize(3 * t1 + 2);
    Legalize(3 * t2 + 2);
}

void TinMesh::Split4(int32_t c, int32_t p)
{
    const int32_t d = tn[static_cast<size_t>(c)];
    const int32_t t = c / 3, u = d / 3;
    const int32_t v = Vertex(c), e1 = Vertex(MeshNext(c));
    const int32_t e2 = Vertex(MeshPrev(c)), w = Vertex(d);
    const int32_t nA = tn[static_cast<size_t>(MeshNext(c))], nB = tn[static_cast<size_t>(MeshPrev(c))];
    const int32_t nC = tn[static_cast<size_t>(MeshNext(d))], nD = tn[static_cast<size_t>(MeshPrev(d))];
    const bool ghostU = IsGhost(u);
    // t becomes (v, e1, p) and u (w, e2, p), written from corner 0.
    tv[static_cast<size_t>(t)] = {v, e1, p};
    tv[static_cast<size_t>(u)] = {w, e2, p};
    const int32_t t2 = NewTriangle(v, p, e2);
    const int32_t u2 = NewTriangle(w, p, e1);
    if (ghostU)
        ++ghosts;
    Link(3 * t, 3 * u2);
    Link(3 * t + 1, 3 * t2 + 2);
    Link(3 * t + 2, nB);
    Link(3 * t2, 3 * u);
    Link(3 * t2 + 1, nA);
    Link(3 * u + 1, 3 * u2 + 2);
    Link(3 * u + 2, nD);
    Link(3 * u2 + 1, nC);
    last = t;
    Legalize(3 * t + 2);
    Legalize(3 * t2 + 1);
    Legalize(3 * u + 2);
    Legalize(3 * u2 + 1);
}

void TinMesh::Legalize(int32_t corner)
{
    stack.push_back(corner);
    while (!stack.empty()) {
        const int32_t c = stack.back();
        stack.pop_back();
        const int32_t d = tn[static_cast<size_t>(c)];
        if (d < 0)
            continue;
        const int32_t u = d / 3;
        if (!Conflict(u, Vertex(c)))
            continue;
        Flip(c);
        // The new point sits at c and at the corner before d; their far edges are the old
        // outer edges.
        stack.push_back(c);
        stack.push_back(3 * u + kMeshPrev[static_cast<size_t>(d - 3 * u)]);
    }
}

void TinMesh::Flip(int32_t c)
{
    const int32_t d = tn[static_cast<size_t>(c)];
    // The two triangles and the corners' places in them, worked out once (millions of flips).
    const int32_t t = c / 3, u = d / 3, jc = c - 3 * t, jd = d - 3 * u;
    std::array<int32_t, 3>& vt = tv[static_cast<size_t>(t)];
    std::array<int32_t, 3>& vu = tv[static_cast<size_t>(u)];
    const int32_t jc1 = kMeshNext[static_cast<size_t>(jc)], jc2 = kMeshPrev[static_cast<size_t>(jc)];
    const int32_t jd1 = kMeshNext[static_cast<size_t>(jd)], jd2 = kMeshPrev[static_cast<size_t>(jd)];
    const int32_t c1 = 3 * t + jc1, c2 = 3 * t + jc2, d1 = 3 * u + jd1, d2 = 3 * u + jd2;
    const int32_t p = vt[static_cast<size_t>(jc)], q = vu[static_cast<size_t>(jd)];
    // p and q are never the vertex at infinity: a flip leaves one triangle on it fewer exactly
    // when the flipped edge ends there.
    const int32_t inf = Inf();
    if (vt[static_cast<size_t>(jc1)] == inf || vt[static_cast<size_t>(jc2)] == inf)
        --ghosts;
    const int32_t A = tn[static_cast<size_t>(c1)], C = tn[static_cast<size_t>(d1)];
    vt[static_cast<size_t>(jc2)] = q;
    vu[static_cast<size_t>(jd2)] = p;
    Link(c, C);
    Link(c1, d1);
    Link(d, A);
    if (!flags.empty()) {
        flags[static_cast<size_t>(c)] = flags[static_cast<size_t>(d1)];
        flags[static_cast<size_t>(d)] = flags[static_cast<size_t>(c1)];
        flags[static_cast<size_t>(c1)] = flags[static_cast<size_t>(d1)] = 0;
    }
    if (!vtri.empty())
        for (const int32_t k : {c, c1, c2, d, d1, d2})
            vtri[static_cast<size_t>(Vertex(k))] = k;
}

void TinMesh::IndexVertices()
{
    flags.assign(3 * tv.size(), 0);
    vtri.assign(pts.size() + 1, -1);
    for (size_t t = 0; t < tv.size(); ++t)
        for (size_t k = 0; k < 3; ++k)
            vtri[static_cast<size_t>(tv[t][k])] = static_cast<int32_t>(3 * t + k);
}

int32_t TinMesh::FindEdge(int32_t u, int32_t v) const
{
    const int32_t start = vtri[static_cast<size_t>(u)];
    if (start < 0)
        return -1;
    int32_t c = start;
    do {
        // c is at u: its triangle is (u, x, y); the corner at y faces u -> x, the one at x faces y -> u.
        if (Vertex(MeshNext(c)) == v)
            return MeshPrev(c);
        if (Vertex(MeshPrev(c)) == v)
            return MeshNext(c);
        c = MeshNext(tn[static_cast<size_t>(MeshNext(c))]);
    } while (c != start);
    return -1;
}

void TinMesh::MarkEdge(int32_t c)
{
    const int32_t d = tn[static_cast<size_t>(c)];
    for (const int32_t k : {c, d}) {
        if (k < 0)
            continue;
        flags[static_cast<size_t>(k)] |= kMeshForced;
        flags[static_cast<size_t>(k)] ^= kMeshRingOdd;
    }
}

int32_t TinMesh::FirstCrossing(int32_t a, int32_t b, int32_t& split) const
{
    const int32_t inf = Inf();
    const Xy& pa = pts[static_cast<size_t>(a)];
    const Xy& pb = pts[static_cast<size_t>(b)];
    const auto ahead = [&](int32_t x) {
        const Xy& px = pts[static_cast<size_t>(x)];
        return (px.x - pa.x) * (pb.x - pa.x) + (px.y - pa.y) * (pb.y - pa.y) > 0.0;
    };
    split = -1;
    const int32_t start = vtri[static_cast<size_t>(a)];
    int32_t c = start;
    do {
        const int32_t x = Vertex(MeshNext(c)), y = Vertex(MeshPrev(c));
        if (x != inf && y != inf) {
            const int ox = Orient(a, x, b), oy = Orient(a, y, b);
            if (ox == 0 && ahead(x)) {
                split = x;
                return -1;
            }
            if (oy == 0 && ahead(y)) {
                split = y;
                return -1;
            }
            if (ox > 0 && oy < 0)
                return c;
        }
        c = MeshNext(tn[static_cast<size_t>(MeshNext(c))]);
    } while (c != start);
    return -1;
}

bool TinMesh::CrossedEdges(int32_t c, int32_t a, int32_t b, int32_t& end, std::vector<Edge>& crossed) const
{
    const int32_t inf = Inf();
    crossed.clear();
    end = b;
    for (;;) {
        if (flags[static_cast<size_t>(c)] & kMeshForced)
            return false;
        const int32_t x = Vertex(MeshNext(c)), y = Vertex(MeshPrev(c));
        crossed.push_back({x, y});
        const int32_t d = tn[static_cast<size_t>(c)];
        const int32_t w = Vertex(d);
        if (w == inf)
            return false;
        if (w == b)
            return true;
        const int o = Orient(a, b, w);
        if (o == 0) {
            end = w;
            return true;
        }
        // x lies right of a -> b and y left; the segment leaves through the side of w's kind.
        c = o > 0 ? MeshNext(d) : MeshPrev(d);
    }
}

bool TinMesh::FlipCrossed(int32_t a, int32_t end, std::vector<Edge>& crossed, std::vector<Edge>& made)
{
    const int32_t inf = Inf();
    made.clear();
    // First in, first out: an edge that cannot be flipped yet goes to the back of the queue.
    size_t guard = 0;
    const size_t guardMax = 64 * (crossed.size() + 4) * (crossed.size() + 4);
    for (size_t head = 0; head < crossed.size(); ++head) {
        if (++guard > guardMax)
            return false;
        const auto [u, v] = crossed[head];
        const int32_t e = FindEdge(u, v);
        if (e < 0)
            return false;
        const int32_t p = Vertex(e);
        const int32_t q = Vertex(tn[static_cast<size_t>(e)]);
        if (p == inf || q == inf)
            return false;
        const int ou = Orient(p, q, u), ov = Orient(p, q, v);
        if (ou == 0 || ov == 0 || (ou > 0) == (ov > 0)) {
            crossed.push_back({u, v});
            continue;
        }
        Flip(e);
        const int op = Orient(a, end, p), oq = Orient(a, end, q);
        if ((op > 0 && oq < 0) || (op < 0 && oq > 0))
            crossed.push_back({p, q});
        else
            made.push_back({p, q});
    }
    crossed.clear();
    return true;
}

void TinMesh::Relegalize(std::vector<Edge>& made)
{
    while (!made.empty()) {
        const auto [u, v] = made.back();
        made.pop_back();
        const int32_t e = FindEdge(u, v);
        if (e < 0 || (flags[static_cast<size_t>(e)] & kMeshForced))
            continue;
        const int32_t d = tn[static_cast<size_t>(e)];
        if (d < 0 || IsGhost(e / 3) || IsGhost(d / 3) || !Conflict(d / 3, Vertex(e)))
            continue;
        const int32_t p = Vertex(e), q = Vertex(d);
        Flip(e);
        made.push_back({p, u});
        made.push_back({p, v});
        made.push_back({q, u});
        made.push_back({q, v});
    }
}

bool TinMesh::Constrain(int32_t a0, int32_t b0)
{
    if (a0 < 0 || b0 < 0 || static_cast<size_t>(a0) >= slot.size() || static_cast<size_t>(b0) >= slot.size())
        return false;
    if (vtri.empty())
        IndexVertices();
    // The pieces of the segment still to force, split at the vertices found on it.
    std::vector<Edge>& work = forcing.work;
    std::vector<Edge>& crossed = forcing.crossed;
    std::vector<Edge>& made = forcing.made;
    work.assign(1, {slot[static_cast<size_t>(a0)], slot[static_cast<size_t>(b0)]});
    while (!work.empty()) {
        const auto [a, b] = work.back();
        work.pop_back();
        if (a == b || vtri[static_cast<size_t>(a)] < 0 || vtri[static_cast<size_t>(b)] < 0)
            continue;
        if (const int32_t e = FindEdge(a, b); e >= 0) {
            MarkEdge(e);
            continue;
        }
        int32_t split = -1;
        const int32_t entry = FirstCrossing(a, b, split);
        if (split >= 0) {
            work.push_back({split, b});
            work.push_back({a, split});
            continue;
        }
        int32_t end = b;
        if (entry < 0 || !CrossedEdges(entry, a, b, end, crossed))
            return false;
        if (end != b)
            work.push_back({end, b});
        if (!FlipCrossed(a, end, crossed, made))
            return false;
        const int32_t forced = FindEdge(a, end);
        if (forced < 0)
            return false;
        MarkEdge(forced);
        Relegalize(made);
    }
    return true;
}

std::vector<std::array<int32_t, 3>> TinMesh::Inside(double maxEdge2) &&
{
    const size_t count = tv.size();
    if (flags.empty())
        return {};
    // Each triangle's side is kept in the flags of its first corner; the walk's work list takes
    // the storage of the vertices' corners, which are not asked any more.
    const auto side = [&](int32_t t) -> uint8_t& { return flags[static_cast<size_t>(3 * t)]; };
    std::vector<int32_t> todo = std::move(vtri);
    // A walk from the triangles on the vertex at infinity, outside; across an edge the side
    // changes where the ring passes an odd number of times, or the walk stops there.
    const auto walk = [&](bool across) {
        todo.clear();
        for (size_t t = 0; t < count; ++t)
            if (IsGhost(static_cast<int32_t>(t))) {
                side(static_cast<int32_t>(t)) |= kMeshSideKnown;
                todo.push_back(static_cast<int32_t>(t));
            }
        while (!todo.empty()) {
            const int32_t t = todo.back();
            todo.pop_back();
            const uint8_t inside = side(t) & kMeshSideInside;
            for (int32_t c = 3 * t; c < 3 * t + 3; ++c) {
                const int32_t d = tn[static_cast<size_t>(c)];
                if (d < 0 || (side(d / 3) & kMeshSideKnown))
                    continue;
                const bool odd = flags[static_cast<size_t>(c)] & kMeshRingOdd;
                if (odd && !across)
                    continue;
                side(d / 3) |= static_cast<uint8_t>(kMeshSideKnown | (odd ? inside ^ kMeshSideInside : inside));
                todo.push_back(d / 3);
            }
        }
    };
    // First the outside as far as the ring. When every edge the ring passes an odd number of
    // times has it on one side, the triangles not reached are inside, cut off by such edges
    // alone; otherwise (a ring that winds round a part twice) the sides are counted across.
    walk(false);
    bool cut = true;
    for (size_t c = 0; c < flags.size() && cut; ++c)
        if (flags[c] & kMeshRingOdd) {
            const int32_t d = tn[c];
            cut = d >= 0 && ((side(static_cast<int32_t>(c / 3)) & kMeshSideKnown) != 0) !=
                                ((side(d / 3) & kMeshSideKnown) != 0);
        }
    if (!cut) {
        for (size_t t = 0; t < count; ++t)
            side(static_cast<int32_t>(t)) &= static_cast<uint8_t>(~(kMeshSideKnown | kMeshSideInside));
        walk(true);
    }
    const uint8_t inside = cut ? 0 : kMeshSideKnown | kMeshSideInside;
    const auto longEdge = [&](int32_t u, int32_t v) {
        const Xy &pu = pts[static_cast<size_t>(u)], &pv = pts[static_cast<size_t>(v)];
        const double dx = pu.x - pv.x, dy = pu.y - pv.y;
        return dx * dx + dy * dy > maxEdge2;
    };
    // The triangles kept are written over the mesh's own, which are read before.
    size_t kept = 0;
    for (size_t t = 0; t < count; ++t) {
        if ((side(static_cast<int32_t>(t)) & (kMeshSideKnown | kMeshSideInside)) != inside)
            continue;
        const auto [a, b, c] = tv[t];
        if (maxEdge2 > 0.0 && (longEdge(a, b) || longEdge(b, c) || longEdge(c, a)))
            continue;
        tv[kept++] = {a, c, b};
    }
    tv.resize(kept);
    // Handed out along the curve by their first vertex (the rounds scatter the triangles in the
    // mesh's arrays), so that whoever goes through them next meets neighbours after each other.
    std::vector<int32_t> start(pts.size() + 1, 0);
    const auto first = [](const std::array<int32_t, 3>& t) { return std::min({t[0], t[1], t[2]}); };
    for (const auto& t : tv)
        ++start[static_cast<size_t>(first(t)) + 1];
    for (size_t v = 1; v < start.size(); ++v)
        start[v] += start[v - 1];
    std::vector<std::array<int32_t, 3>> sorted(tv.size());
    for (const auto& t : tv)
        sorted[static_cast<size_t>(start[static_cast<size_t>(first(t))]++)] = {Rank(t[0]), Rank(t[1]), Rank(t[2])};
    return sorted;
}
