// Loading and rendering a large Gerber layer (tens of thousands of flashes and draws, regions
// among them), beside a floor that only walks the same bytes looking for block ends.
#include "engine/features/gbr_layers.h"
#include "engine/features/gbr_reader.h"
#include "engine/window/wnd_platform_standin.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <span>
#include <string>

namespace {

constexpr int kGbrBenchFlashes = 40000;
constexpr int kGbrBenchDraws = 40000;
constexpr int kGbrBenchRegions = 2000;
int gGbrBenchParent = 0;

// A board of 100 x 100 millimetres in 2.5 format: pads, tracks and copper pours.
const std::string& BenchLayer()
{
    static const std::string text = [] {
        std::mt19937 random(7);
        std::uniform_int_distribution<int> coord(0, 10000000);
        std::string s = "%FSLAX25Y25*%\n%MOMM*%\n%ADD10C,0.6*%\n%ADD11R,1.2X0.8*%\n%ADD12C,0.25*%\n";
        char line[96];
        s += "D10*\n";
        for (int i = 0; i < kGbrBenchFlashes; ++i) {
            if (i == kGbrBenchFlashes / 2)
                s += "D11*\n";
            std::snprintf(line, sizeof line, "X%dY%dD03*\n", coord(random), coord(random));
            s += line;
        }
        s += "D12*\n";
        for (int i = 0; i < kGbrBenchDraws; ++i) {
            const int x = coord(random), y = coord(random);
            std::snprintf(line, sizeof line, "X%dY%dD02*\nX%dY%dD01*\n", x, y, x + 300000, y + (i % 3) * 150000);
            s += line;
        }
        for (int i = 0; i < kGbrBenchRegions; ++i) {
            const int x = coord(random), y = coord(random);
            std::snprintf(line, sizeof line, "G36*\nX%dY%dD02*\nX%dY%dD01*\n", x, y, x + 200000, y);
            s += line;
            std::snprintf(line, sizeof line, "X%dY%dD01*\nX%dY%dD01*\nG37*\n", x + 200000, y + 200000, x, y);
            s += line;
        }
        return s + "M02*\n";
    }();
    return text;
}

std::span<const uint8_t> BenchBytes()
{
    const std::string& s = BenchLayer();
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

void BM_GbrLoad(benchmark::State& state)
{
    int64_t shapes = 0;
    for (auto _ : state) {
        CGbrImage image;
        std::u16string error;
        if (!gbrLoadBytes(BenchBytes(), image, error))
            state.SkipWithError("the layer did not load");
        shapes = static_cast<int64_t>(image.shapes.size());
        benchmark::DoNotOptimize(image.shapes.size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(BenchLayer().size()));
    state.counters["shapes"] = static_cast<double>(shapes);
}

// The floor: every byte looked at once, the block ends counted.
void BM_GbrScanFloor(benchmark::State& state)
{
    for (auto _ : state) {
        int64_t blocks = 0;
        for (const uint8_t b : BenchBytes())
            blocks += b == '*';
        benchmark::DoNotOptimize(blocks);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(BenchLayer().size()));
}

// The whole layer into a bitmap at the cached bitmap's dot size (0.05 mm: 2000 x 2000 dots).
void BM_GbrRender(benchmark::State& state)
{
    static const WndInstallScope<WndStandInPlatform> platformScope;
    auto window = std::make_unique<ZvWindow>(&gGbrBenchParent, nullptr, 0, 0, 1920, 1080, 0);
    window->UpdateTransform();
    auto image = std::make_unique<CGbrImage>();
    std::u16string error;
    gbrLoadBytes(BenchBytes(), *image, error);
    WndGerberViewer& viewer = *window->gerber;
    viewer.layers[0] = std::move(image);
    viewer.layerCount = 1;
    viewer.extents = {0, 0, 100, 100};
    const CGbrLayerSet layers(viewer);
    for (auto _ : state) {
        CYqDib dib;
        if (!layers.RenderDib({0, 0, 100, 100}, kGerberPixelSizeStart, dib, nullptr))
            state.SkipWithError("the layer did not render");
        benchmark::DoNotOptimize(dib.Pixels().data());
    }
}

// A file of n apertures, each flashed once: the time per aperture stays the same from 10,000 to
// 100,000 when apertures are found by their D code in constant time.
void BM_GbrApertures(benchmark::State& state)
{
    const int64_t count = state.range(0);
    std::string text = "%FSLAX25Y25*%%MOMM*%";
    char line[96];
    for (int64_t d = 10; d < count + 10; ++d) {
        std::snprintf(line, sizeof line, "%%ADD%lldC,0.%lld*%%", static_cast<long long>(d), static_cast<long long>(d % 9 + 1));
        text += line;
    }
    for (int64_t d = 10; d < count + 10; ++d) {
        std::snprintf(line, sizeof line, "D%lld*X%lldY0D03*", static_cast<long long>(d), static_cast<long long>(d * 100));
        text += line;
    }
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    for (auto _ : state) {
        CGbrImage image;
        std::u16string error;
        if (!gbrLoadBytes(bytes, image, error))
            state.SkipWithError("the apertures did not load");
        benchmark::DoNotOptimize(image.shapes.size());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// Loads the text as a benchmark's work, its size in bytes and its count of blocks or macros (so
// that the items per second of one size and ten times it compare directly).
void LoadEach(benchmark::State& state, const std::string& text)
{
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    int64_t shapes = 0;
    for (auto _ : state) {
        CGbrImage image;
        std::u16string error;
        if (!gbrLoadBytes(bytes, image, error))
            state.SkipWithError("the file did not load");
        shapes = static_cast<int64_t>(image.shapes.size());
        benchmark::DoNotOptimize(image.shapes.size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["shapes"] = static_cast<double>(shapes);
}

// A file of n step-and-repeat blocks, each a pad, a track and a small region copied twice, as
// panelising tools write them (10,000 blocks: 1.3 MB): ten times the blocks should take about ten
// times as long.
void BM_GbrStepRepeat(benchmark::State& state)
{
    const int64_t count = state.range(0);
    std::string text = "%FSLAX25Y25*%%MOMM*%%ADD10C,0.6*%%ADD11C,0.2*%";
    char line[256];
    for (int64_t k = 0; k < count; ++k) {
        const long long x = (k % 1000) * 400000, y = (k / 1000) * 400000;
        std::snprintf(line, sizeof line,
                      "%%SRX2Y1I1.5J0*%%D10*X%lldY%lldD03*D11*X%lldY%lldD02*X%lldY%lldD01*G36*X%lldY%lldD02*"
                      "X%lldY%lldD01*Y%lldD01*X%lldD01*G37*",
                      x, y, x, y, x + 50000, y + 50000, x + 80000, y, x + 100000, y, y + 20000, x + 80000);
        text += line;
    }
    text += "%SR*%M02*";
    LoadEach(state, text);
}

// A file of n aperture macros, each the outline of one pad of circles and lines used by one
// aperture and flashed, as tools write a macro for every pad shape (16,000 macros: 1.8 MB): ten
// times the macros should take about ten times as long.
void BM_GbrMacros(benchmark::State& state)
{
    const int64_t count = state.range(0);
    std::string text = "%FSLAX25Y25*%%MOMM*%";
    char line[200];
    for (int64_t k = 0; k < count; ++k) {
        const long long n = k, d = k + 10, x = (k % 1000) * 200000, y = (k / 1000) * 200000;
        std::snprintf(line, sizeof line,
                      "%%AMPAD_SHAPE_%lld*1,1,0.%lld,0,0*20,1,0.1,-0.5,0,0.5,0,%lld*21,1,1,0.2,0,0,0*%%", n, n % 9 + 1,
                      n % 180);
        text += line;
        std::snprintf(line, sizeof line, "%%ADD%lldPAD_SHAPE_%lld*%%D%lld*X%lldY%lldD03*", d, n, d, x, y);
        text += line;
    }
    LoadEach(state, text + "M02*");
}

} // namespace

// One size and ten times it, each timed after a warm-up run, so that both reuse the memory the
// allocator already holds and neither pays for the pages the system first hands out.
BENCHMARK(BM_GbrStepRepeat)->Arg(10000)->Arg(100000)->MinWarmUpTime(1.0)->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GbrMacros)->Arg(16000)->Arg(160000)->MinWarmUpTime(1.0)->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GbrApertures)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GbrLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GbrScanFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GbrRender)->Unit(benchmark::kMillisecond);
