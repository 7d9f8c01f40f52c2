// Triangulation of uniform points (10^5 and 10^6), of skewed sets (two control points 100 km
// from 10^5 points in a square kilometre; twelve tight clusters), of a 1000 x 1000 grid and of
// surveyed roads (straight, a design model of sections only, curved) inside their automatic
// boundary, beside CGAL's Delaunay triangulation (where the bench preset found
// CGAL) and Debian's qdelaunay on the same points. The summary gives each time as a ratio to the
// peers and each skewed set's time as a ratio to the uniform set of its size, and the model's
// bytes per point; the whole path with the automatic boundary per point against the uniform set
// and against CGAL; and the automatic boundary of each set as a ratio to our triangulation.
#include "engine/features/bench/tin_peer.h"
#include "engine/features/tin_model.h"
#include "engine/features/tin_triangulator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

namespace {

enum TinBenchSet : int64_t {
    kUniform1e5,
    kUniform1e6,
    kFarControl,
    kClusters,
    kGrid,
    kRoad1e5,
    kRoad1e6,
    kDesign1e5,
    kCurved,
    kUniformCurved,
    kSetCount
};
const char* const kSetNames[kSetCount] = {"uniform 1e5",
                                          "uniform 1e6",
                                          "1e5 and two far control points",
                                          "1e5 in twelve tight clusters",
                                          "1000 x 1000 grid",
                                          "straight road 1e5",
                                          "straight road 1e6",
                                          "design model road 1e5",
                                          "curved road 2.3 km",
                                          "uniform as the curved road"};
// The uniform set each set's time is compared with.
const TinBenchSet kSetBase[kSetCount] = {kUniform1e5, kUniform1e6, kUniform1e5, kUniform1e5, kUniform1e6,
                                         kUniform1e5, kUniform1e6, kUniform1e5, kUniformCurved, kUniformCurved};
// The curved road's count, which its uniform companion takes.
constexpr int64_t kCurvedCount = 16800;

// A road as a surveyor measures it: five lines 6 m apart with a station every `step` and a cross
// section every 20 m (a point every metre between the lines), or, for a design model, a section
// of 21 points every `step` only; straight at 30 degrees or along an arc of 900 m radius.
void FillRoad(CTinModel& m, int64_t count, double step, bool design, bool curved)
{
    const double x0 = 512345.678, y0 = 5412345.678, c = std::cos(0.5235987755982988), s = std::sin(0.5235987755982988);
    int64_t made = 0;
    const auto put = [&](double along, double across) {
        if (made++ >= count)
            return;
        double x = c * along - s * across, y = s * along + c * across;
        if (curved) {
            const double r = 900.0 + across, a = along / 900.0;
            x = r * std::sin(a), y = 900.0 - r * std::cos(a);
        }
        m.AddPoint(x0 + x, y0 + y, 100.0 + 0.01 * along + 0.02 * across);
    };
    for (int64_t i = 0; made < count; ++i) {
        const double along = static_cast<double>(i) * step;
        if (design) {
            for (int k = 0; k <= 20; ++k)
                put(along, -12.0 + 1.2 * k);
            continue;
        }
        for (int line = 0; line < 5; ++line)
            put(along, -12.0 + 6.0 * line);
        if (i > 0 && i % std::llround(20.0 / step) == 0)
            for (int k = 0; k <= 24; ++k)
                if (k % 6 != 0)
                    put(along, -12.0 + k);
    }
}

void FillSet(CTinModel& m, int64_t set)
{
    std::mt19937_64 random(static_cast<uint64_t>(set) + 1);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const double x0 = 4.5e6, y0 = 5.5e6;
    switch (set) {
    case kUniform1e5:
    case kUniform1e6:
    case kUniformCurved:
        for (int64_t i = 0, n = set == kUniform1e5 ? 100000 : set == kUniform1e6 ? 1000000 : kCurvedCount; i < n; ++i)
            m.AddPoint(x0 + 1000.0 * u(random), y0 + 1000.0 * u(random), 100.0 * u(random));
        break;
    case kRoad1e5:
    case kRoad1e6:
        FillRoad(m, set == kRoad1e5 ? 100000 : 1000000, 0.5, false, false);
        break;
    case kDesign1e5:
        FillRoad(m, 100000, 5.0, true, false);
        break;
    case kCurved:
        FillRoad(m, kCurvedCount, 0.8, false, true);
        break;
    case kFarControl:
        for (int64_t i = 0; i < 100000; ++i)
            m.AddPoint(x0 + 1000.0 * u(random), y0 + 1000.0 * u(random), 100.0 * u(random));
        m.AddPoint(x0 + 100000.0, y0 + 500.0, 0.0);
        m.AddPoint(x0 + 500.0, y0 - 100000.0, 0.0);
        break;
    case kClusters:
        for (int k = 0; k < 12; ++k) {
            const double cx = x0 + 1000.0 * u(random), cy = y0 + 1000.0 * u(random);
            for (int64_t i = 0; i < 100000 / 12; ++i)
                m.AddPoint(cx + 0.5 * u(random), cy + 0.5 * u(random), u(random));
        }
        break;
    default:
        for (int64_t j = 0; j < 1000; ++j)
            for (int64_t i = 0; i < 1000; ++i)
                m.AddPoint(x0 + static_cast<double>(i), y0 + static_cast<double>(j), static_cast<double>((i * j) % 7));
        break;
    }
    m.UpdateExtents();
}

// One model per point set, its boundary made once.
CTinModel& Model(int64_t set)
{
    static std::map<int64_t, std::unique_ptr<CTinModel>> models;
    auto& m = models[set];
    if (!m) {
        m = std::make_unique<CTinModel>();
        FillSet(*m, set);
        m->BndAuto(0.0);
    }
    return *m;
}

[[maybe_unused]] std::vector<std::pair<double, double>> Points(int64_t set)
{
    std::vector<std::pair<double, double>> out;
    const CTinModel& m = Model(set);
    for (const CTinPoint* p = m.FirstPoint(); p; p = p->NextPoint())
        out.emplace_back(p->x, p->y);
    return out;
}

std::string PointsFile(int64_t set)
{
    const std::string name = "/tmp/tin_bench_" + std::to_string(getpid()) + "_" + std::to_string(set) + ".txt";
    if (std::FILE* f = std::fopen(name.c_str(), "w")) {
        const CTinModel& m = Model(set);
        std::fprintf(f, "2\n%zu\n", m.PointCount());
        for (const CTinPoint* p = m.FirstPoint(); p; p = p->NextPoint())
            std::fprintf(f, "%.17g %.17g\n", p->x, p->y);
        std::fclose(f);
    }
    return name;
}

// Seconds per run of each kind on each set, for the summary.
std::map<std::pair<std::string, int64_t>, double>& Seconds()
{
    static std::map<std::pair<std::string, int64_t>, double> seconds;
    return seconds;
}

// The fastest of the runs of a kind on a set: the first run of a process also pays for growing
// its heap, which the later ones reuse.
void Keep(const char* kind, int64_t set, double seconds)
{
    const auto [it, made] = Seconds().try_emplace({kind, set}, seconds);
    if (!made)
        it->second = std::min(it->second, seconds);
}

// Processor seconds of this process, and of the children it waited for (qdelaunay): on a busy
// machine they compare where wall time does not.
double Now()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double ChildrenNow()
{
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// The triangulator's work: the points inside the boundary, the ring and the mesh.
void BM_TinTriangulate(benchmark::State& state)
{
    const CTinModel& m = Model(state.range(0));
    state.SetLabel(kSetNames[state.range(0)]);
    for (auto _ : state) {
        const double start = Now();
        CTinTriangulator t;
        std::vector<int32_t> classes;
        m.PrepareTriangulator(t, classes);
        t.Run(0.0, nullptr, 0);
        Keep("ours", state.range(0), Now() - start);
        state.counters["triangles"] = t.TriangleCount();
    }
    state.counters["points"] = static_cast<double>(m.PointCount());
}

// The automatic boundary alone (no search distance) over the model's points.
void BM_TinBndAuto(benchmark::State& state)
{
    CTinModel& m = Model(state.range(0));
    state.SetLabel(kSetNames[state.range(0)]);
    for (auto _ : state) {
        const double start = Now();
        benchmark::DoNotOptimize(m.BndAuto(0.0));
        Keep("boundary", state.range(0), Now() - start);
        state.counters["ring"] = static_cast<double>(m.Boundary().size());
    }
}

// The whole model operation (the automatic boundary, then the triangulation with the model's
// triangles made), timed from the filled model, and the model's heap per point.
void BM_TinTriangulateModel(benchmark::State& state)
{
    state.SetLabel(kSetNames[state.range(0)]);
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        auto m = std::make_unique<CTinModel>();
        FillSet(*m, state.range(0));
        const double start = Now();
        const bool bounded = m->BndAuto(0.0);
        uint32_t points = 0, triangles = 0;
        const bool done = m->Triangulate(&points, &triangles);
        Keep("whole", state.range(0), Now() - start);
        const size_t after = mallinfo2().uordblks;
        if (!bounded || !done || points != m->PointCount())
            state.SkipWithError("the automatic boundary or the triangulation did not take every point");
        state.counters["triangles"] = triangles;
        state.counters["ring"] = static_cast<double>(m->Boundary().size());
        state.counters["bytes_per_point"] = static_cast<double>(after - before) / static_cast<double>(m->PointCount());
    }
}

#ifdef ZV_BENCH_CGAL
void BM_Cgal(benchmark::State& state)
{
    const auto points = Points(state.range(0));
    state.SetLabel(kSetNames[state.range(0)]);
    for (auto _ : state) {
        const double start = Now();
        state.counters["triangles"] = static_cast<double>(tinPeerCgalTriangles(points));
        Keep("CGAL", state.range(0), Now() - start);
    }
}
#endif

// qdelaunay on the same points, reading the same coordinates as text.
void BM_Qdelaunay(benchmark::State& state)
{
    if (std::system("command -v qdelaunay >/dev/null 2>&1") != 0) {
        state.SkipWithError("qdelaunay (Debian's qhull-bin) is not installed");
        return;
    }
    const std::string file = PointsFile(state.range(0));
    state.SetLabel(kSetNames[state.range(0)]);
    for (auto _ : state) {
        const double start = ChildrenNow();
        benchmark::DoNotOptimize(std::system(("qdelaunay Qt i < " + file + " > /dev/null").c_str()));
        Keep("qdelaunay", state.range(0), ChildrenNow() - start);
    }
    std::remove(file.c_str());
}


void PrintSummary()
{
    const auto& s = Seconds();
    const auto get = [&](const char* kind, int64_t set) {
        const auto it = s.find({kind, set});
        return it == s.end() ? 0.0 : it->second;
    };
    std::printf("\nTriangulation processor time, the fastest run of each, as ratios (below 1: ours is faster):\n");
    for (int64_t set = 0; set < kSetCount; ++set) {
        const double ours = get("ours", set);
        std::printf("  %-32s ours %.3f s", kSetNames[set], ours);
        for (const char* peer : {"CGAL", "qdelaunay"})
            if (const double t = get(peer, set); t > 0.0)
                std::printf(", to %s %.2f", peer, ours / t);
        if (const double base = get("ours", kSetBase[set]); set != kSetBase[set] && base > 0.0)
            std::printf(", to %s %.2f", kSetNames[kSetBase[set]], ours / base);
        std::printf("\n");
    }
    std::printf("\nThe whole path (automatic boundary, triangulation, model triangles), the fastest run, time per\n"
                "point as a ratio to the uniform set it is compared with, and the time as a ratio to CGAL's\n"
                "triangulation of the same points:\n");
    for (int64_t set = 0; set < kSetCount; ++set) {
        const double whole = get("whole", set);
        if (whole <= 0.0)
            continue;
        std::printf("  %-32s whole %.3f s", kSetNames[set], whole);
        const double base = get("whole", kSetBase[set]);
        const double n = static_cast<double>(Model(set).PointCount()), nBase = static_cast<double>(Model(kSetBase[set]).PointCount());
        if (set != kSetBase[set] && base > 0.0)
            std::printf(", per point to %s %.2f", kSetNames[kSetBase[set]], (whole / n) / (base / nBase));
        if (const double cgal = get("CGAL", set); cgal > 0.0)
            std::printf(", to CGAL %.2f", whole / cgal);
        std::printf("\n");
    }
    std::printf("\nAutomatic boundary processor time, the fastest run, as a ratio to our triangulation:\n");
    for (int64_t set = 0; set < kSetCount; ++set)
        if (const double ours = get("ours", set), boundary = get("boundary", set); ours > 0.0)
            std::printf("  %-32s boundary %.3f s, to ours %.3f\n", kSetNames[set], boundary, boundary / ours);
}

} // namespace

// Set by set, ours and the peers in turn, so that each meets the heap as the others leave it;
// three runs each (one of qdelaunay, a process of its own and many times slower).
void RegisterSets()
{
    using Function = void (*)(benchmark::State&);
    struct Kind {
        const char* name;
        Function function;
        int runs;
    };
    const Kind kinds[] = {
        {"BM_TinTriangulate", BM_TinTriangulate, 3},
#ifdef ZV_BENCH_CGAL
        {"BM_Cgal", BM_Cgal, 3},
#endif
        {"BM_Qdelaunay", BM_Qdelaunay, 1},
        {"BM_TinBndAuto", BM_TinBndAuto, 3},
    };
    for (int64_t set = 0; set < kSetCount; ++set)
        for (const Kind& k : kinds)
            benchmark::RegisterBenchmark((std::string(k.name) + "/" + std::to_string(set)).c_str(), k.function)
                ->Arg(set)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->Repetitions(k.runs);
    for (int64_t set = 0; set < kSetCount; ++set)
        benchmark::RegisterBenchmark(("BM_TinTriangulateModel/" + std::to_string(set)).c_str(), BM_TinTriangulateModel)
            ->Arg(set)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(3);
}

int main(int argc, char** argv)
{
    RegisterSets();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    return 0;
}
