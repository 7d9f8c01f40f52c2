// Opening a language file of many entries as the original and then as the translation, as the
// editor does, against reading the same file alone: the editor's part should grow in step with the
// entries (a translation's records were matched to the rows one by one, quadratic in the entries).
#include "tools/parlune/tests/lng_test_support.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

// A file of the given entries: keys and texts of the engine's lengths, every tenth key twice.
std::u16string BenchFile(int64_t entries)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("parlune_bench_" + std::to_string(entries) + ".lng");
    LngList list;
    list.name = u"English";
    for (int64_t i = 0; i < entries; ++i) {
        const std::string key = "BENCH_KEY_" + std::to_string(i % 10 == 9 ? i - 1 : i);
        const std::string text = "The text of entry " + std::to_string(i) + " with a path C:\\temp\\new";
        lngListAdd(list, std::u16string(key.begin(), key.end()), std::u16string(text.begin(), text.end()));
    }
    lngFileSave(list, path.u16string());
    return path.u16string();
}

void BM_ReadFile(benchmark::State& state)
{
    const std::u16string file = BenchFile(state.range(0));
    for (auto _ : state) {
        LngList list;
        benchmark::DoNotOptimize(lngFileLoad(file, list));
    }
    state.SetComplexityN(state.range(0));
}

void BM_OpenOriginalAndTranslation(benchmark::State& state)
{
    const std::u16string file = BenchFile(state.range(0));
    for (auto _ : state) {
        RecordingView view;
        LngEditor editor(view);
        benchmark::DoNotOptimize(editor.OpenOriginal(file) && editor.OpenTranslation(file));
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_ReadFile)->RangeMultiplier(4)->Range(2500, 40000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_OpenOriginalAndTranslation)->RangeMultiplier(4)->Range(2500, 40000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
