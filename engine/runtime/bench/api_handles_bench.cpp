// Speed of the handle table: lookups of live and forged handles in a table of drawing size,
// and an entity's creation and deletion.
#include "engine/runtime/api_handles.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Times Find and the Register and Unregister pair on one table holding 500000 objects, which the
// first benchmark to run builds and the others share. The handles are shuffled, so live lookups
// jump between slots instead of walking them in order.
constexpr size_t kEntities = 500000;

struct Filled {
    Filled() : things(kEntities), handles(kEntities)
    {
        for (size_t i = 0; i < kEntities; ++i)
            handles[i] = table.Register(&things[i], ApiHandleKind::Entity, 101);
        std::mt19937 random(1);
        std::shuffle(handles.begin(), handles.end(), random);
    }
    ApiHandleTable table;
    std::vector<int> things;
    std::vector<ApiHandle> handles;
};

Filled& Table()
{
    static Filled filled;
    return filled;
}

void LookupLive(benchmark::State& state)
{
    Filled& f = Table();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.table.Find(f.handles[i], ApiHandleKind::Entity, 101));
        i = i + 1 < kEntities ? i + 1 : 0;
    }
}
BENCHMARK(LookupLive);

void LookupForged(benchmark::State& state)
{
    Filled& f = Table();
    std::mt19937 random(2);
    std::vector<ApiHandle> forged(4096);
    // Drawn before the timed loop, so the generator's cost is not measured.
    for (ApiHandle& h : forged)
        h = random();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.table.Find(forged[i], ApiHandleKind::Entity));
        i = (i + 1) % forged.size();
    }
}
BENCHMARK(LookupForged);

void RegisterAndUnregister(benchmark::State& state)
{
    Filled& f = Table();
    int thing = 0;
    for (auto _ : state) {
        // The pair leaves one more free slot each round while fewer than 1024 are free, as
        // Register then grows the table; from 1024 on it takes the oldest free slot.
        const ApiHandle h = f.table.Register(&thing, ApiHandleKind::Entity, 101);
        f.table.Unregister(h);
    }
}
BENCHMARK(RegisterAndUnregister);

} // namespace

BENCHMARK_MAIN();
