// The vertex numbers of a road plan selected alone: every vertex inside the view numbered in the
// grip fill colour beside it, the current vertex framed, through the painter's hook.
#include "engine/annotations/ann_register.h"
#include "engine/annotations/ann_rplan.h"
#include "engine/database/db_block_table.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_canvas_record.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Makes one vertex after another of a road plan current, calls the vertex-number painter through
// the hook table and reads texts and frames back from a recording canvas. The fixture sets up in
// order: it registers the annotation classes, shows the drawing's first block in the window, zooms
// to 0..100 and installs the painters in the hooks the test calls.
class WindowRPlanNumbers : public WindowFixture {
protected:
    WindowRPlanNumbers()
    {
        annRegisterClasses();
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        window = MakeWindow();
        window->SetBlock(model, false);
        window->ZoomRect({0, 0, 100, 100}, false);
        wndInstallGripPainters(wndHooks());
    }
    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
    std::unique_ptr<ZvWindow> window;
};

TEST_F(WindowRPlanNumbers, VerticesInsideTheViewAreNumberedAndTheCurrentOneFramed)
{
    ZvDbRPlan* plan = annNewRPlan(*model);
    ASSERT_NE(plan, nullptr);
    // The third vertex lies outside the view.
    for (const CGePoint p : {CGePoint{10, 10}, CGePoint{50, 20}, CGePoint{300, 40}, CGePoint{80, 70}})
        plan->AddVertex(p, 0, 0, 0);
    plan->Update();
    struct Case {
        int32_t current;
        size_t frames;
    };
    // Vertex 1 at (50, 20) is in view and gets a frame; vertex 2 at (300, 40) is outside and gets
    // none.
    for (const Case c : {Case{1, 1}, Case{2, 0}}) {
        ASSERT_TRUE(plan->SetCurrentVertex(c.current));
        WndRecordingCanvas canvas;
        wndHooks().paint.vertexNumbers(*window, canvas, *plan);
        std::vector<std::u16string> texts;
        std::vector<WndPixelRect> frames;
        // Half the side of the frame, two pixels more than the grip size.
        const int32_t s = wndState().gripSize + 2;
        for (const WndCanvasOp& op : canvas.ops) {
            if (op.kind == WndCanvasOpKind::Text) {
                texts.push_back(op.text);
                EXPECT_EQ(op.textColour, wndState().block.gripColorFill);
                EXPECT_TRUE(op.bkTransparent);
            }
            if (op.kind == WndCanvasOpKind::FrameRect)
                frames.push_back(op.rect);
        }
        // The hidden vertex keeps its number, so 2 is missing and the last one is still 3.
        EXPECT_EQ(texts, (std::vector<std::u16string>{u"0", u"1", u"3"})) << c.current;
        ASSERT_EQ(frames.size(), c.frames) << "a current vertex outside the view is not framed";
        if (!frames.empty()) {
            // The right and bottom edges take one pixel more, so the frame is 2 * s + 1 wide with
            // the vertex in its centre.
            const WndPixel at = window->DrwToPixel({50, 20});
            EXPECT_EQ(frames[0], (WndPixelRect{at.x - s, at.y - s, at.x + s + 1, at.y + s + 1}));
        }
    }
}

} // namespace
