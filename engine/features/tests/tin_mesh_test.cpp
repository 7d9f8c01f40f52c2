// The triangulation on point sets from real surveys and their hard cases: regular polygons,
// rotated and offset grids, circles, rings, profiles, near and exact duplicates, clusters, tiny
// boxes and concave rings. Every mesh is checked with exact predicates (clockwise, each edge once,
// the ring's area covered, no vertex inside the circle across any inner edge) and compared with
// qdelaunay where the points are in general position.
#include "engine/features/tests/tin_test_support.h"
#include "engine/geometry/ge_exact.h"
#include "engine/geometry/ge_polyline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>

namespace {

constexpr double kMeshPi = 3.14159265358979323846;
using Trio = std::array<int32_t, 3>;

int Orient(const CTinPoint& a, const CTinPoint& b, const CTinPoint& c)
{
    return geOrientExact(a.x, a.y, b.x, b.y, c.x, c.y);
}

double RingArea(const std::vector<CTinPoint*>& ring)
{
    double area = 0.0;
    const CTinPoint& o = *ring[0];
    for (size_t i = 0; i < ring.size(); ++i) {
        const CTinPoint &p = *ring[i], &q = *ring[(i + 1) % ring.size()];
        area += (p.x - o.x) * (q.y - o.y) - (q.x - o.x) * (p.y - o.y);
    }
    return std::fabs(area) / 2.0;
}

// Checks the model's mesh against its boundary; the number of faults.
void ExpectSoundMesh(const CTinModel& m)
{
    std::map<std::pair<const CTinPoint*, const CTinPoint*>, const CTinPoint*> opposite;
    double area = 0.0;
    std::set<const CTinPoint*> used;
    size_t faults = 0;
    for (const CTinTrian* t = m.FirstTrian(); t; t = t->NextTrian()) {
        const CTinPoint &a = *t->pt[0], &b = *t->pt[1], &c = *t->pt[2];
        if (Orient(a, b, c) >= 0)
            ++faults;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2.0;
        for (int k = 0; k < 3; ++k) {
            const CTinPoint* from = t->pt[static_cast<size_t>(k)];
            const CTinPoint* to = t->pt[static_cast<size_t>((k + 1) % 3)];
            if (!opposite.emplace(std::make_pair(from, to), t->pt[static_cast<size_t>((k + 2) % 3)]).second)
                ++faults;
            used.insert(from);
        }
    }
    EXPECT_EQ(faults, 0u) << "triangles not clockwise or edges used twice the same way";
    std::set<std::pair<const CTinPoint*, const CTinPoint*>> ring;
    const auto& bnd = m.Boundary();
    for (size_t i = 0; i < bnd.size(); ++i) {
        ring.insert({bnd[i], bnd[(i + 1) % bnd.size()]});
        ring.insert({bnd[(i + 1) % bnd.size()], bnd[i]});
    }
    size_t notDelaunay = 0;
    for (const auto& [edge, c] : opposite) {
        const auto back = opposite.find({edge.second, edge.first});
        if (back == opposite.end() || ring.count(edge))
            continue;
        const CTinPoint &a = *edge.first, &b = *edge.second, &d = *back->second;
        // (a, b, c) is clockwise: (a, c, b) counter-clockwise.
        if (geInCircleExact(a.x, a.y, c->x, c->y, b.x, b.y, d.x, d.y) > 0)
            ++notDelaunay;
    }
    EXPECT_EQ(notDelaunay, 0u) << "edges whose far vertex lies inside the circle";
    const double want = RingArea(bnd);
    EXPECT_NEAR(area, want, 1e-9 * want) << "the ring is not covered once";
    size_t unused = 0;
    for (const CTinPoint* p = m.FirstPoint(); p; p = p->NextPoint())
        unused += p->triClass != 0 && !used.count(p) ? 1 : 0;
    EXPECT_EQ(unused, 0u) << "vertices of no triangle";
}

bool HaveQdelaunay()
{
    return std::system("command -v qdelaunay >/dev/null 2>&1") == 0;
}

// qdelaunay's triangles of the model's vertices, by point number.
// The points go to it as offsets from the first one, which keeps their digits as ours are kept;
// points on one circle need its point above them (Qz).
std::set<Trio> QhullTriangles(const CTinModel& m, const std::string& tag, bool general)
{
    std::vector<const CTinPoint*> taken;
    for (const CTinPoint* p = m.FirstPoint(); p; p = p->NextPoint())
        if (p->triClass != 0)
            taken.push_back(p);
    const std::string in = testing::TempDir() + "tin_mesh_" + tag + ".txt", out = in + ".out";
    if (std::FILE* f = std::fopen(in.c_str(), "w")) {
        std::fprintf(f, "2\n%zu\n", taken.size());
        for (const CTinPoint* p : taken)
            std::fprintf(f, "%.17g %.17g\n", p->x - taken[0]->x, p->y - taken[0]->y);
        std::fclose(f);
    }
    std::set<Trio> result;
    if (std::system(("qdelaunay Qt " + std::string(general ? "" : "Qz ") + "i < " + in + " > " + out).c_str()) != 0)
        return result;
    if (std::FILE* f = std::fopen(out.c_str(), "r")) {
        int count = 0;
        if (std::fscanf(f, "%d", &count) == 1)
            for (int i = 0; i < count; ++i) {
                Trio t{};
                if (std::fscanf(f, "%d %d %d", &t[0], &t[1], &t[2]) != 3)
                    break;
                for (int32_t& v : t)
                    v = taken[static_cast<size_t>(v)]->number;
                std::sort(t.begin(), t.end());
                result.insert(t);
            }
        std::fclose(f);
    }
    std::remove(in.c_str());
    std::remove(out.c_str());
    return result;
}

std::set<Trio> OurTriangles(const CTinModel& m)
{
    std::set<Trio> out;
    for (const CTinTrian* t = m.FirstTrian(); t; t = t->NextTrian()) {
        Trio n{t->pt[0]->number, t->pt[1]->number, t->pt[2]->number};
        std::sort(n.begin(), n.end());
        out.insert(n);
    }
    return out;
}

std::vector<TinXyz> Polygon(int n, double r, double cx = 0.0, double cy = 0.0, double turn = 0.0)
{
    std::vector<TinXyz> p;
    for (int k = 0; k < n; ++k) {
        const double a = turn + 2.0 * kMeshPi * k / n;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a), static_cast<double>(k % 4)});
    }
    return p;
}

std::vector<TinXyz> Grid(int nx, int ny, double step, double x0, double y0, double turn)
{
    std::vector<TinXyz> p;
    const double c = std::cos(turn), s = std::sin(turn);
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            p.push_back({x0 + step * (i * c - j * s), y0 + step * (i * s + j * c), (i + j) * 0.5});
    return p;
}

std::vector<TinXyz> Random(size_t n, uint32_t seed, double x0, double y0, double w, double h)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<TinXyz> p;
    for (size_t i = 0; i < n; ++i)
        p.push_back({x0 + w * u(random), y0 + h * u(random), 100.0 + 10.0 * u(random)});
    return p;
}

std::vector<TinXyz> Clusters(int count, size_t each, double spread, double x0, double y0, uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<TinXyz> p;
    for (int k = 0; k < count; ++k) {
        const double cx = x0 + 1000.0 * u(random), cy = y0 + 1000.0 * u(random);
        for (size_t i = 0; i < each; ++i)
            p.push_back({cx + spread * u(random), cy + spread * u(random), u(random)});
    }
    return p;
}

std::vector<TinXyz> Profiles()
{
    std::vector<TinXyz> p;
    for (int line = 0; line < 30; ++line)
        for (int station = 0; station < 60; ++station)
            p.push_back({4.5e6 + 10.0 * line + 0.001 * (station % 3), 5.5e6 + 2.0 * station, 300.0 + 0.1 * station});
    return p;
}

std::vector<TinXyz> Twins(size_t n, double gap, uint32_t seed)
{
    std::vector<TinXyz> p = Random(n, seed, 0.0, 0.0, 100.0, 100.0);
    for (size_t i = 0; i < n; ++i)
        p.push_back({p[i].x + gap, p[i].y + gap, p[i].z});
    return p;
}

std::vector<TinXyz> WithDuplicates(std::vector<TinXyz> p, size_t count, uint32_t seed)
{
    std::mt19937 random(seed);
    const size_t n = p.size();
    for (size_t i = 0; i < count; ++i)
        p.push_back(p[random() % n]);
    return p;
}

} // namespace

TEST(TinMesh, HardPointSetsGiveSoundDelaunayMeshes)
{
    struct Case {
        const char* name;
        std::vector<TinXyz> points;
        int qhull; // 2: in general position, qdelaunay's triangles must be ours; 1: their count; 0: not compared
    };
    const std::vector<TinXyz> square{{0, 0, 1}, {10, 0, 2}, {10, 10, 3}, {0, 10, 4}};
    const Case cases[] = {
        {"regular 9-gon", Polygon(9, 5.0), 1},
        {"regular 12-gon and its centre", TinJoin(Polygon(12, 5.0), {{0, 0, 9}}), 1},
        {"4 x 4 grid turned 30 degrees", Grid(4, 4, 1.0, 0.0, 0.0, kMeshPi / 6.0), 1},
        {"10 x 10 grid of 0.1 at survey coordinates", Grid(10, 10, 0.1, 4.5e6, 5.5e6, 0.0), 1},
        // Its sides' points lie off their lines by rounding: the mesh's outline passes through
        // them, where qhull's hull leaves those inside it within, so only the exact checks judge.
        {"grid turned 17 degrees at survey coordinates", Grid(25, 20, 2.0, 4.5e6, 5.5e6, 0.3), 0},
        {"three circles", TinJoin(TinJoin(Polygon(60, 50.0), Polygon(60, 30.0, 20.0, 5.0, 0.1)), Polygon(40, 80.0, -10.0, 0.0, 0.05)), 1},
        {"concentric rings", [] {
             std::vector<TinXyz> p{{0, 0, 0}};
             for (int r = 1; r <= 8; ++r)
                 p = TinJoin(p, Polygon(36, 10.0 * r));
             return p;
         }(), 1},
        {"survey profiles", Profiles(), 1},
        {"points 1e-6 apart", Twins(300, 1e-6, 3), 2},
        {"2,000 points in a 0.3 box", Random(2000, 4, 4.5e6, 5.5e6, 0.3, 0.3), 2},
        // Points a millimetre apart 1 km from the next cluster: qhull's own rounding drops some
        // as coplanar, so only the exact checks judge this mesh.
        {"tight clusters in metres", Clusters(12, 150, 0.01, 4.5e6, 5.5e6, 5), 0},
        {"lines through a random set", [] {
             std::vector<TinXyz> p = Random(300, 13, 0.0, 0.0, 100.0, 100.0);
             for (int i = 0; i < 300; ++i) {
                 p.push_back({static_cast<double>(i) / 3.0, 2.0 * i / 9.0, 0.0});
                 if (i % 3 == 0)
                     p.push_back({50.0, static_cast<double>(i % 100), 1.0});
             }
             return p;
         }(), 1},
        {"uniform", Random(3000, 6, 0.0, 0.0, 1000.0, 1000.0), 2},
        {"uniform at 1e7", Random(2000, 7, 1e7, 1e7, 500.0, 500.0), 2},
        {"duplicates at the hull's corners", TinJoin(WithDuplicates(square, 4, 8), Random(200, 9, 1.0, 1.0, 8.0, 8.0)), 2},
        {"100 duplicates among 1,000 points", WithDuplicates(Random(900, 10, 0.0, 0.0, 50.0, 50.0), 100, 11), 2},
        {"two far control points", TinJoin(Random(2000, 12, 0.0, 0.0, 1000.0, 1000.0), {{1e5, 3e4, 0}, {-4e4, 1e5, 0}}), 2},
        // Enough points to be inserted in several rounds, with copies and squares on one circle.
        {"turned grid of 4,800 with 300 copies", WithDuplicates(Grid(80, 60, 1.0, 4.5e6, 5.5e6, kMeshPi / 6.0), 300, 14), 0},
    };
    const bool qhull = HaveQdelaunay();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTinModel m;
        TinFill(m, c.points);
        ASSERT_TRUE(m.BndAuto(0.0));
        uint32_t vertices = 0, triangles = 0;
        ASSERT_TRUE(m.Triangulate(&vertices, &triangles));
        EXPECT_EQ(triangles, m.TrianCount());
        ExpectSoundMesh(m);
        if (!qhull || c.qhull == 0)
            continue;
        const std::set<Trio> theirs = QhullTriangles(m, std::to_string(&c - cases), c.qhull == 2);
        if (c.qhull == 2)
            EXPECT_EQ(OurTriangles(m), theirs);
        else
            EXPECT_EQ(m.TrianCount(), theirs.size());
    }
    if (!qhull)
        GTEST_SKIP() << "qdelaunay (Debian's qhull-bin) is not installed: the meshes were checked alone";
}

TEST(TinMesh, PointsOnOneCircleAreFannedFromTheEarliestWhateverTheOrder)
{
    // The twelve points of whole coordinates on a circle of radius 5, in two orders: the same
    // triangles, all at the earliest point.
    const int circle[12][2] = {{5, 0}, {4, 3}, {3, 4}, {0, 5}, {-3, 4}, {-4, 3},
                               {-5, 0}, {-4, -3}, {-3, -4}, {0, -5}, {3, -4}, {4, -3}};
    for (const bool reversed : {false, true}) {
        std::vector<TinXyz> p;
        for (const auto& c : circle)
            p.push_back({4.5e6 + c[0], 5.5e6 + c[1], 1.0});
        if (reversed)
            std::reverse(p.begin() + 1, p.end());
        CTinModel m;
        TinFill(m, p);
        ASSERT_TRUE(m.BndAuto(0.0));
        ASSERT_TRUE(m.Triangulate(nullptr, nullptr));
        EXPECT_EQ(m.TrianCount(), 10u);
        for (const CTinTrian* t = m.FirstTrian(); t; t = t->NextTrian())
            EXPECT_TRUE(t->pt[0]->number == 0 || t->pt[1]->number == 0 || t->pt[2]->number == 0);
    }
}

TEST(TinMesh, ConcaveRingsFromPathsBoundTheMesh)
{
    // A comb with five teeth and points in its gaps, a square with a hole, and star-shaped rings
    // with points around.
    std::vector<std::vector<CGePoint>> rings;
    std::vector<CGePoint> comb{{0, 0}};
    for (int k = 0; k < 5; ++k) {
        comb.push_back({4.0 * k, 10});
        comb.push_back({4.0 * k + 2.0, 10});
        comb.push_back({4.0 * k + 2.0, 1});
        comb.push_back({4.0 * k + 4.0, 1});
    }
    comb.back() = {20, 0};
    rings.push_back(comb);
    // A square whose hole is reached along a slit walked both ways: the hole stays outside.
    rings.push_back({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}, {3, 3}, {7, 3}, {7, 7}, {3, 7}, {3, 3}});
    std::mt19937 random(17);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int k = 0; k < 40; ++k) {
        const int n = 5 + static_cast<int>(u(random) * 30);
        std::vector<double> angles;
        for (int i = 0; i < n; ++i)
            angles.push_back(2.0 * kMeshPi * u(random));
        std::sort(angles.begin(), angles.end(), std::greater<>()); // clockwise
        std::vector<CGePoint> star;
        for (const double a : angles) {
            const double r = 2.0 + 8.0 * u(random);
            star.push_back({4.5e6 + r * std::cos(a), 5.5e6 + r * std::sin(a)});
        }
        rings.push_back(star);
    }
    for (size_t k = 0; k < rings.size(); ++k) {
        SCOPED_TRACE(k);
        const std::vector<CGePoint>& ring = rings[k];
        CTinModel m;
        // A place the ring passes again is the same point.
        std::vector<CGePoint> placed;
        std::vector<int32_t> numbers;
        for (const CGePoint& p : ring) {
            const auto at = std::find_if(placed.begin(), placed.end(),
                                         [&](const CGePoint& q) { return q.x == p.x && q.y == p.y; });
            numbers.push_back(static_cast<int32_t>(at - placed.begin()));
            if (at == placed.end()) {
                placed.push_back(p);
                m.AddPoint(p.x, p.y, 1.0);
            }
        }
        double x0 = ring[0].x, x1 = x0, y0 = ring[0].y, y1 = y0;
        for (const CGePoint& p : ring) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        for (int i = 0; i < 300; ++i)
            m.AddPoint(x0 + (x1 - x0) * u(random), y0 + (y1 - y0) * u(random), 2.0);
        m.UpdateExtents();
        CGePolyline path;
        for (size_t i = 0; i < ring.size(); ++i)
            path.AddVertex(ring[i], numbers[i], 0.0, 0.0);
        ASSERT_TRUE(m.BndFromPath(path));
        uint32_t vertices = 0, triangles = 0;
        ASSERT_TRUE(m.Triangulate(&vertices, &triangles));
        ExpectSoundMesh(m);
        size_t outside = 0;
        for (const CTinTrian* t = m.FirstTrian(); t; t = t->NextTrian())
            outside += gePointInPolygon({t->Plane().xc, t->Plane().yc}, ring) != kGeInside ? 1 : 0;
        EXPECT_EQ(outside, 0u);
    }
}

TEST(TinMesh, DuplicatesAreMergedBeforeTheBoundary)
{
    // Every corner of a square twice, the copy first once and last once; a point inside.
    const std::vector<TinXyz> points{{0, 0, 1}, {0, 0, 2}, {0, 10, 3}, {10, 10, 4}, {10, 0, 5},
                                     {5, 5, 6}, {0, 10, 7}, {10, 10, 8}, {10, 0, 9}};
    CTinModel m;
    TinFill(m, points);
    ASSERT_TRUE(m.BndAuto(0.0));
    std::vector<int32_t> ring;
    for (const CTinPoint* p : m.Boundary())
        ring.push_back(p->number);
    EXPECT_EQ(ring, (std::vector<int32_t>{0, 2, 3, 4})) << "the first of each place stays";
    uint32_t vertices = 0, triangles = 0;
    ASSERT_TRUE(m.Triangulate(&vertices, &triangles));
    EXPECT_EQ(vertices, 5u);
    EXPECT_EQ(triangles, 4u);
    ExpectSoundMesh(m);
}
