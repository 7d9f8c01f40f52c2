// A points array of a million points: its file read into the entity with its grid, beside a plain
// read of the same file's bytes (the yardstick); and its paint through a canvas that only counts,
// the whole set in view, with and without thinning, and a zoomed-in corner where the grid leaves
// most cells out and the heights are labelled.
#include "engine/annotations/ann_ptarray.h"
#include "engine/annotations/ann_register.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/window/bench/wnd_bench_canvas.h"
#include "engine/window/wnd_painters.h"
#include "engine/window/wnd_platform_standin.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int32_t kPtArrBenchSide = 1000; // a million points on a jittered 1000 x 1000 lattice
constexpr int32_t kPtArrBenchWidth = 1920;
constexpr int32_t kPtArrBenchHeight = 1080;
int gPtArrBenchParent = 0;

// The points file, written once per run: x, y on a lattice of unit steps with a little jitter,
// then a height.
const std::filesystem::path& PtArrBenchFile()
{
    static const std::filesystem::path file = [] {
        const std::filesystem::path path = std::filesystem::temp_directory_path() / "zv-bench-ptarray.txt";
        std::ofstream out(path, std::ios::binary);
        std::mt19937 random(304);
        std::uniform_real_distribution<double> jitter(-0.3, 0.3);
        char line[96];
        for (int32_t j = 0; j < kPtArrBenchSide; ++j)
            for (int32_t i = 0; i < kPtArrBenchSide; ++i) {
                const int n = std::snprintf(line, sizeof line, "%.3f %.3f %.2f\n", i + jitter(random),
                                            j + jitter(random), 100.0 + 0.01 * (i + j));
                out.write(line, n);
            }
        return path;
    }();
    return file;
}

struct PtArrBenchScene {
    // Laid in first, so that it outlives the scene's windows.
    const WndInstallScope<WndStandInPlatform> platformScope;
    PtArrBenchScene()
    {
        annRegisterClasses();
        drawing.InitNew();
        model = drawing.Blocks().FirstBlock();
        array = annAddPtArray(*model, PtArrBenchFile().u16string());
        window = std::make_unique<ZvWindow>(&gPtArrBenchParent, nullptr, 0, 0, kPtArrBenchWidth, kPtArrBenchHeight, 0);
        window->SetBlock(model, false);
    }
    ~PtArrBenchScene() { window.reset(); }
    PtArrBenchScene(const PtArrBenchScene&) = delete;
    PtArrBenchScene& operator=(const PtArrBenchScene&) = delete;

    ZvDbDrawing drawing;
    ZvDbBlock* model = nullptr;
    ZvDbPtArray* array = nullptr;
    std::unique_ptr<ZvWindow> window;
};

// The yardstick: the file's bytes read whole, each byte looked at once.
void PtArrBenchPlainRead(benchmark::State& state)
{
    const std::filesystem::path& file = PtArrBenchFile();
    std::vector<char> bytes(std::filesystem::file_size(file));
    for (auto _ : state) {
        std::ifstream in(file, std::ios::binary);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        int64_t lines = 0;
        for (const char c : bytes)
            lines += c == '\n' ? 1 : 0;
        benchmark::DoNotOptimize(lines);
    }
    state.SetItemsProcessed(state.iterations() * int64_t{kPtArrBenchSide} * kPtArrBenchSide);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(PtArrBenchPlainRead)->Unit(benchmark::kMillisecond);

// The entity reads the file and builds its grid, as after a drawing load.
void PtArrBenchLoadWithGrid(benchmark::State& state)
{
    annRegisterClasses();
    ZvDbDrawing drawing;
    drawing.InitNew();
    ZvDbPtArray* array = annNewPtArray(*drawing.Blocks().FirstBlock());
    const std::u16string file = PtArrBenchFile().u16string();
    bool gridded = true;
    for (auto _ : state)
        gridded = array->LoadFile(file) && gridded;
    state.SetItemsProcessed(state.iterations() * int64_t{array->PointCount()});
    state.counters["grid built"] = gridded ? 1.0 : 0.0;
}
BENCHMARK(PtArrBenchLoadWithGrid)->Unit(benchmark::kMillisecond);

// The view over the whole set (range(0) 0: no thinning, 10: one in 11, 100: one in 101), or over
// a corner of 100 by 56 units with labels (range(0) -1).
void PtArrBenchPaint(benchmark::State& state)
{
    static PtArrBenchScene scene;
    const auto thinning = state.range(0);
    ZvDbPtArray& array = *scene.array;
    if (thinning < 0)
        scene.window->ZoomRect({0.0, 0.0, 100.0, 56.0}, true);
    else
        scene.window->ZoomRect({-1.0, -1.0, kPtArrBenchSide + 1.0, kPtArrBenchSide + 1.0}, true);
    const double pixel = scene.window->View().pixelSize;
    array.SetViewLimit100(0.0);
    array.SetViewLimit10(0.0);
    array.SetTextViewLimit(thinning < 0 ? pixel * 2.0 : 0.0);
    if (thinning >= 10)
        array.SetViewLimit10(pixel / 4.0);
    if (thinning >= 100)
        array.SetViewLimit100(pixel / 2.0);
    WndBenchCanvas canvas(kPtArrBenchWidth, kPtArrBenchHeight);
    for (auto _ : state)
        wndPaintPtArray(*scene.window, canvas, array, 0, nullptr);
    const double paints = static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * int64_t{array.PointCount()});
    state.counters["points drawn"] = array.VisibleCount();
    state.counters["shapes per paint"] = static_cast<double>(canvas.shapes) / paints;
    state.counters["labels per paint"] = static_cast<double>(canvas.texts) / paints;
}
BENCHMARK(PtArrBenchPaint)->Arg(0)->Arg(10)->Arg(100)->Arg(-1)->Unit(benchmark::kMillisecond);

} // namespace
