// The one-shots on a whole drawing: DELDUPVER over 10,000 selected polylines of 1,000 vertices
// against a plain loop that compares the same neighbouring vertices, and UNHIDE over 100,000
// hidden lines against a plain loop that clears the same flags.
#include "engine/annotations/ann_register.h"
#include "engine/base/yqanswer.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity_consts.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_pline.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_platform_standin.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

int gOneShotBenchParent = 0;

struct OneShotBenchScene {
    // Laid in first, so that it outlives the scene's windows.
    const WndInstallScope<WndStandInPlatform> platformScope;
    OneShotBenchScene()
    {
        annRegisterClasses();
        drawing.InitNew();
        model = drawing.Blocks().FirstBlock();
        window = std::make_unique<ZvWindow>(&gOneShotBenchParent, nullptr, 0, 0, 800, 600, 0);
        window->SetBlock(model, false);
    }
    ~OneShotBenchScene() { window.reset(); }
    OneShotBenchScene(const OneShotBenchScene&) = delete;
    OneShotBenchScene& operator=(const OneShotBenchScene&) = delete;

    ZvDbDrawing drawing;
    ZvDbBlock* model = nullptr;
    std::unique_ptr<ZvWindow> window;
    // Every message box answered at once, none kept.
    CYqScriptedAnswers answers;
    YqAnswersScope answersScope{answers};
};

constexpr int32_t kBenchPolylines = 10000;
constexpr int32_t kBenchVertices = 1000;

// Selected zig-zag polylines without coinciding neighbours, so every run walks every vertex.
void OneShotBenchPolylines(OneShotBenchScene& scene)
{
    for (int32_t i = 0; i < kBenchPolylines; ++i) {
        ZvDbPolyline* pline = entAddPolyline(*scene.model, kPlineFitBulge, false, nullptr);
        for (int32_t v = 0; v < kBenchVertices; ++v)
            pline->AddVertex({static_cast<double>(v), static_cast<double>(i + (v % 2))}, 0.0, 0.0, 0.0);
        pline->Update();
        scene.model->SelectEnt(*pline, true);
    }
}

void DeleteDuplicateVerticesCommand(benchmark::State& state)
{
    OneShotBenchScene scene;
    OneShotBenchPolylines(scene);
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.window->DeleteDuplicateVertices());
        scene.answers.Clear();
    }
    state.SetItemsProcessed(state.iterations() * int64_t{kBenchPolylines} * kBenchVertices);
}
BENCHMARK(DeleteDuplicateVerticesCommand)->Unit(benchmark::kMillisecond);

// The floor: each polyline's neighbouring vertices compared within the same tolerance.
void DeleteDuplicateVerticesFloor(benchmark::State& state)
{
    OneShotBenchScene scene;
    OneShotBenchPolylines(scene);
    std::vector<ZvDbPolyline*> plines;
    for (ZvDbEntity* e = scene.model->FirstEntity(); e; e = e->NextEntity())
        plines.push_back(static_cast<ZvDbPolyline*>(e));
    for (auto _ : state) {
        int64_t near = 0;
        for (const ZvDbPolyline* pline : plines) {
            const double t = pline->ExtentsDiagonal() * 1e-6;
            for (int32_t v = 1; v < pline->VertexCount(); ++v) {
                const CGePoint& a = pline->Vertex(v - 1)->point;
                const CGePoint& b = pline->Vertex(v)->point;
                near += std::fabs(a.x - b.x) <= t && std::fabs(a.y - b.y) <= t;
            }
        }
        benchmark::DoNotOptimize(near);
    }
    state.SetItemsProcessed(state.iterations() * int64_t{kBenchPolylines} * kBenchVertices);
}
BENCHMARK(DeleteDuplicateVerticesFloor)->Unit(benchmark::kMillisecond);

constexpr int32_t kBenchHidden = 100000;

std::vector<ZvDbEntity*> OneShotBenchHiddenLines(OneShotBenchScene& scene)
{
    std::vector<ZvDbEntity*> lines;
    for (int32_t i = 0; i < kBenchHidden; ++i) {
        const double x = i % 1000;
        const double y = static_cast<double>(i / 1000);
        lines.push_back(entAddLine(*scene.model, {x, y}, {x + 0.5, y + 0.5}));
    }
    return lines;
}

void OneShotBenchHide(const std::vector<ZvDbEntity*>& lines)
{
    for (ZvDbEntity* line : lines)
        line->flags |= kEntFlagHidden;
}

// Each run hides the lines again, untimed, then shows them.
template <class Show>
void OneShotBenchUnhideRuns(benchmark::State& state, Show show)
{
    OneShotBenchScene scene;
    const std::vector<ZvDbEntity*> lines = OneShotBenchHiddenLines(scene);
    for (auto _ : state) {
        state.PauseTiming();
        OneShotBenchHide(lines);
        state.ResumeTiming();
        show(scene);
    }
    state.SetItemsProcessed(state.iterations() * int64_t{kBenchHidden});
}

void UnhideCommand(benchmark::State& state)
{
    OneShotBenchUnhideRuns(state,
                           [](OneShotBenchScene& scene) { benchmark::DoNotOptimize(scene.window->UnhideAll()); });
}
BENCHMARK(UnhideCommand)->Unit(benchmark::kMillisecond);

// The floor: the same flags cleared by a plain walk of the block.
void UnhideFloor(benchmark::State& state)
{
    OneShotBenchUnhideRuns(state, [](OneShotBenchScene& scene) {
        for (ZvDbEntity* e = scene.model->FirstEntity(); e; e = e->NextEntity())
            e->flags &= ~kEntFlagHidden;
        benchmark::ClobberMemory();
    });
}
BENCHMARK(UnhideFloor)->Unit(benchmark::kMillisecond);

} // namespace
