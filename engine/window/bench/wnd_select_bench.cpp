// What the window does per mouse message over a large drawing: a mouse move that snaps with every
// object-snap mode among 10,000 and 100,000 lines, a pick and a window and crossing box over as
// many, and the rubber band of a move whose selection holds 1,000 and 10,000 lines. Each also runs
// at the smaller count, so that the ratio shows how it grows with the drawing.
#include "engine/annotations/ann_register.h"
#include "engine/database/db_aids.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/entities/ent_line.h"
#include "engine/window/wnd_platform_standin.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>

namespace {

int gSelectBenchParent = 0;
constexpr int32_t kSelectBenchWidth = 1920;
constexpr int32_t kSelectBenchHeight = 1080;

class SelectBenchCanvas final : public WndCanvas {
public:
    void FillRect(const WndPixelRect&, YqColour) override {}
    void Line(const WndPixel&, const WndPixel&, YqColour, int32_t) override { ++shapes; }
    void FrameRect(const WndPixelRect&, YqColour, bool) override {}
    WndNativeHandle NativeDc() const override { return nullptr; }
    int32_t Width() const override { return kSelectBenchWidth; }
    int32_t Height() const override { return kSelectBenchHeight; }
    void Polyline(std::span<const WndPixel>) override { ++shapes; }
    void Polygon(std::span<const WndPixel>) override { ++shapes; }
    void SetPixel(int32_t, int32_t, YqColour) override {}
    int64_t shapes = 0;
};

// A window over a drawing of short random lines, one drawing unit a pixel, every line in view.
struct SelectBenchScene {
    // Laid in first, so that it outlives the scene's windows.
    const WndInstallScope<WndStandInPlatform> platformScope;
    explicit SelectBenchScene(int64_t lines)
    {
        annRegisterClasses();
        drawing.InitNew();
        model = drawing.Blocks().FirstBlock();
        std::mt19937 random(71);
        std::uniform_real_distribution<double> x(0.0, kSelectBenchWidth);
        std::uniform_real_distribution<double> y(0.0, kSelectBenchHeight);
        std::uniform_real_distribution<double> step(-40.0, 40.0);
        for (int64_t i = 0; i < lines; ++i) {
            const CGePoint a{x(random), y(random)};
            entAddLine(*model, a, {a.x + step(random), a.y + step(random)});
        }
        window = std::make_unique<ZvWindow>(&gSelectBenchParent, nullptr, 0, 0, kSelectBenchWidth, kSelectBenchHeight,
                                            0);
        window->SetBlock(model, false);
        window->ZoomRect({0.0, 0.0, kSelectBenchWidth, kSelectBenchHeight}, true);
    }
    ~SelectBenchScene() { window.reset(); }
    SelectBenchScene(const SelectBenchScene&) = delete;
    SelectBenchScene& operator=(const SelectBenchScene&) = delete;

    // The cursor of the i-th message: a walk over the view.
    static CGePoint Cursor(int64_t i)
    {
        return {static_cast<double>((i * 37) % kSelectBenchWidth), static_cast<double>((i * 23) % kSelectBenchHeight)};
    }

    ZvDbDrawing drawing;
    ZvDbBlock* model = nullptr;
    std::unique_ptr<ZvWindow> window;
};

void SnapMouseMoveWithEveryMode(benchmark::State& state)
{
    SelectBenchScene scene(state.range(0));
    ZvOsnap& osnap = scene.window->Osnap();
    osnap.modes = kOsnapAll;
    osnap.running = true;
    // As while a command that takes points runs: object snap applies.
    scene.window->StartGripDrag();
    int64_t i = 0;
    int64_t snapped = 0;
    for (auto _ : state) {
        const CGePoint at = SelectBenchScene::Cursor(i++);
        scene.window->MoveCursorTo(at);
        CGePoint out;
        snapped += scene.window->SnapPoint(at, out, false) ? 1 : 0;
        benchmark::DoNotOptimize(out);
    }
    state.counters["snap kinds found"] = static_cast<double>(snapped) / static_cast<double>(state.iterations());
}

void PickSelectOneLine(benchmark::State& state)
{
    SelectBenchScene scene(state.range(0));
    const double half = 3.0 * scene.window->View().pixelSize;
    int64_t i = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        const CGePoint at = SelectBenchScene::Cursor(i++);
        hits += scene.window->PickSelect({at.x - half, at.y - half, at.x + half, at.y + half}, false, false) ? 1 : 0;
        scene.model->Unselect();
    }
    state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

// A box of a tenth of the view's width and height, as a window box or a crossing box.
void BoxSelectATenthOfTheView(benchmark::State& state)
{
    SelectBenchScene scene(state.range(0));
    const bool crossing = state.range(1) != 0;
    int64_t i = 0;
    int64_t selected = 0;
    for (auto _ : state) {
        const CGePoint at = SelectBenchScene::Cursor(i++);
        scene.window->BoxSelect({at.x, at.y, at.x + kSelectBenchWidth / 10.0, at.y + kSelectBenchHeight / 10.0},
                                crossing, false, false);
        selected += scene.model->Selection().Count();
        scene.model->Unselect();
    }
    state.counters["selected per box"] = static_cast<double>(selected) / static_cast<double>(state.iterations());
}

// The selection moved under the cursor: every selected line snapshot, moved, painted and put back.
void MovePreviewOfTheSelection(benchmark::State& state)
{
    SelectBenchScene scene(state.range(0));
    scene.model->SelectAll();
    SelectBenchCanvas canvas;
    int64_t i = 0;
    for (auto _ : state) {
        const CGePoint by = SelectBenchScene::Cursor(i++);
        scene.window->DrawSelTransformed(canvas, {kWndSelMove, {by.x * 0.01, by.y * 0.01}, {}, 0.0});
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["shapes per band"] = static_cast<double>(canvas.shapes) / static_cast<double>(state.iterations());
}

} // namespace

BENCHMARK(SnapMouseMoveWithEveryMode)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(PickSelectOneLine)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BoxSelectATenthOfTheView)
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(MovePreviewOfTheSelection)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
