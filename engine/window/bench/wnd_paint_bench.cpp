// Painting a whole drawing through a canvas that only counts what it is asked to draw: one of
// 100,000 lines, one of 10,000 dashed polylines, and a reference array of 100 by 100 cells of a
// block of ten lines, every entity in view; and loading then painting drawings of references a
// received file may hold: 10,000 array references, and arrays of arrays.
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_file.h"
#include "engine/database/db_linetype.h"
#include "engine/database/db_tables.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_pline.h"
#include "engine/annotations/ann_register.h"
#include "engine/window/bench/wnd_bench_canvas.h"
#include "engine/window/wnd_platform_standin.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_util.h"
#include "engine/window/wnd_window.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace {

// Only its address is used, as a parent for the windows that is not null.
int gPaintBenchParent = 0;
constexpr int32_t kPaintBenchWidth = 1920;
constexpr int32_t kPaintBenchHeight = 1080;

struct PaintBenchScene {
    // Laid in first, so that it outlives the scene's windows.
    const WndInstallScope<WndStandInPlatform> platformScope;
    PaintBenchScene()
    {
        annRegisterClasses();
        drawing.InitNew();
        model = drawing.Blocks().FirstBlock();
        window = std::make_unique<ZvWindow>(&gPaintBenchParent, nullptr, 0, 0, kPaintBenchWidth, kPaintBenchHeight, 0);
        window->SetBlock(model, false);
        // The view asked for has as many drawing units as the window has pixels, so sizes in the
        // scenes below can be read as pixels.
        window->ZoomRect({0.0, 0.0, kPaintBenchWidth, kPaintBenchHeight}, true);
    }
    // The window shows a block of the drawing, so it has to go while the drawing still exists.
    ~PaintBenchScene() { window.reset(); }
    PaintBenchScene(const PaintBenchScene&) = delete;
    PaintBenchScene& operator=(const PaintBenchScene&) = delete;

    ZvDbDrawing drawing;
    ZvDbBlock* model = nullptr;
    std::unique_ptr<ZvWindow> window;
};

// Only the paints are timed; the caller has built the scene before. The entity count serves the
// items rate alone and does not limit what is painted.
void PaintBenchRun(benchmark::State& state, PaintBenchScene& scene, int64_t entities)
{
    WndBenchCanvas canvas(kPaintBenchWidth, kPaintBenchHeight);
    for (auto _ : state)
        scene.window->PaintDrawing(canvas, kWndPaintModeWindow);
    state.SetItemsProcessed(state.iterations() * entities);
    // The canvas adds up over all iterations, so the total is divided by them: three paints of
    // 100,000 shapes give 300,000 / 3.
    state.counters["shapes per paint"] = static_cast<double>(canvas.shapes) / static_cast<double>(state.iterations());
}

void PaintDrawingOfLines(benchmark::State& state)
{
    PaintBenchScene scene;
    // The fixed seed gives the same lines on each run, so that timings can be compared.
    std::mt19937 random(119);
    std::uniform_real_distribution<double> x(0.0, kPaintBenchWidth);
    std::uniform_real_distribution<double> y(0.0, kPaintBenchHeight);
    std::uniform_real_distribution<double> step(-40.0, 40.0);
    for (int64_t i = 0; i < state.range(0); ++i) {
        const CGePoint a{x(random), y(random)};
        // The start lies in the view and the end at most 40 units away on either axis, so a line
        // may leave the view but never lies wholly outside it.
        entAddLine(*scene.model, a, {a.x + step(random), a.y + step(random)});
    }
    PaintBenchRun(state, scene, state.range(0));
}

void PaintDrawingOfDashedPolylines(benchmark::State& state)
{
    PaintBenchScene scene;
    // A dash of 12 and a gap of 6 repeat every 18 units, so the longer steps below hold more than
    // one dash.
    ZvDbLinetype* dashed = scene.drawing.Linetypes().AddLinetype(u"BenchDashed", u"A,12,-6");
    std::mt19937 random(121);
    std::uniform_real_distribution<double> x(0.0, kPaintBenchWidth);
    std::uniform_real_distribution<double> y(0.0, kPaintBenchHeight);
    std::uniform_real_distribution<double> step(-30.0, 30.0);
    for (int64_t i = 0; i < state.range(0); ++i) {
        ZvDbPolyline* pline = entNewPolyline(*scene.model);
        CGePoint p{x(random), y(random)};
        for (int32_t v = 0; v < 20; ++v) {
            // The point is added before it moves, so the first vertex is in the view; the 19 steps
            // after it may wander out.
            pline->AddVertex(p, 0.0, 0.0, 0.0);
            p = {p.x + step(random), p.y + step(random)};
        }
        pline->StoreLinetype(dashed);
        // Called once the vertices and the linetype are in place, so that it works on the finished
        // polyline.
        pline->Update();
    }
    PaintBenchRun(state, scene, state.range(0));
}

void PaintDrawingOfAReferenceArray(benchmark::State& state)
{
    PaintBenchScene scene;
    ZvDbBlock* part = scene.drawing.Blocks().AddBlock(u"BenchPart");
    // The ends run in opposite directions, so the lines cross: the first goes from (0, 0) to (12,
    // 14), the last from (0, 13.5) to (12, 0.5).
    for (int32_t i = 0; i < 10; ++i)
        entAddLine(*part, {0.0, i * 1.5}, {12.0, 14.0 - i * 1.5});
    ZvDbBlockRef* ref = scene.model->AddBlockRef(part, {10.0, 10.0}, 1.0, 1.0, 0.1);
    const auto side = static_cast<int32_t>(state.range(0));
    ref->SetArrayRows(side);
    ref->SetArrayColumns(side);
    // Rows are 10 apart and the part is 14 high, so neighbouring rows overlap; columns, 18 apart
    // for a width of 12, do not.
    ref->SetArrayRowDist(10.0);
    ref->SetArrayColDist(18.0);
    // Counts the lines in the cells, not the single reference: a side of 100 gives 100 * 100 * 10
    // = 100,000. The cast comes first so that the product is formed in 64 bits.
    PaintBenchRun(state, scene, static_cast<int64_t>(side) * side * 10);
}

// The drawing as the file holds it.
std::vector<uint8_t> RefBenchBytes(ZvDbDrawing& drawing)
{
    // With no buffer the call only returns the size; the second call writes the stream into a
    // block of that size.
    const uint32_t measured = drawing.MeasureStream(nullptr, 0);
    std::vector<uint8_t> bytes(measured);
    drawing.MeasureStream(bytes.data(), measured);
    // The signature is cut off after writing, since the write needs the full measured size.
    bytes.resize(measured - kZvdSignatureBytes);
    return bytes;
}

// Each iteration reads the bytes into a drawing of its own and paints its model space whole.
void RefBenchLoadAndPaint(benchmark::State& state, const std::vector<uint8_t>& bytes, const CGeRect& view)
{
    PaintBenchScene scene;
    WndBenchCanvas canvas(kPaintBenchWidth, kPaintBenchHeight);
    for (auto _ : state) {
        // Declared inside the loop, so the time of an iteration includes building and destroying
        // the drawing as well as loading and painting it.
        ZvDbDrawing loaded;
        loaded.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()));
        scene.window->SetBlock(loaded.Blocks().FirstBlock(), false);
        scene.window->ZoomRect(view, true);
        scene.window->PaintDrawing(canvas, kWndPaintModeWindow);
        // The window goes back to the scene's own block before the loaded drawing is destroyed at
        // the end of the iteration; otherwise it would keep a block that no longer exists.
        scene.window->SetBlock(scene.model, false);
    }
    state.counters["file bytes"] = static_cast<double>(bytes.size());
    state.counters["shapes per paint"] = static_cast<double>(canvas.shapes) / static_cast<double>(state.iterations());
}

// 10,000 references side by side, each an array of side x side cells of a block of one line.
void LoadAndPaintArrayReferences(benchmark::State& state)
{
    const auto side = static_cast<int32_t>(state.range(0));
    constexpr int32_t kAcross = 100;
    constexpr double kStep = 50.0;
    // Declared outside the inner scope so that the bytes outlive the drawing they come from, which
    // is gone before the timed part starts.
    std::vector<uint8_t> bytes;
    {
        annRegisterClasses();
        ZvDbDrawing drawing;
        drawing.InitNew();
        ZvDbBlock* part = drawing.Blocks().AddBlock(u"BenchCell");
        entAddLine(*part, {0.0, 0.0}, {1.0, 1.0});
        for (int32_t i = 0; i < kAcross * kAcross; ++i) {
            // Column and row come from the remainder and the whole quotient: reference 250 is in
            // column 50 of row 2, at (2500, 100).
            ZvDbBlockRef* ref = drawing.Blocks().FirstBlock()->AddBlockRef(
                part, {(i % kAcross) * kStep, (i / kAcross) * kStep}, 1.0, 1.0, 0.0);
            ref->SetArrayRows(side);
            ref->SetArrayColumns(side);
            // The cells share out one step, so each array fills its own square and meets its
            // neighbours without overlapping. A side of 30 makes cells of about 1.67 units, still
            // larger than the line in them.
            ref->SetArrayRowDist(kStep / side);
            ref->SetArrayColDist(kStep / side);
            ref->Update();
        }
        bytes = RefBenchBytes(drawing);
    }
    // All 5000 by 5000 units are shown, which is over 4 units to a pixel in height, so a cell of
    // the 30 by 30 arrays is smaller than a pixel.
    RefBenchLoadAndPaint(state, bytes, {0.0, 0.0, kAcross * kStep, kAcross * kStep});
}

// One reference of outer x outer cells of a block that holds an array of inner x inner cells of a
// block of ten lines, every cell larger than a pixel.
void LoadAndPaintNestedArrays(benchmark::State& state)
{
    const auto outer = static_cast<int32_t>(state.range(0));
    const auto inner = static_cast<int32_t>(state.range(1));
    std::vector<uint8_t> bytes;
    {
        annRegisterClasses();
        ZvDbDrawing drawing;
        drawing.InitNew();
        ZvDbBlock* part = drawing.Blocks().AddBlock(u"BenchPart");
        for (int32_t i = 0; i < 10; ++i)
            entAddLine(*part, {0.0, i * 0.2}, {2.0, 2.0 - i * 0.2});
        ZvDbBlock* grid = drawing.Blocks().AddBlock(u"BenchGrid");
        ZvDbBlockRef* cells = grid->AddBlockRef(part, {0.0, 0.0}, 1.0, 1.0, 0.0);
        cells->SetArrayRows(inner);
        cells->SetArrayColumns(inner);
        // The part is 2 by 2 units, so a pitch of 3 leaves a gap of 1 between cells.
        cells->SetArrayRowDist(3.0);
        cells->SetArrayColDist(3.0);
        cells->Update();
        // Worked from the inside out: the inner array is updated first, then the extents of the
        // block that holds it, and only then is that block referenced by the outer array.
        grid->UpdateExtents();
        ZvDbBlockRef* top = drawing.Blocks().FirstBlock()->AddBlockRef(grid, {0.0, 0.0}, 1.0, 1.0, 0.0);
        top->SetArrayRows(outer);
        top->SetArrayColumns(outer);
        // The outer pitch is the full width of an inner array, 300 units for 100 cells, so the
        // cells continue evenly from one array to the next.
        top->SetArrayRowDist(3.0 * inner);
        top->SetArrayColDist(3.0 * inner);
        top->Update();
        bytes = RefBenchBytes(drawing);
    }
    const double size = 3.0 * inner * outer;
    // The width is stretched to the window's shape. For 6 and 100 the height is 1800 and the width
    // 3200, which is 0.6 pixels to a unit and 1.8 to a cell.
    RefBenchLoadAndPaint(state, bytes, {0.0, 0.0, size * kPaintBenchWidth / kPaintBenchHeight, size});
}

} // namespace

BENCHMARK(LoadAndPaintArrayReferences)->Arg(30)->Unit(benchmark::kMillisecond);
// 6 by 6 outer cells of 100 by 100 inner ones make 360,000 cells and 3.6 million lines from two
// references.
BENCHMARK(LoadAndPaintNestedArrays)->Args({6, 100})->Unit(benchmark::kMillisecond);
BENCHMARK(PaintDrawingOfLines)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintDrawingOfDashedPolylines)->Arg(10000)->Unit(benchmark::kMillisecond);
// The argument is the side of the array, not a count of entities.
BENCHMARK(PaintDrawingOfAReferenceArray)->Arg(100)->Unit(benchmark::kMillisecond);
