// The commands' rubber-band previews: the selection painted moved, turned, scaled and mirrored,
// every entity put back exactly, nothing reported and the drawing left unmodified; a hidden
// preview entity painted and left hidden.
#include "engine/annotations/ann_register.h"
#include "engine/database/db_block_table.h"
#include "engine/entities/ent_line.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_canvas_record.h"
#include "engine/window/wnd_window.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

// The line is selected and the modified flag cleared last, after all the set-up that changes the
// drawing, so that a flag found set later can only come from the preview.
class WindowSelPreview : public WindowFixture {
protected:
    WindowSelPreview()
    {
        annRegisterClasses();
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        window = MakeWindow();
        window->SetBlock(model, false);
        window->ZoomRect({0, 0, 100, 100}, true);
        line = entAddLine(*model, {10, 10}, {30, 10});
        model->SelectEnt(*line, true);
        drw.modified = false;
    }
    // The painted points of the preview, in drawing units.
    std::vector<CGePoint> Painted(const WndRecordingCanvas& canvas) const
    {
        // Polylines keep their pixels in a list and single lines in two ends, so both have to be
        // gathered. The way back from pixels loses up to the rounding of a pixel, which the
        // comparison must allow for.
        std::vector<CGePoint> points;
        for (const WndCanvasOp& op : canvas.ops) {
            for (const WndPixel& p : op.points)
                points.push_back(window->PixelToDrw(p.x, p.y));
            if (op.kind == WndCanvasOpKind::Line) {
                points.push_back(window->PixelToDrw(op.a.x, op.a.y));
                points.push_back(window->PixelToDrw(op.b.x, op.b.y));
            }
        }
        return points;
    }

    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
    std::unique_ptr<ZvWindow> window;
    ZvDbLine* line = nullptr;
};

TEST_F(WindowSelPreview, EachTransformIsPaintedAndLeavesTheEntityTheDrawingAndTheHostAlone)
{
    // The host listens to each event that a real move, turn, scaling, mirroring or property change
    // could raise; an empty record at the end then shows that the preview raised none of them.
    for (const int32_t event : {kEventEntMove, kEventEntRotate, kEventEntScale, kEventEntMirror, kEventEntProp})
        Listen(event);
    struct Case {
        const char* name;
        WndSelXform xform;
        CGePoint start;
        CGePoint end;
    };
    // The expected ends follow from the line (10,10) to (30,10). Moved by (5,20) it starts at
    // (15,30); a quarter turn about its start brings the end to (10,30); doubled from there the
    // length of 20 ends at 50; mirrored in the line at height 50, 10 becomes 90.
    const Case cases[] = {
        {"move", {kWndSelMove, {5, 20}, {}, 0}, {15, 30}, {35, 30}},
        {"rotate", {kWndSelRotate, {10, 10}, {}, std::numbers::pi / 2}, {10, 10}, {10, 30}},
        {"scale", {kWndSelScale, {10, 10}, {}, 2}, {10, 10}, {50, 10}},
        {"mirror", {kWndSelMirror, {0, 50}, {100, 50}, 0}, {10, 90}, {30, 90}},
    };
    const double px = window->View().pixelSize;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WndRecordingCanvas canvas;
        window->DrawSelTransformed(canvas, c.xform);
        const std::vector<CGePoint> painted = Painted(canvas);
        ASSERT_FALSE(painted.empty());
        bool start = false;
        bool end = false;
        for (const CGePoint& p : painted) {
            // Both ends may turn up anywhere in the painting and in either order, each within two
            // pixels.
            start = start || (std::fabs(p.x - c.start.x) <= 2 * px && std::fabs(p.y - c.start.y) <= 2 * px);
            end = end || (std::fabs(p.x - c.end.x) <= 2 * px && std::fabs(p.y - c.end.y) <= 2 * px);
        }
        EXPECT_TRUE(start && end);
        // The line is checked inside the loop, since the next case starts from it: a transform
        // left in place would falsify every later expectation.
        EXPECT_EQ(line->start, (CGePoint{10, 10}));
        EXPECT_EQ(line->end, (CGePoint{30, 10}));
        EXPECT_DOUBLE_EQ(line->Extents().right, 30);
    }
    EXPECT_TRUE(Seen().empty());
    EXPECT_FALSE(drw.modified);
    EXPECT_FALSE(model->quiet);
}

TEST_F(WindowSelPreview, AHiddenPreviewEntityIsPaintedAndStaysHidden)
{
    ZvDbLine* hidden = entAddLine(*model, {40, 40}, {60, 40});
    hidden->flags |= kEntFlagHidden;
    WndRecordingCanvas canvas;
    // The ordinary way of painting is tried first, to show that the flag does hide the line and
    // that the later output is due to the preview.
    window->PaintEntity(canvas, *hidden, 0, nullptr);
    EXPECT_TRUE(canvas.ops.empty()) << "a hidden entity paints nothing in mode 0";
    window->DrawTempEntity(*hidden, canvas);
    EXPECT_FALSE(canvas.ops.empty());
    // The flag must be back after painting, or the next full repaint would show the preview entity
    // as part of the drawing.
    EXPECT_TRUE(hidden->IsHidden());
}

} // namespace
