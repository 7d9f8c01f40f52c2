// Path ordering of 10,000 and 100,000 random items: the time of the solver with its grid search
// (and of the full scan that it replaces), and the tour's length beside that of a plain
// nearest-neighbour tour from the same start.
#include "engine/geometry/ge_travel.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

std::vector<CGePoint> RandomItems(int64_t n)
{
    std::mt19937 random(static_cast<unsigned>(n));
    std::uniform_real_distribution<double> coordinate(0.0, 1000.0);
    std::vector<CGePoint> points(static_cast<size_t>(n));
    for (CGePoint& p : points)
        p = {coordinate(random), coordinate(random)};
    return points;
}

// A plain nearest-neighbour tour, written out in full: from the start, always to the nearest
// item left (the first of equally near ones).
double PlainTourLength(const std::vector<CGePoint>& points, size_t start)
{
    std::vector<CGePoint> left = points;
    std::swap(left[start], left.back());
    CGePoint at = left.back();
    left.pop_back();
    double length = 0.0;
    while (!left.empty()) {
        size_t best = 0;
        double bestD = std::numeric_limits<double>::infinity();
        for (size_t i = 0; i < left.size(); ++i) {
            const double dx = left[i].x - at.x;
            const double dy = left[i].y - at.y;
            const double d = dx * dx + dy * dy;
            if (d < bestD) {
                bestD = d;
                best = i;
            }
        }
        length += std::sqrt(bestD);
        at = left[best];
        left[best] = left.back();
        left.pop_back();
    }
    return length;
}

void Order(benchmark::State& state, GeTravSearch search)
{
    const int64_t n = state.range(0);
    const double weight = static_cast<double>(state.range(1));
    const std::vector<CGePoint> points = RandomItems(n);
    double tour = 0.0;
    CGePoint first;
    for (auto _ : state) {
        state.PauseTiming();
        CTravList list;
        for (const CGePoint& p : points)
            [[maybe_unused]] const CTravItem* item = list.items.Append(std::make_unique<CTravItem>(nullptr, p));
        state.ResumeTiming();
        benchmark::DoNotOptimize(geTspOrder(list, nullptr, nullptr, nullptr, weight, search));
        state.PauseTiming();
        tour = geTravLength(list.items);
        first = static_cast<const CTravItem*>(list.items.First())->point;
        state.ResumeTiming();
    }
    static std::map<int64_t, double> plain;
    if (!plain.contains(n)) {
        size_t start = 0;
        while (!(points[start] == first))
            ++start;
        plain[n] = PlainTourLength(points, start);
    }
    state.counters["tour"] = tour;
    state.counters["plain_nn_tour"] = plain[n];
    state.counters["ratio"] = tour / plain[n];
    state.SetItemsProcessed(state.iterations() * n);
}

void OrderGrid(benchmark::State& state)
{
    Order(state, GeTravSearch::Grid);
}
void OrderScan(benchmark::State& state)
{
    Order(state, GeTravSearch::Scan);
}

BENCHMARK(OrderGrid)->Args({10000, 0})->Args({10000, 2})->Args({100000, 0})->Args({100000, 2})->Unit(benchmark::kMillisecond);
BENCHMARK(OrderScan)->Args({10000, 0})->Unit(benchmark::kMillisecond);

} // namespace
