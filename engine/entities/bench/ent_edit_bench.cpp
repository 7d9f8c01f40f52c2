// Joining every joinable entity of a block: 10^3 to 10^5 line segments in shuffled order that
// form 1,000 open chains; the time should grow about linearly with the segment count.
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_register.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int64_t kChains = 1'000;

void JoinAllShuffled(benchmark::State& state)
{
    entRegisterClasses();
    const int64_t n = state.range(0);
    const int64_t perChain = std::max<int64_t>(1, n / kChains);
    // Chain c runs through the points (i, 10 c + (i mod 3) / 2); every other segment backwards,
    // so that joins reverse pieces too.
    std::vector<CGeLine> segments;
    const auto at = [](int64_t c, int64_t i) {
        return CGePoint{static_cast<double>(i), 10.0 * static_cast<double>(c) + 0.5 * static_cast<double>(i % 3)};
    };
    for (int64_t c = 0; c < kChains; ++c)
        for (int64_t i = 0; i < perChain; ++i) {
            if (i % 2 == 0)
                segments.push_back({at(c, i), at(c, i + 1)});
            else
                segments.push_back({at(c, i + 1), at(c, i)});
        }
    std::shuffle(segments.begin(), segments.end(), std::mt19937(4242));
    size_t live = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto drw = std::make_unique<ZvDbDrawing>();
        drw->InitNew();
        ZvDbBlock* model = drw->Blocks().FirstBlock();
        for (const CGeLine& s : segments)
            entAddLine(*model, s.start, s.end);
        state.ResumeTiming();
        model->JoinAll(0.000001);
        state.PauseTiming();
        live = static_cast<size_t>(model->CountLiveEntities());
        drw.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
    state.counters["entities"] = static_cast<double>(live);
}

BENCHMARK(JoinAllShuffled)->RangeMultiplier(10)->Range(1'000, 100'000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
