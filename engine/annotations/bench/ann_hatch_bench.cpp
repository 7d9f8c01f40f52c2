// Hatching a large boundary: many loops holding tens of thousands of points under a fine pattern,
// the dashes generated and the area computed, as an Update does.
#include "engine/annotations/ann_hatch_lines.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// An outer wavy ring and a grid of round islands, `points` points a loop.
struct Boundary {
    std::vector<CGePoint> points;
    std::vector<uint32_t> sizes;
    CGeRect box{0, 0, 1000, 1000};
};

Boundary MakeBoundary(int islandsPerSide, int points)
{
    Boundary b;
    for (int i = 0; i < points; ++i) {
        const double a = 2 * std::numbers::pi * i / points;
        const double r = 500 + 20 * std::sin(12 * a);
        b.points.push_back({500 + r * std::cos(a), 500 + r * std::sin(a)});
    }
    b.sizes.push_back(static_cast<uint32_t>(points));
    const double step = 600.0 / islandsPerSide;
    for (int gx = 0; gx < islandsPerSide; ++gx)
        for (int gy = 0; gy < islandsPerSide; ++gy) {
            const CGePoint c{200 + step * (gx + 0.5), 200 + step * (gy + 0.5)};
            for (int i = 0; i < points; ++i) {
                const double a = 2 * std::numbers::pi * i / points;
                b.points.push_back({c.x + step * 0.3 * std::cos(a), c.y + step * 0.3 * std::sin(a)});
            }
            b.sizes.push_back(static_cast<uint32_t>(points));
        }
    return b;
}

void HatchLargeBoundary(benchmark::State& state)
{
    const Boundary b = MakeBoundary(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    ZvHatchLineDef line;
    line.angle = std::numbers::pi / 4;
    line.offsetY = 1.0;
    line.dashCount = 2;
    line.dashes = {3.0, -1.0};
    line.ComputeLength();
    std::vector<CGePoint> crossings;
    std::vector<ZvHatchDash> dashes;
    for (auto _ : state) {
        dashes.clear();
        annHatchGenerateFamily(line, 1.0, 0.0, {b.points, b.sizes}, b.box, crossings, dashes);
        benchmark::DoNotOptimize(annHatchArea({b.points, b.sizes}));
    }
    state.counters["points"] = static_cast<double>(b.points.size());
    state.counters["dashes"] = static_cast<double>(dashes.size());
}
// 10 x 10 islands of 64 points, then of 256: 6,464 and 25,856 points.
BENCHMARK(HatchLargeBoundary)->Args({10, 64})->Args({10, 256})->Unit(benchmark::kMillisecond);

} // namespace

