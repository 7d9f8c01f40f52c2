// Converting the vertices of a regenerated drawing to pixels, as the painters do for every
// repaint: points spread over a view many times its size, so that a share is held at the limit.
#include "engine/window/wnd_coordspace.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

void CoordSpaceDrwToPixel(benchmark::State& state)
{
    CCoordSpace view;
    view.SetWindowRect(0, 0, 1920, 1080, false);
    view.StoreMinPixelSize(1e-9);
    view.ZoomRect({0.0, 0.0, 1920e-6, 1080e-6}, true);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> spread(-1000.0, 1000.0);
    std::vector<CGePoint> points(static_cast<size_t>(state.range(0)));
    for (CGePoint& p : points)
        p = {spread(random) * 1e-3, spread(random) * 1e-3};
    for (auto _ : state) {
        int64_t sum = 0;
        for (const CGePoint& p : points) {
            const WndPixel pixel = view.DrwToPixel(p);
            sum += pixel.x + pixel.y;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(CoordSpaceDrwToPixel)->Arg(1000000);
BENCHMARK_MAIN();
