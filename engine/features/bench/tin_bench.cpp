// Triangulation of random points (10^4 to 10^6) and of a 1000 x 1000 grid inside their automatic
// boundary, with Debian's qdelaunay timed on the same points beside it.
#include "engine/features/tin_model.h"
#include "engine/features/tin_triangulator.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

namespace {

constexpr int64_t kGridSide = 1000;

// One model per point set, its boundary made once.
CTinModel& Model(int64_t n)
{
    static std::map<int64_t, std::unique_ptr<CTinModel>> models;
    auto& m = models[n];
    if (!m) {
        m = std::make_unique<CTinModel>();
        if (n < 0) {
            for (int64_t j = 0; j < kGridSide; ++j)
                for (int64_t i = 0; i < kGridSide; ++i)
                    m->AddPoint(static_cast<double>(i), static_cast<double>(j), static_cast<double>((i * j) % 7));
        } else {
            std::mt19937_64 random(static_cast<uint64_t>(n));
            std::uniform_real_distribution<double> c(0.0, 1000.0);
            for (int64_t i = 0; i < n; ++i)
                m->AddPoint(c(random), c(random), c(random) / 10.0);
        }
        m->UpdateExtents();
        m->BndAuto(0.0);
    }
    return *m;
}

std::string PointsFile(int64_t n)
{
    const std::string name = "/tmp/tin_bench_" + std::to_string(getpid()) + "_" + std::to_string(n) + ".txt";
    if (std::FILE* f = std::fopen(name.c_str(), "w")) {
        const CTinModel& m = Model(n);
        std::fprintf(f, "2\n%zu\n", m.PointCount());
        for (const CTinPoint* p = m.FirstPoint(); p; p = p->NextPoint())
            std::fprintf(f, "%.17g %.17g\n", p->x, p->y);
        std::fclose(f);
    }
    return name;
}

// The triangulator's work: the points inside the boundary, the front and the run.
void BM_TinTriangulate(benchmark::State& state)
{
    const CTinModel& m = Model(state.range(0));
    for (auto _ : state) {
        CTinTriangulator t;
        std::vector<int32_t> classes;
        m.PrepareTriangulator(t, classes);
        t.Run(0.0, nullptr, 0);
        state.counters["triangles"] = t.TriangleCount();
    }
    state.counters["points"] = static_cast<double>(m.PointCount());
}

// The whole model operation, the model's triangles made too.
void BM_TinTriangulateModel(benchmark::State& state)
{
    CTinModel& m = Model(state.range(0));
    for (auto _ : state) {
        uint32_t points = 0, triangles = 0;
        m.Triangulate(&points, &triangles);
        state.counters["triangles"] = triangles;
    }
}

// qdelaunay on the same points, reading the same coordinates as text.
void BM_Qdelaunay(benchmark::State& state)
{
    if (std::system("command -v qdelaunay >/dev/null 2>&1") != 0) {
        state.SkipWithError("qdelaunay (Debian's qhull-bin) is not installed");
        return;
    }
    const std::string file = PointsFile(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(std::system(("qdelaunay Qt i < " + file + " > /dev/null").c_str()));
    std::remove(file.c_str());
}

// -1 stands for the grid.
void Sizes(benchmark::internal::Benchmark* b)
{
    for (const int64_t n : {int64_t{10000}, int64_t{100000}, int64_t{1000000}, int64_t{-1}})
        b->Arg(n);
    b->Unit(benchmark::kMillisecond)->Iterations(1);
}

} // namespace

BENCHMARK(BM_TinTriangulate)->Apply(Sizes);
BENCHMARK(BM_Qdelaunay)->Apply(Sizes);
BENCHMARK(BM_TinTriangulateModel)->Apply(Sizes);

BENCHMARK_MAIN();
