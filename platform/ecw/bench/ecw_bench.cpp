// Reading a window of 512 x 512 pixels, and the same window thinned out from a whole side, out of
// rasters of growing size: the cost follows the window, not the file.
#include "platform/ecw/ecw_view.h"
#include "platform/ecw/tests/ecw_test_rasters.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kEcwBenchWindow = 512;

// A grey raster of side x side pixels in strips of 16 rows, written once per side.
const std::u16string& EcwBenchFile(uint32_t side)
{
    static std::map<uint32_t, std::u16string> files;
    auto& name = files[side];
    if (name.empty()) {
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("zv-ecw-bench-" + std::to_string(side) + ".tif");
        EcwTestTiff t;
        t.columns = side;
        t.rows = side;
        t.samples = 1;
        t.rowsPerStrip = 16;
        ecwTestWrite(path, ecwTestTiffBytes(t));
        name = path.u16string();
    }
    return name;
}

void EcwBenchRead(benchmark::State& state, bool wholeSide)
{
    const auto side = static_cast<uint32_t>(state.range(0));
    void* view = nullptr;
    if (NCSOpenFileViewW(EcwBenchFile(side).c_str(), &view, nullptr) != 0) {
        state.SkipWithError("the raster does not open");
        return;
    }
    const uint32_t bands[1] = {0};
    std::vector<uint8_t> line(kEcwBenchWindow * 3);
    const uint32_t first = wholeSide ? 0 : side / 2 - kEcwBenchWindow / 2;
    const uint32_t last = wholeSide ? side - 1 : first + kEcwBenchWindow - 1;
    for (auto _ : state) {
        NCSSetFileView(view, 1, bands, first, first, last, last, kEcwBenchWindow, kEcwBenchWindow);
        for (uint32_t r = 0; r < kEcwBenchWindow; ++r)
            NCSReadViewLineBGR(view, line.data());
        benchmark::DoNotOptimize(line.data());
    }
    NCSCloseFileViewEx(view, 0);
    state.SetLabel(std::to_string(side) + " x " + std::to_string(side));
}

void BM_EcwWindowAtOwnSize(benchmark::State& state)
{
    EcwBenchRead(state, false);
}
void BM_EcwWholeSideThinned(benchmark::State& state)
{
    EcwBenchRead(state, true);
}

} // namespace

BENCHMARK(BM_EcwWindowAtOwnSize)->Arg(1024)->Arg(4096)->Arg(8192)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EcwWholeSideThinned)->Arg(1024)->Arg(4096)->Arg(8192)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
