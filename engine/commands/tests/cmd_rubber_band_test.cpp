// The rubber bands of the drawing commands (LINE, CIRC, PLINE, RECT, ARC, ELL) through the window's own mouse move: between two picks
// the overlay shows the figure to come, drawn in the entity's own pen over the cursor's marks,
// whether the last point was clicked or typed; nothing of it is added before the pick that ends
// it, and the preview stays hidden in the drawing.
#include "engine/base/yqformat.h"
#include "engine/commands/cmd_draw.h"
#include "engine/commands/cmd_draw_polylines.h"
#include "engine/commands/tests/cmd_draw_test_support.h"
#include "engine/window/wnd_canvas_record.h"
#include "include/zorvik.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// The cursor's colour: the marks of the rubber band (crosses, squares, construction lines) are in
// it, the preview entity in its own pen.
constexpr YqColour kBandCursorColour = 0x123456;

struct BandBox {
    int32_t left = std::numeric_limits<int32_t>::max();
    int32_t top = std::numeric_limits<int32_t>::max();
    int32_t right = std::numeric_limits<int32_t>::min();
    int32_t bottom = std::numeric_limits<int32_t>::min();
    bool Empty() const { return left > right; }
};

// The pixels the overlay drew in a pen other than the cursor's and the caption boxes': the preview
// entity.
BandBox EntityInk(const std::vector<WndCanvasOp>& ops, YqColour boxes)
{
    BandBox box;
    for (const WndCanvasOp& op : ops) {
        if (op.pen.colour == kBandCursorColour || op.pen.colour == boxes || op.inPath)
            continue;
        std::vector<WndPixel> points;
        switch (op.kind) {
        case WndCanvasOpKind::Polyline:
        case WndCanvasOpKind::Polygon:
            points = op.points;
            break;
        case WndCanvasOpKind::Line:
            points = {op.a, op.b};
            break;
        case WndCanvasOpKind::Ellipse:
        case WndCanvasOpKind::Arc:
            points = {{op.rect.left, op.rect.top}, {op.rect.right - 1, op.rect.bottom - 1}};
            break;
        default:
            break;
        }
        for (const WndPixel& p : points) {
            box.left = std::min(box.left, p.x);
            box.right = std::max(box.right, p.x);
            box.top = std::min(box.top, p.y);
            box.bottom = std::max(box.bottom, p.y);
        }
    }
    return box;
}

class CmdRubberBand : public CmdDrawFixture {
protected:
    CmdRubberBand() { window->SetCursorColour(kBandCursorColour); }

    // The mouse moved over the focused view to the point: what the overlay drew then, and how
    // many entities the block showed.
    void HoverThen(const CGePoint& point)
    {
        pump->Then([this, point] {
            window->OnSetFocus();
            const WndPixel pixel = window->DrwToPixel(point);
            window->WmMouseMove(0, pixel.x, pixel.y, false);
            overlay = platform->lastOverlay;
            shownDuring = 0;
            for (const ZvDbEntity* e = model->FirstEntity(); e; e = e->NextEntity())
                shownDuring += e->IsDeleted() || e->IsHidden() ? 0 : 1;
        });
    }
    // The pixel box of the drawing rectangle.
    BandBox Pixels(const CGePoint& a, const CGePoint& b) const
    {
        const WndPixel p = window->DrwToPixel(std::min(a.x, b.x), std::max(a.y, b.y));
        const WndPixel q = window->DrwToPixel(std::max(a.x, b.x), std::min(a.y, b.y));
        return {p.x, p.y, q.x, q.y};
    }

    std::vector<WndCanvasOp> overlay;
    int32_t shownDuring = -1;
};

struct BandCase {
    const char* name;
    int32_t command;
    int32_t param;
    // The steps before the mouse moves: clicks, or the same points typed.
    std::vector<CGePoint> picks;
    CGePoint cursor;
    // The preview's box at that cursor.
    CGePoint low;
    CGePoint high;
};

TEST_F(CmdRubberBand, TheFigureToComeIsDrawnBetweenPicksWhetherClickedOrTyped)
{
    const std::vector<BandCase> cases = {
        {"line", CAD_CMD_LINE, kLineSerial, {{10, 10}}, {40, 30}, {10, 10}, {40, 30}},
        {"circle by centre", CAD_CMD_CIRCLE, 1, {{50, 50}}, {60, 50}, {40, 40}, {60, 60}},
        {"circle by two points", CAD_CMD_CIRCLE, 2, {{20, 50}}, {40, 50}, {20, 40}, {40, 60}},
        {"polyline", CAD_CMD_PLINE, 0, {{10, 10}, {30, 10}}, {30, 30}, {10, 10}, {30, 30}},
        {"rectangle", CAD_CMD_RECT, 1, {{10, 10}}, {30, 20}, {10, 10}, {30, 20}},
        {"arc through three points", CAD_CMD_ARC, 1, {{10, 50}, {30, 70}}, {50, 50}, {10, 50}, {50, 70}},
        {"ellipse by its axis", CAD_CMD_ELLIPSE, 1, {{10, 50}, {50, 50}}, {30, 60}, {10, 40}, {50, 60}},
    };
    for (const BandCase& c : cases) {
        for (const bool typed : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (typed ? " typed" : " clicked"));
            FreshScript();
            overlay.clear();
            for (const CGePoint& p : c.picks) {
                if (typed)
                    TypeThen(yqFormatRealTrim(p.x, 3) + u"," + yqFormatRealTrim(p.y, 3));
                else
                    ClickThen(p);
            }
            HoverThen(c.cursor);
            ASSERT_TRUE(Run(c.command, c.param));
            const BandBox ink = EntityInk(overlay, window->InfoBorder());
            ASSERT_FALSE(ink.Empty()) << "no preview in the overlay";
            const BandBox want = Pixels(c.low, c.high);
            EXPECT_NEAR(ink.left, want.left, 2);
            EXPECT_NEAR(ink.right, want.right, 2);
            EXPECT_NEAR(ink.top, want.top, 2);
            EXPECT_NEAR(ink.bottom, want.bottom, 2);
            // Shown only: the preview is no entity of the drawing until the pick that ends it.
            EXPECT_EQ(shownDuring, 0);
            ExpectNothingBehind();
        }
    }
}

TEST_F(CmdRubberBand, APolylinesFixedSegmentsArePaintedWithTheDrawingAndTheCursorMarksItsStart)
{
    std::vector<WndCanvasOp> painted;
    ClickThen({10, 10});
    ClickThen({30, 10});
    HoverThen({30, 30});
    pump->Then([&] {
        WndRecordingCanvas canvas;
        window->CurrentCmd()->OnPaint(canvas, kBandCursorColour);
        painted = canvas.ops;
    });
    ASSERT_TRUE(Run(CAD_CMD_PLINE, 0));
    // The repaint holds the segment picked so far, and only it.
    const BandBox fixed = EntityInk(painted, window->InfoBorder());
    ASSERT_FALSE(fixed.Empty());
    const BandBox segment = Pixels({10, 10}, {30, 10});
    EXPECT_NEAR(fixed.left, segment.left, 2);
    EXPECT_NEAR(fixed.right, segment.right, 2);
    EXPECT_NEAR(fixed.bottom, segment.bottom, 2);
    // The square that closes the polyline, around the first vertex in the cursor's pen.
    const WndPixel start = window->DrwToPixel(10, 10);
    const bool square = std::any_of(overlay.begin(), overlay.end(), [&](const WndCanvasOp& op) {
        return op.pen.colour == kBandCursorColour &&
               std::any_of(op.points.begin(), op.points.end(), [&](const WndPixel& p) {
                   return std::abs(std::abs(p.x - start.x) - wndState().pickBoxSize) <= 1 &&
                          std::abs(std::abs(p.y - start.y) - wndState().pickBoxSize) <= 1;
               });
    });
    EXPECT_TRUE(square);
    ExpectNothingBehind();
}

} // namespace
