// Saving and loading drawing files of many small entities, beside the time the system takes to
// read and write the same file's bytes: the floor a save or a load is compared against.
#include "engine/base/yqcfile.h"
#include "engine/database/tests/db_block_test_support.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path Folder()
{
    static const fs::path folder = [] {
        fs::path f = fs::temp_directory_path() / "zvd_file_bench";
        fs::create_directories(f);
        return f;
    }();
    return folder;
}

std::u16string PathOf(int64_t count, const char* what)
{
    return (Folder() / (std::string(what) + std::to_string(count) + ".zvd")).u16string();
}

void Fill(ZvDbDrawing& drw, int64_t count)
{
    drw.InitNew();
    ZvDbBlock* model = drw.Blocks().FirstBlock();
    for (int64_t i = 0; i < count; ++i)
        AddTestEnt(*model, static_cast<double>(i % 1000), static_cast<double>(i / 1000));
}

// The file of a drawing of that many entities, saved once per size; its size in bytes.
uint64_t FileOf(int64_t count)
{
    static std::map<int64_t, uint64_t> sizes;
    uint64_t& size = sizes[count];
    if (size == 0) {
        ZvDbDrawing drw;
        Fill(drw, count);
        if (drw.Save(nullptr, PathOf(count, "load"), {}, 0))
            size = fs::file_size(fs::path(PathOf(count, "load")));
    }
    return size;
}

// MB/s of the file's bytes and the time per entity.
void Report(benchmark::State& state, uint64_t fileBytes)
{
    state.SetBytesProcessed(static_cast<int64_t>(fileBytes) * state.iterations());
    state.counters["per entity"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}

void SaveFile(benchmark::State& state)
{
    const TestEntClassScope testClass;
    ZvDbDrawing drw;
    Fill(drw, state.range(0));
    const std::u16string path = PathOf(state.range(0), "save");
    for (auto _ : state)
        if (!drw.Save(nullptr, path, {}, 0))
            state.SkipWithError("the drawing was not saved");
    Report(state, fs::file_size(fs::path(path)));
}

void LoadFile(benchmark::State& state)
{
    const TestEntClassScope testClass;
    const uint64_t size = FileOf(state.range(0));
    const std::u16string path = PathOf(state.range(0), "load");
    for (auto _ : state) {
        auto drw = std::make_unique<ZvDbDrawing>();
        std::u16string message;
        if (!drw->Load(path, message, nullptr))
            state.SkipWithError("the drawing did not load");
        // The drawing's destruction is not the load's.
        state.PauseTiming();
        drw.reset();
        state.ResumeTiming();
    }
    Report(state, size);
}

// The floor of a load: the file's bytes read into a buffer of their size.
void ReadFileBytes(benchmark::State& state)
{
    const TestEntClassScope testClass;
    const uint64_t size = FileOf(state.range(0));
    const std::u16string path = PathOf(state.range(0), "load");
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        YqCFile file = yqOpenCFile(path, false);
        bytes.resize(size);
        if (!file || std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
            state.SkipWithError("the file could not be read");
        benchmark::DoNotOptimize(bytes.data());
    }
    Report(state, size);
}

// The floor of a save: the same bytes written with one call into a new file.
void WriteFileBytes(benchmark::State& state)
{
    const TestEntClassScope testClass;
    const uint64_t size = FileOf(state.range(0));
    std::vector<uint8_t> bytes(size);
    {
        YqCFile file = yqOpenCFile(PathOf(state.range(0), "load"), false);
        if (!file || std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
            state.SkipWithError("the file could not be read");
    }
    const std::u16string path = PathOf(state.range(0), "write");
    for (auto _ : state) {
        YqCFile file = yqOpenCFile(path, true);
        if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() || !yqCloseCFile(file))
            state.SkipWithError("the file could not be written");
    }
    Report(state, size);
}

} // namespace

BENCHMARK(ReadFileBytes)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LoadFile)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WriteFileBytes)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SaveFile)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
