// A binary STL model of a million triangles (a tessellated cylinder) loaded by the STL command and
// sliced at half its height into line entities, and sliced alone; beside the floor: the same file
// read with one plain read and its triangles cut by the same plane into a vector of segments.
#include "engine/annotations/ann_register.h"
#include "engine/base/tests/scratch_folder.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqdialogs.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/geometry/tests/ge_stl_files.h"
#include "engine/window/wnd_platform_standin.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

int gStlBenchParent = 0;

// 1,000 steps round and 500 up, two triangles a step: a million triangles.
constexpr int kStlBenchRound = 1000;
constexpr int kStlBenchUp = 500;
constexpr double kStlBenchRadius = 50.0;
constexpr double kStlBenchHeight = 100.0;
constexpr int64_t kStlBenchTriangles = int64_t{2} * kStlBenchRound * kStlBenchUp;
// The plane lies inside one ring, off its vertices.
constexpr double kStlBenchZ = kStlBenchHeight / 2.0 + 0.05;

std::string StlBenchCylinder()
{
    const auto vertex = [](int round, int up) {
        const double a = 2.0 * std::numbers::pi * round / kStlBenchRound;
        return CGe3dVertex{kStlBenchRadius * std::cos(a), kStlBenchRadius * std::sin(a),
                           kStlBenchHeight * up / kStlBenchUp};
    };
    std::vector<stltest::Facet> facets;
    facets.reserve(static_cast<size_t>(kStlBenchTriangles));
    for (int up = 0; up < kStlBenchUp; ++up)
        for (int round = 0; round < kStlBenchRound; ++round) {
            const CGe3dVertex a = vertex(round, up);
            const CGe3dVertex b = vertex(round + 1, up);
            const CGe3dVertex c = vertex(round + 1, up + 1);
            const CGe3dVertex d = vertex(round, up + 1);
            facets.push_back({a, b, c});
            facets.push_back({a, c, d});
        }
    return stltest::Binary(facets);
}

struct StlBenchScene {
    // Laid in first, so that it outlives the scene's windows.
    const WndInstallScope<WndStandInPlatform> platformScope;
    StlBenchScene()
    {
        annRegisterClasses();
        drawing.InitNew();
        model = drawing.Blocks().FirstBlock();
        window = std::make_unique<ZvWindow>(&gStlBenchParent, nullptr, 0, 0, 800, 600, 0);
        window->SetBlock(model, false);
        std::ofstream(folder.Path() / "cylinder.stl", std::ios::binary) << StlBenchCylinder();
    }
    ~StlBenchScene() { window.reset(); }
    StlBenchScene(const StlBenchScene&) = delete;
    StlBenchScene& operator=(const StlBenchScene&) = delete;

    // The STL command with the file picked and its report answered.
    bool Load()
    {
        answers.Clear();
        answers.ExpectDialog(1, [this](void* data) { static_cast<YqFileDialogData*>(data)->fileName = File(); });
        answers.ExpectMessageBox(kIdOk);
        return window->LoadStlModel();
    }
    std::u16string File() const { return folder.File("cylinder.stl"); }

    ScratchFolder folder{"wnd_stl_bench"};
    ZvDbDrawing drawing;
    ZvDbBlock* model = nullptr;
    std::unique_ptr<ZvWindow> window;
    CYqScriptedAnswers answers;
    YqAnswersScope answersScope{answers};
};

void StlLoadAndSliceCommand(benchmark::State& state)
{
    StlBenchScene scene;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.Load());
        benchmark::DoNotOptimize(scene.window->SliceAt(kStlBenchZ));
    }
    state.SetItemsProcessed(state.iterations() * kStlBenchTriangles);
}
BENCHMARK(StlLoadAndSliceCommand)->Unit(benchmark::kMillisecond);

void StlSliceCommand(benchmark::State& state)
{
    StlBenchScene scene;
    scene.Load();
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.window->SliceAt(kStlBenchZ));
    state.SetItemsProcessed(state.iterations() * kStlBenchTriangles);
}
BENCHMARK(StlSliceCommand)->Unit(benchmark::kMillisecond);

// The floor: the file read whole, each facet's floats taken as they lie, and the two crossings of
// every triangle that the plane cuts kept as a segment.
void StlLoadAndSliceFloor(benchmark::State& state)
{
    StlBenchScene scene;
    const std::filesystem::path path = scene.folder.Path() / "cylinder.stl";
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        uint32_t count = 0;
        std::memcpy(&count, bytes.data() + 80, 4);
        std::vector<std::array<double, 9>> triangles(count);
        for (uint32_t t = 0; t < count; ++t) {
            float f[9];
            std::memcpy(f, bytes.data() + 84 + 50 * size_t{t} + 12, sizeof f);
            for (int i = 0; i < 9; ++i)
                triangles[t][size_t(i)] = f[i];
        }
        std::vector<std::array<double, 4>> segments;
        for (const auto& tr : triangles) {
            double cut[4];
            int found = 0;
            for (int e = 0; e < 3; ++e) {
                const double* a = &tr[size_t(e * 3)];
                const double* b = &tr[size_t(((e + 1) % 3) * 3)];
                if ((kStlBenchZ > a[2] && kStlBenchZ < b[2]) || (kStlBenchZ > b[2] && kStlBenchZ < a[2])) {
                    const double k = (kStlBenchZ - a[2]) / (b[2] - a[2]);
                    if (found < 2) {
                        cut[found * 2] = a[0] + k * (b[0] - a[0]);
                        cut[found * 2 + 1] = a[1] + k * (b[1] - a[1]);
                    }
                    ++found;
                }
            }
            if (found == 2)
                segments.push_back({cut[0], cut[1], cut[2], cut[3]});
        }
        benchmark::DoNotOptimize(segments.data());
    }
    state.SetItemsProcessed(state.iterations() * kStlBenchTriangles);
}
BENCHMARK(StlLoadAndSliceFloor)->Unit(benchmark::kMillisecond);

} // namespace
