// A host's handler of the paint event draws through the paint exports over the drawing the
// window painted, or in its place when it answers before the block.
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/annotations/ann_register.h"
#include "engine/entities/ent_line.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_canvas_record.h"
#include "include/zorvik.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Handed to the pen and later compared with the recorded pen, which ties the polyline found to the
// handler and not to the window's own drawing.
constexpr uint32_t kPaintEventHostColour = 0x00FF00;
constexpr int32_t kPaintEventHostPen = 7;

// What the handler does: draw its line after the block, and answer before it.
struct PaintEventHost {
    // Zero gives no answer, so the window goes on to paint its block; any other value is returned
    // through zvEventReturnCode in the call before the block.
    int32_t answerBefore = 0;
    int32_t calls = 0;
};

// The handler is a plain function, so what it should do and how often it ran are kept in one
// static object that outlives a single test.
PaintEventHost& paintEventHost()
{
    static PaintEventHost host;
    return host;
}

void ZVCALL PaintEventHandler(ZVHANDLE hEvent)
{
    PaintEventHost& host = paintEventHost();
    ++host.calls;
    const ZVHANDLE hWnd = zvPropGetHandle(hEvent, CAD_PROP_EVENT_WND);
    // Mode 0 is the call before the block. It only answers and draws nothing, so the host's line
    // can come from the second call alone.
    if (zvPropGetInt(hEvent, CAD_PROP_EVENT_MODE) == 0) {
        if (host.answerBefore != 0)
            zvEventReturnCode(host.answerBefore);
        return;
    }
    zvPaint_PenCreate(hWnd, kPaintEventHostPen, kPaintEventHostColour, 0.0, CAD_PS_SOLID);
    zvPaint_PenSelectID(hWnd, kPaintEventHostPen);
    // This falling diagonal shares no end point with the entity of the test, so the two polylines
    // can be told apart by their ends.
    zvPaint_DrawLine(hWnd, 10.0, 90.0, 90.0, 10.0);
}

class ApiPaintEvent : public WindowFixture {
protected:
    ApiPaintEvent()
    {
        annRegisterClasses();
        drawing.InitNew();
        model = drawing.Blocks().FirstBlock();
        window = MakeWindow();
        // The window has to be thawed, sized and given its block before the zoom. The coordinates
        // 10 to 90 used by the tests then lie inside the zoomed square.
        window->Freeze(false);
        EXPECT_TRUE(window->Resize(0, 0, 400, 300));
        EXPECT_TRUE(window->SetBlock(model, false));
        window->ZoomRect({0.0, 0.0, 100.0, 100.0}, true);
        // The host object is static and would otherwise carry the count and answer of the previous
        // test into this one.
        paintEventHost() = {};
    }
    ~ApiPaintEvent() override
    {
        // The handler is removed before the window goes, so no later paint reaches it.
        zvEventSetProc(CAD_EVENT_PAINT, nullptr, 0, 0);
        window.reset();
    }

    // The position in the paint of the polyline through the two pixels, or none.
    std::ptrdiff_t PolylineAt(const WndPixel& a, const WndPixel& b) const
    {
        // The ends must match to the pixel and in drawing order, a first. The index returned is
        // also the place in the paint, so a smaller one was painted earlier.
        const std::vector<WndCanvasOp>& ops = platform->lastPaint;
        const auto found = std::find_if(ops.begin(), ops.end(), [&](const WndCanvasOp& op) {
            return op.kind == WndCanvasOpKind::Polyline && !op.inPath && op.points.size() == 2 &&
                   op.points.front() == a && op.points.back() == b;
        });
        return found == ops.end() ? -1 : found - ops.begin();
    }

    // Declared before the window and so destroyed after it: the window shows a block that belongs
    // to this drawing.
    ZvDbDrawing drawing;
    ZvDbBlock* model = nullptr;
    std::unique_ptr<ZvWindow> window;
};

} // namespace

TEST_F(ApiPaintEvent, AHostHandlerDrawsOverTheDrawingOrAloneWhenItAnswersBeforeIt)
{
    ASSERT_NE(entAddLine(*model, {20.0, 20.0}, {80.0, 20.0}), nullptr);
    zvEventSetProc(CAD_EVENT_PAINT, PaintEventHandler, 0, 0);
    for (const int32_t answer : {0, 1}) {
        SCOPED_TRACE(answer);
        paintEventHost() = {answer, 0};
        window->WmPaint();
        // One call before the block and one after it; the second comes even when the first has
        // answered and the block is left out.
        EXPECT_EQ(paintEventHost().calls, 2);
        const std::ptrdiff_t entity = PolylineAt(window->DrwToPixel(20, 20), window->DrwToPixel(80, 20));
        const std::ptrdiff_t host = PolylineAt(window->DrwToPixel(10, 90), window->DrwToPixel(90, 10));
        ASSERT_GE(host, 0);
        EXPECT_EQ(platform->lastPaint[static_cast<size_t>(host)].pen.colour, kPaintEventHostColour);
        if (answer == 0) {
            ASSERT_GE(entity, 0);
            // The host's line has the higher index and therefore lies on top of the entity.
            EXPECT_LT(entity, host);
        } else {
            EXPECT_EQ(entity, -1);
        }
        // The host's pen lived for the paint only.
        EXPECT_TRUE(window->pens.Empty());
        // The paint is over, so the same export that drew inside the handler now refuses.
        EXPECT_EQ(zvPaint_DrawLine(window->Handle(), 0, 0, 1, 1), 0);
    }
}

namespace {

// Two pens whose every argument differs, each chosen by its identifier for one line.
void ZVCALL PaintEventTwoPens(ZVHANDLE hEvent)
{
    if (zvPropGetInt(hEvent, CAD_PROP_EVENT_MODE) == 0)
        return;
    const ZVHANDLE hWnd = zvPropGetHandle(hEvent, CAD_PROP_EVENT_WND);
    zvPaint_PenCreate(hWnd, 5, 0x123456, 0.0, CAD_PS_DASH);
    zvPaint_PenCreate(hWnd, 6, 0x654321, -3.0, CAD_PS_DOT);
    // The pens are chosen in the reverse order of their making, so a selection that simply took
    // the latest pen would give the second line the wrong one.
    zvPaint_PenSelectID(hWnd, 6);
    zvPaint_DrawLine(hWnd, 10.0, 90.0, 90.0, 10.0);
    zvPaint_PenSelectID(hWnd, 5);
    zvPaint_DrawLine(hWnd, 10.0, 10.0, 90.0, 90.0);
}

} // namespace

TEST_F(ApiPaintEvent, APenTakesTheIdentifierColourWidthAndStyleEachFromItsOwnArgument)
{
    zvEventSetProc(CAD_EVENT_PAINT, PaintEventTwoPens, 0, 0);
    window->WmPaint();
    const std::ptrdiff_t wide = PolylineAt(window->DrwToPixel(10, 90), window->DrwToPixel(90, 10));
    const std::ptrdiff_t dashed = PolylineAt(window->DrwToPixel(10, 10), window->DrwToPixel(90, 90));
    ASSERT_GE(wide, 0);
    ASSERT_GE(dashed, 0);
    const WndPenSpec& widePen = platform->lastPaint[static_cast<size_t>(wide)].pen;
    // No two bytes of the colour are equal, so swapped channels would show: 0x654321 would come
    // back as 0x214365.
    EXPECT_EQ(widePen.colour, 0x654321u);
    // The width -3.0 is recorded as 3 pixels, while the width 0.0 of the other pen becomes the
    // thinnest line, 1 pixel.
    EXPECT_EQ(widePen.width, 3);
    EXPECT_EQ(widePen.style, kWndPsSolid) << "a wide pen is solid";
    const WndPenSpec& dashedPen = platform->lastPaint[static_cast<size_t>(dashed)].pen;
    EXPECT_EQ(dashedPen.colour, 0x123456u);
    EXPECT_EQ(dashedPen.width, 1);
    EXPECT_EQ(dashedPen.style, kWndPsDash);
}
