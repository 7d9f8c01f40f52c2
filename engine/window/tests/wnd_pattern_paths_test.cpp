// One linetype prepared for a painting and walked along the same figures by an entity's stroked
// items and by the regen buffer, outlines and full drawing alike: the dashes must agree.
#include "engine/database/db_drawing.h"
#include "engine/database/db_linetype.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/window/tests/wnd_view_test_support.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/tests/wnd_window_test_access.h"
#include "engine/window/wnd_canvas_record.h"
#include "engine/window/wnd_ltpattern.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The view and every canvas share this size, which keeps drawing units and pixels in step.
constexpr int32_t kPatPathWidth = 400;
constexpr int32_t kPatPathHeight = 300;

using PatPathDashes = std::vector<std::vector<WndPixel>>;

// A point of the drawing at the pixel: one unit a pixel, the y axis up.
CGePoint PatPathAt(int32_t x, int32_t y)
{
    // The y axis is turned over at the canvas height: pixel (10, 100) is the drawing point (10,
    // 200).
    return {static_cast<double>(x), static_cast<double>(kPatPathHeight - y)};
}

class PatternPathsTest : public WindowFixture {
protected:
    PatternPathsTest()
    {
        drw.InitNew();
        linetype = drw.Linetypes().AddLinetype(u"Dashed", u"A,5,-2.5");
        window = MakeWindow(0, wndTestParent(), kPatPathWidth, kPatPathHeight);
        wndTestUnitView(*window, kPatPathWidth, kPatPathHeight);
        ZvWindowTestAccess::StoreBlock(*window, drw.Blocks().FirstBlock());
        window->SetBreakPoints(false);
        // Runs once the linetype exists and the window has its block. The pattern made here is
        // what both ways of painting walk along.
        window->PrepareLinetypes(&drw, 1);
    }
    ~PatternPathsTest() override
    {
        // Taken down in the opposite order: the preparation is ended while window and drawing both
        // exist, then the block is detached, and the window goes before the drawing it was set up
        // with.
        window->PrepareLinetypes(&drw, 0);
        ZvWindowTestAccess::StoreBlock(*window, nullptr);
        window.reset();
    }

    // Keeps the order and direction in which the dashes were painted, so a comparison also catches
    // the same dashes laid in another order or backwards.
    static PatPathDashes Dashes(const WndRecordingCanvas& canvas)
    {
        PatPathDashes dashes;
        for (const WndCanvasOp* op : canvas.Painted(WndCanvasOpKind::Polyline))
            dashes.push_back(op->points);
        return dashes;
    }

    PatPathDashes Stroked(const std::vector<CGePoint>& points, bool closed)
    {
        CYqList items;
        auto item = std::make_unique<CItemPline>();
        item->InitPoints(points, closed, 0);
        EXPECT_NE(items.Append(std::move(item)), nullptr);
        WndRecordingCanvas canvas{kPatPathWidth, kPatPathHeight};
        window->StrokeItems(items, canvas, linetype, 0, false);
        return Dashes(canvas);
    }

    PatPathDashes Regen(const std::vector<CGePoint>& points, bool closed, bool outlinesOnly)
    {
        // The buffer keeps its polygons between calls, so it is emptied to hold this figure alone.
        window->regen.Reset();
        EXPECT_TRUE(window->regen.AppendPolygon(points, closed ? kRegenClosed : uint8_t{0}));
        WndRecordingCanvas canvas{kPatPathWidth, kPatPathHeight};
        if (outlinesOnly)
            window->DrawRegenOutlines(canvas, linetype);
        else
            window->DrawRegenBuffer(canvas, linetype);
        return Dashes(canvas);
    }

    ZvDbDrawing drw;
    ZvDbLinetype* linetype = nullptr;
    std::unique_ptr<ZvWindow> window;
};

TEST_F(PatternPathsTest, StrokedItemsAndTheRegenBufferLayTheSameDashes)
{
    ASSERT_NE(linetype, nullptr);
    ASSERT_NE(linetype->painterPattern, nullptr);
    struct Case {
        const char* what;
        std::vector<CGePoint> points;
        bool closed;
        PatPathDashes expected;
    };
    // The pattern repeats every 7.5 units, a dash of 5 and a gap of 2.5. From x 10 the second dash
    // runs from 17.5 to 22.5, which gives pixels 18 and 23, and the fifth is cut at the line's
    // end, 42. Around the square, 44 units long, the walk carries on across corners: the second
    // dash covers 7.5 to 12.5 and is split at 11. The sixth ends at 42.5, which leaves the 1.5
    // units up to the first corner.
    const Case cases[] = {
        {"a horizontal line",
         {PatPathAt(10, 100), PatPathAt(42, 100)},
         false,
         {{{10, 100}, {15, 100}},
          {{18, 100}, {23, 100}},
          {{25, 100}, {30, 100}},
          {{33, 100}, {38, 100}},
          {{40, 100}, {42, 100}}}},
        // Sides of 11: the walk ends 1.5 into a gap, which a dash up to the first corner fills.
        {"a closed square",
         {PatPathAt(10, 100), PatPathAt(21, 100), PatPathAt(21, 111), PatPathAt(10, 111)},
         true,
         {{{10, 100}, {15, 100}},
          {{18, 100}, {21, 100}},
          {{21, 100}, {21, 102}},
          {{21, 104}, {21, 109}},
          {{21, 111}, {16, 111}},
          {{13, 111}, {10, 111}},
          {{10, 111}, {10, 109}},
          {{10, 107}, {10, 102}},
          {{10, 102}, {10, 100}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PatPathDashes stroked = Stroked(c.points, c.closed);
        // The stroked items are held against the written pixels first, so the two regen
        // comparisons cannot pass merely because all the ways share one error.
        EXPECT_EQ(stroked, c.expected);
        EXPECT_EQ(Regen(c.points, c.closed, false), stroked) << "the regen buffer";
        EXPECT_EQ(Regen(c.points, c.closed, true), stroked) << "the regen outlines";
    }
}

} // namespace
