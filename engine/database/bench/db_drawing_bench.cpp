// Drawings of many small entities: making them, and loading them from memory, with the heap each
// entity costs (glibc's count of allocated bytes, before and after).
#include "engine/database/tests/db_block_test_support.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace {

// Measures the time and heap taken to create a drawing or load it from memory, at 100 thousand to
// 10 million entities. Both benchmarks read the heap before and after building a drawing, then
// destroy it with the clock paused, so that each iteration starts without the last one's drawing.
// Loading uses bytes that are made once per size and kept.
size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

void Fill(ZvDbDrawing& drw, int64_t count)
{
    drw.InitNew();
    ZvDbBlock* model = drw.Blocks().FirstBlock();
    // Entities fill rows of 1000: i = 2500 lands at (500, 2), the division being done on integers.
    for (int64_t i = 0; i < count; ++i)
        AddTestEnt(*model, static_cast<double>(i % 1000), static_cast<double>(i / 1000));
}

// The file of a drawing of that many entities, made once per size.
const std::vector<uint8_t>& FileOf(int64_t count)
{
    static std::map<int64_t, std::vector<uint8_t>> files;
    std::vector<uint8_t>& bytes = files[count];
    if (bytes.empty()) {
        ZvDbDrawing drw;
        Fill(drw, count);
        // The first call, without a buffer, only gives the size; the second writes into the buffer
        // of that size.
        bytes.resize(drw.MeasureStream(nullptr, 0));
        drw.MeasureStream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    return bytes;
}

void Report(benchmark::State& state, size_t heapBytes)
{
    const auto count = static_cast<double>(state.range(0));
    state.counters["bytes/entity"] = static_cast<double>(heapBytes) / count;
    // With 3 iterations of 100000 entities the rate is 300000 divided by the measured time.
    state.counters["entities/s"] =
        benchmark::Counter(count * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void CreateDrawing(benchmark::State& state)
{
    const TestEntClassScope testClass;
    size_t heap = 0;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        auto drw = std::make_unique<ZvDbDrawing>();
        Fill(*drw, state.range(0));
        // Read before the reset, while the drawing is still held.
        heap = HeapInUse() - before;
        state.PauseTiming();
        drw.reset();
        state.ResumeTiming();
    }
    Report(state, heap);
}
BENCHMARK(CreateDrawing)->Arg(100000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void LoadDrawing(benchmark::State& state)
{
    const TestEntClassScope testClass;
    // Fetched before the loop, so making the bytes is neither timed nor counted as heap.
    const std::vector<uint8_t>& bytes = FileOf(state.range(0));
    size_t heap = 0;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        auto drw = std::make_unique<ZvDbDrawing>();
        if (!drw->LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())))
            state.SkipWithError("the drawing did not load");
        heap = HeapInUse() - before;
        state.PauseTiming();
        drw.reset();
        state.ResumeTiming();
    }
    Report(state, heap);
    state.counters["file bytes/entity"] = static_cast<double>(bytes.size()) / static_cast<double>(state.range(0));
}
BENCHMARK(LoadDrawing)->Arg(100000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
