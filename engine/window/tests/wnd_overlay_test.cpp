// The window's overlays: the crosshair's lengths, the pick box and the selection box with its
// tints, captions, the coordinates, the grid's density as lines and dots, the paper and the snap
// area, node grids of every size, and the hover text's alignments and redraws.
#include "engine/annotations/ann_register.h"
#include "engine/database/db_block_table.h"
#include "engine/geometry/ge_grid.h"
#include "engine/window/tests/wnd_basewnd_test_access.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_canvas_record.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_msg_input.h"
#include "engine/window/wnd_overlay.h"
#include "engine/window/wnd_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Gives the tests one window of 400 by 300 pixels on the first block of a new drawing, zoomed to
// 40 by 30 units. One pixel is therefore 0.1 unit, with drawing y going up and pixel y going down.
// Tests either call a paint method on a recording canvas and read back the operations, or drive
// the window and read what the platform double noted.
class WindowOverlay : public WindowFixture {
protected:
    WindowOverlay()
    {
        annRegisterClasses();
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        window = MakeWindow(0, wndTestParent(), 400, 300);
        window->SetBlock(model, false);
        // 400 pixels over 40 units and 300 over 30 give the same scale both ways, so the view fits
        // without a margin. The pixel counts worked out in the tests rest on this scale; change
        // the size and the zoom together.
        window->ZoomRect({0, 0, 40, 30}, true);
        // Comes last because a frozen window draws nothing, which the mouse move test checks at
        // its end.
        window->Freeze(false);
    }
    // A running count of the invalidations of this window's view. Tests take a reading before a
    // call and compare with one after it, so the invalidations of the set-up don't matter.
    int32_t Redraws() const { return platform->invalidated[window->view]; }

    // Declared before the window on purpose of order: members are destroyed in reverse, so the
    // window goes while the drawing and the block it shows still exist.
    ZvDbDrawing drw;
    // Not owned here; it points into the drawing's block table.
    ZvDbBlock* model = nullptr;
    std::unique_ptr<ZvWindow> window;
};

// Copies the points of the painted polylines in painting order, so a test can compare whole lists
// or pick a line by its index, and the result doesn't depend on the canvas afterwards.
std::vector<std::vector<WndPixel>> LinesOf(const WndRecordingCanvas& canvas)
{
    std::vector<std::vector<WndPixel>> lines;
    for (const WndCanvasOp* op : canvas.Painted(WndCanvasOpKind::Polyline))
        lines.push_back(op->points);
    return lines;
}

TEST(WndOverlay, CrosshairArmsFollowTheCursorSizeAgainstTheLargerClientSide)
{
    struct Case {
        int32_t size;
        int32_t half;
    };
    // From 2 to 99 the size is a percentage of the larger side, halved for one arm: 800 * 50 / 200
    // = 200, and 800 * 99 / 200 = 396. Sizes 1, 100 and above give the whole side as half length,
    // so the arms reach the edges wherever the cursor stands. A negative size is a length in
    // pixels, so -10 gives 10, and zero gives no arm.
    const Case cases[] = {{50, 200}, {100, 800}, {1, 800}, {250, 800}, {-10, 10}, {0, 0}, {2, 8}, {99, 396}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(wndCrosshairHalf(c.size, 800, 600), c.half);
        EXPECT_EQ(wndCrosshairHalf(c.size, 600, 800), c.half) << "the larger side, whichever it is";
    }
}

TEST(WndOverlay, CoordinatesKeepThreeDecimalsAtMostAndOneAtLeastWithAPoint)
{
    // The value is rounded to three decimals and trailing zeros are dropped down to the first
    // decimal: 1.23456 becomes 1.235, the inexact sum 0.1 + 0.2 becomes 0.3, and 3.0 keeps its
    // zero. A large value must come out in plain digits, without an exponent.
    const std::pair<double, std::u16string> cases[] = {
        {12.5, u"12.5"}, {-3.0, u"-3.0"}, {3.0, u"3.0"}, {1.23456, u"1.235"}, {0.1 + 0.2, u"0.3"}, {-1e6, u"-1000000.0"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(wndCoordText(value), text);
    // The spaces at both ends are part of the caption; they keep the text off the border of its
    // box, and two spaces part the coordinates.
    EXPECT_EQ(wndCoordsCaption({12.5, -3}), u" X=12.5  Y=-3.0 ");
}

TEST(WndOverlay, CaptionBoxHangsOrStandsAndPutsTheCanvasBack)
{
    CBaseWnd window(nullptr, 0, 0, 100, 100, 0, nullptr);
    // Three different colours, so that a background, border or text colour used in another's place
    // shows up below.
    window.SetInfoBg(0x111111);
    window.SetInfoBorder(0x222222);
    window.SetInfoText(0x333333);
    for (const bool hang : {true, false}) {
        SCOPED_TRACE(hang);
        WndRecordingCanvas canvas;
        // A pen unlike the one the caption uses is selected first. Without it the check that the
        // pen is put back could pass by chance.
        const auto pen = canvas.MakePen({kWndPsDash, 3, 0x999});
        canvas.SelectPen(pen);
        wndDrawCaptionBox(canvas, window, 10, 50, hang, u"abc");
        // The recording measures 8 pixels a character and 16 high: a box of 30 by 20.
        const auto boxes = canvas.Painted(WndCanvasOpKind::Polygon);
        ASSERT_EQ(boxes.size(), 1u);
        // The given y is the top of a hanging box and the bottom of a standing one: 50 stays 50
        // when it hangs, and 50 - 20 = 30 when it stands. The width is 3 * 8 + 6 = 30 and the
        // height 16 + 4 = 20.
        const int32_t top = hang ? 50 : 30;
        EXPECT_EQ(boxes[0]->points, (std::vector<WndPixel>{{10, top}, {40, top}, {40, top + 20}, {10, top + 20}}));
        EXPECT_EQ(boxes[0]->pen.colour, 0x222222u);
        EXPECT_EQ(boxes[0]->brush.colour, 0x111111u);
        const auto texts = canvas.Of(WndCanvasOpKind::Text);
        ASSERT_EQ(texts.size(), 1u);
        // The text is aligned to its bottom left, so its anchor is 3 pixels in from the left side,
        // 10 + 3 = 13, and 2 pixels above the lower side of the 20 pixel box, top + 18.
        EXPECT_EQ(texts[0]->a, (WndPixel{13, top + 18}));
        EXPECT_EQ(texts[0]->textColour, 0x333333u);
        EXPECT_TRUE(texts[0]->bkTransparent);
        EXPECT_EQ(texts[0]->textAlign, kWndTaLeft | kWndTaBottom);
        EXPECT_TRUE(texts[0]->font.IsDefaultGui());
        // The pen, the background mode and the font must be as they were before the call, because
        // the caller goes on painting with the same canvas. The pen is compared by its
        // specification.
        EXPECT_EQ(canvas.CurrentPen().spec, pen->spec);
        EXPECT_FALSE(canvas.BkTransparent());
        EXPECT_EQ(canvas.CurrentFont(), nullptr);
    }
}

TEST_F(WindowOverlay, ABoxToTheLeftIsDottedAndGreenToTheRightSolidAndBlueAndANarrowOneUntinted)
{
    // The cases state widths in pixels; multiplying by the pixel size turns them into drawing
    // units for the box, which keeps the tint's threshold readable.
    const double px = window->View().pixelSize;
    struct Case {
        bool crossing;
        double widthPixels;
        bool tinted;
    };
    // The tint depends on the width on screen and not on the direction: boxes of 2 and 3 pixels
    // get the frame alone, and one of 4 pixels is already tinted.
    const Case cases[] = {{true, 40, true}, {false, 40, true}, {true, 2, false}, {false, 3, false}, {false, 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.crossing << " " << c.widthPixels);
        WndRecordingCanvas canvas;
        // A window box is framed with whatever pen the canvas holds, so a recognisable colour is
        // selected here. A crossing box must replace it with a dotted pen in the colour passed to
        // the call.
        canvas.SelectPen(canvas.MakePen({kWndPsSolid, 1, 0xABCDEF}));
        const CGeRect box{10, 10, 10 + c.widthPixels * px, 10 + 30 * px};
        wndDrawSelectionRect(box, *window, canvas, c.crossing, 0x00FF00);
        const auto frames = canvas.Painted(WndCanvasOpKind::Polyline);
        ASSERT_EQ(frames.size(), 1u);
        // A closed frame of four corners, with the first point repeated at the end.
        EXPECT_EQ(frames[0]->points.size(), 5u);
        EXPECT_EQ(frames[0]->pen.style, c.crossing ? kWndPsDot : kWndPsSolid);
        EXPECT_EQ(frames[0]->pen.colour, c.crossing ? 0x00FF00u : 0xABCDEFu);
        // A dotted pen fills its gaps with the background colour unless the background mode is
        // transparent, so the crossing frame has to switch the mode and the solid one needn't.
        EXPECT_EQ(frames[0]->bkTransparent, c.crossing);
        const auto blends = canvas.Of(WndCanvasOpKind::AlphaBlend);
        ASSERT_EQ(blends.size(), c.tinted ? 1u : 0u);
        if (!c.tinted)
            continue;
        EXPECT_EQ(blends[0]->alpha, 61);
        EXPECT_EQ(blends[0]->colour, c.crossing ? 0x0000FF3Fu : 0x00007FFFu);
        // Points 0 and 2 are opposite corners of the frame, the upper left and the lower right in
        // pixels.
        const WndPixel lo = frames[0]->points[0];
        const WndPixel hi = frames[0]->points[2];
        // The right and bottom of a pixel rectangle are exclusive, so starting one pixel in and
        // ending at hi leaves the frame untouched on all four sides. A box 40 pixels wide gets a
        // tint 39 wide.
        EXPECT_EQ(blends[0]->rect, (WndPixelRect{lo.x + 1, lo.y + 1, hi.x, hi.y})) << "the inside, frame excluded";
    }
}

TEST_F(WindowOverlay, TheCrosshairSpansByCursorSizeAndPolarTrackingTakesAwayTheArmOnItsLine)
{
    // Sets the remembered mouse position directly, since PaintCrosshair takes no position of its
    // own.
    CBaseWndTestAccess::StoreMousePos(*window, {100, 120});
    window->SetCursorSize(50);
    WndRecordingCanvas canvas;
    window->PaintCrosshair(canvas);
    // The larger side is 400, so size 50 gives arms of 400 * 50 / 200 = 100 pixels. Around (100,
    // 120) that is x from 0 to 200 and y from 20 to 220, the horizontal arm first.
    EXPECT_EQ(LinesOf(canvas), (std::vector<std::vector<WndPixel>>{{{0, 120}, {200, 120}}, {{100, 20}, {100, 220}}}));

    // With a half length of zero no line at all may be recorded, not even one of no length.
    CBaseWndTestAccess::StoreCursorSize(*window, 0);
    WndRecordingCanvas none;
    window->PaintCrosshair(none);
    EXPECT_TRUE(none.ops.empty());

    // A horizontal tracking line: only the vertical arm.
    window->SetCursorSize(-10);
    window->Ptrack().on = true;
    // The tracking line runs along y = 5, so the horizontal arm would lie in its direction and is
    // left out. The other arm keeps its 10 pixels each way: 120 - 10 = 110 to 120 + 10 = 130.
    window->Ptrack().SetTrackLine({0, 5}, {10, 5});
    WndRecordingCanvas tracked;
    window->PaintCrosshair(tracked);
    EXPECT_EQ(LinesOf(tracked), (std::vector<std::vector<WndPixel>>{{{100, 110}, {100, 130}}}));
}

TEST_F(WindowOverlay, TheMouseMoveDrawsThePickBoxOrTheBoxWithoutCrosshairAndTheCursorTextAndCoordinates)
{
    window->SetCursorSize(10);
    window->SetCoordsShown(true);
    window->SetCursorText(nullptr);
    platform->focused = window->view;
    window->OnSetFocus();
    // Picking has to be on before the mouse moves, because the move itself builds the overlay and
    // shows it.
    window->StartPicking();
    window->WmMouseMove(0, 200, 150, false);
    ASSERT_EQ(platform->overlaysShown, 1);
    WndRecordingCanvas shown;
    // The platform keeps the operations of the overlay last shown. Putting them into a recording
    // canvas makes its query methods usable on them.
    shown.ops = platform->lastOverlay;
    // Half the side of the pick box, read from the shared state instead of written as a number, so
    // the test follows the setting. The box is 2 * p wide and centred on the cursor.
    const int32_t p = wndState().pickBoxSize;
    const auto lines = LinesOf(shown);
    ASSERT_EQ(lines.size(), 3u) << "two arms and the pick box";
    EXPECT_EQ(lines[2], (std::vector<WndPixel>{{200 - p, 150 - p}, {200 + p, 150 - p}, {200 + p, 150 + p},
                                               {200 - p, 150 + p}, {200 - p, 150 - p}}));
    const auto texts = shown.Of(WndCanvasOpKind::Text);
    ASSERT_EQ(texts.size(), 1u);
    const CGePoint at = window->PixelToDrw(200, 150);
    EXPECT_EQ(texts[0]->text, wndCoordsCaption(at));
    // The caption stands on y = 300 - 3 = 297, three pixels above the lower edge of the window,
    // and its text is anchored two pixels above the bottom of its box, which makes 295.
    EXPECT_EQ(texts[0]->a.y, 300 - 3 - 2) << "the coordinates stand on the bottom";

    // Dragging a box to the left of its anchor: a crossing box, no crosshair, and the cursor text.
    window->StartSelectBox(window->PixelToDrw(300, 50));
    window->SetCursorText(u"T");
    // The coordinates are switched off so that the cursor text is the one text left to find.
    window->SetCoordsShown(false);
    window->WmMouseMove(0, 200, 150, false);
    shown.ops = platform->lastOverlay;
    const auto boxLines = shown.Painted(WndCanvasOpKind::Polyline);
    // One polyline means the frame alone: neither arm of the crosshair nor the pick box is drawn
    // while a box is being dragged.
    ASSERT_EQ(boxLines.size(), 1u);
    EXPECT_EQ(boxLines[0]->pen.style, kWndPsDot);
    // at() throws when there is no blend, so a missing tint fails the test instead of reading past
    // the end of the list.
    EXPECT_EQ(shown.Of(WndCanvasOpKind::AlphaBlend).at(0)->colour, kWndSelBoxCrossingTint);
    const auto cursorTexts = shown.Of(WndCanvasOpKind::Text);
    ASSERT_EQ(cursorTexts.size(), 1u);
    EXPECT_EQ(cursorTexts[0]->text, u" T ");
    // The text is put 18 pixels right of the cursor and 16 below it, (200 + 18, 150 + 16), so that
    // the pointer doesn't cover it. It is padded with a space on either side and painted on an
    // opaque background.
    EXPECT_EQ(cursorTexts[0]->a, (WndPixel{218, 166}));
    EXPECT_FALSE(cursorTexts[0]->bkTransparent);
    EXPECT_EQ(cursorTexts[0]->textColour, window->InfoText());
    EXPECT_EQ(cursorTexts[0]->bkColour, window->InfoBg());

    // To the right of the anchor: a window box. A frozen window draws nothing.
    window->StartSelectBox(window->PixelToDrw(100, 50));
    window->WmMouseMove(0, 200, 150, false);
    shown.ops = platform->lastOverlay;
    EXPECT_EQ(shown.Of(WndCanvasOpKind::AlphaBlend).at(0)->colour, kWndSelBoxWindowTint);
    // A canvas of its own, handed straight to PaintCursor, so that nothing recorded for the
    // earlier moves can be mistaken for output of the frozen window.
    WndRecordingCanvas frozen;
    window->Freeze(true);
    window->PaintCursor(frozen, 0xFF, 0, 200, 150);
    EXPECT_TRUE(frozen.ops.empty());
}

TEST_F(WindowOverlay, GridTooDenseDrawsOnlyItsBoldLinesWithTheFirstPenOrNothing)
{
    ASSERT_NEAR(window->View().pixelSize, 0.1, 1e-12);
    ZvGrid& grid = window->Grid();
    grid.shown = true;
    grid.color = 0x0000AA;
    grid.color2 = 0x00BB00;
    // The dotted style belongs to the second pen. It must not show when the bold lines are drawn
    // with the first one.
    grid.dotted2 = true;
    const CGeRect v = window->View().visible;
    // Lines of each level: y above the bottom up to the top, x after the left up to the right.
    const auto count = [&](double step, double x0, double y0) {
        const auto along = [](double origin, double s, double low, double high) {
            size_t n = 0;
            // The floor starts at or below the lower limit, so the first line may fall outside and
            // is then not counted. The small tolerance keeps a line on the upper limit in and one
            // on the lower limit out despite rounding.
            for (double k = std::floor((low - origin) / s); origin + k * s <= high + 1e-9; ++k)
                n += origin + k * s > low + 1e-9 ? 1 : 0;
            return n;
        };
        return along(y0, step, v.bottom, v.top) + along(x0, step, v.left, v.right);
    };
    struct Case {
        double step;
        int32_t bold;
        size_t fine;
        size_t boldLines;
    };
    // 1 unit is 10 pixels: only the bold lines, with the first pen; 5 units: both levels; 0.1
    // unit with bold 5 (5 pixels): nothing.
    const Case cases[] = {{1.0, 10, 0, count(10.0, 0.5, 0.25)},
                          {5.0, 5, count(5.0, 0.5, 0.25), count(25.0, 0.5, 0.25)},
                          {0.1, 5, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        grid.stepX = grid.stepY = c.step;
        grid.boldX = grid.boldY = c.bold;
        grid.baseX = 0.5;
        grid.baseY = 0.25;
        WndRecordingCanvas canvas;
        window->PaintGridLines(canvas);
        const auto lines = canvas.Painted(WndCanvasOpKind::Polyline);
        ASSERT_EQ(lines.size(), c.fine + c.boldLines);
        for (size_t i = 0; i < lines.size(); ++i) {
            // The fine lines come first, so the second pen starts at index c.fine. When the fine
            // level is left out, the bold lines take over the first pen.
            const bool second = c.fine > 0 && i >= c.fine;
            EXPECT_EQ(lines[i]->pen.colour, second ? 0x00BB00u : 0x0000AAu);
            EXPECT_EQ(lines[i]->pen.style, second ? kWndPsDot : kWndPsSolid);
        }
        if (!lines.empty()) {
            const CGePoint a = window->PixelToDrw(lines[0]->points[0].x, lines[0]->points[0].y);
            // The remainder is the signed distance from the nearest multiple of the spacing, so it
            // should be zero for a line of the grid. Turning a whole pixel back into units can be
            // off by about one pixel, 0.1 unit, hence the tolerance of 0.11. The first line
            // painted is a horizontal one, which is why its y is checked.
            EXPECT_NEAR(std::remainder(a.y - 0.25, c.fine ? c.step : c.step * c.bold), 0.0, 0.11);
        }
    }
}

TEST_F(WindowOverlay, GridDotsArePixelsAtTheFirstLevelAndCrossesAtBoldNodesStrictlyInside)
{
    ZvGrid& grid = window->Grid();
    grid.shown = true;
    grid.baseX = grid.baseY = 0.0;
    // 5 units (50 pixels) with bold every 5: nodes at multiples of 5 strictly inside, bold at 25.
    grid.stepX = grid.stepY = 5.0;
    grid.boldX = grid.boldY = 5;
    const CGeRect v = window->View().visible;
    // Counts the nodes strictly inside the view; nodes on its edge don't count. In a view of 40 by
    // 30 a step of 5 gives 7 * 5 = 35 nodes and a step of 25 gives one.
    const auto inside = [&](double step) {
        size_t xs = 0;
        size_t ys = 0;
        for (double x = step; x < v.right; x += step)
            xs += x > v.left ? 1 : 0;
        for (double y = step; y < v.top; y += step)
            ys += y > v.bottom ? 1 : 0;
        return xs * ys;
    };
    WndRecordingCanvas canvas;
    window->PaintGridDots(canvas);
    const auto pixels = canvas.Of(WndCanvasOpKind::Pixel);
    // A bold node is a node of the first level too, so its dot is in the first count already and
    // its cross adds four pixels: 35 + 4 * 1 = 39.
    EXPECT_EQ(pixels.size(), inside(5.0) + 4 * inside(25.0));
    for (const WndCanvasOp* op : pixels)
        EXPECT_EQ(op->colour, 0u);
    // Dots are drawn whether the paper is drawn or not; a grid not shown draws none.
    grid.shown = false;
    WndRecordingCanvas hidden;
    window->PaintGridDots(hidden);
    EXPECT_TRUE(hidden.ops.empty());
}

TEST_F(WindowOverlay, PaperAndSnapAreaAreDrawnInTheirColoursOnlyWhereTheyApply)
{
    window->SetPaperColor1(0xEEEEEE);
    window->SetPaperColor2(0x123456);
    WndRecordingCanvas modelCanvas;
    EXPECT_FALSE(window->PaintPaper(modelCanvas)) << "model space shows no paper";
    EXPECT_TRUE(modelCanvas.ops.empty());

    // A reference to the window's own settings, so the changes below reach the next paint without
    // a setter.
    ZvRectSnap& snap = window->RectSnap();
    snap.rect = {1, 2, 11, 12};
    // Two different colours, so the test can tell whether the one for model space or the one for
    // paper was taken.
    snap.colorModel = 0x0A0B0C;
    snap.colorPaper = 0x0C0B0A;
    WndRecordingCanvas off;
    window->PaintSnapRect(off);
    EXPECT_TRUE(off.ops.empty());
    snap.on = true;
    WndRecordingCanvas on;
    window->PaintSnapRect(on);
    const auto areas = on.Painted(WndCanvasOpKind::Polygon);
    ASSERT_EQ(areas.size(), 1u);
    // The corners start at the upper left, which in drawing units is the smallest x with the
    // largest y, (1, 12). Point 2 lies opposite, at (11, 2).
    EXPECT_EQ(areas[0]->points[0], window->DrwToPixel(1, 12));
    EXPECT_EQ(areas[0]->points[2], window->DrwToPixel(11, 2));
    EXPECT_EQ(areas[0]->pen.colour, 0x0A0B0Cu);
    EXPECT_EQ(areas[0]->brush.colour, 0x0A0B0Cu);

    ZvDbBlock* layout = drw.Blocks().AddLayout(u"");
    ASSERT_NE(layout, nullptr);
    ASSERT_TRUE(window->SetBlock(layout, false));
    // Colours and snap are set again after the change of block, so the checks don't depend on
    // whether such settings carry over from one block to another.
    window->SetPaperColor1(0xEEEEEE);
    window->SetPaperColor2(0x123456);
    window->RectSnap().on = true;
    WndRecordingCanvas paperSnap;
    window->PaintSnapRect(paperSnap);
    ASSERT_EQ(paperSnap.Painted(WndCanvasOpKind::Polygon).size(), 1u);
    // Compared with the window's current setting, not the number given above, for the same reason:
    // the settings were fetched anew after the change of block.
    EXPECT_EQ(paperSnap.Painted(WndCanvasOpKind::Polygon)[0]->brush.colour, window->RectSnap().colorPaper);

    WndRecordingCanvas paper;
    ASSERT_TRUE(window->PaintPaper(paper));
    const auto sheets = paper.Painted(WndCanvasOpKind::Polygon);
    ASSERT_EQ(sheets.size(), 1u);
    const CGeRect r = layout->Page()->GetPaperRect();
    EXPECT_EQ(sheets[0]->points[0], window->DrwToPixel(r.left, r.top));
    EXPECT_EQ(sheets[0]->points[2], window->DrwToPixel(r.right, r.bottom));
    EXPECT_EQ(sheets[0]->brush.colour, 0xEEEEEEu);
    EXPECT_EQ(sheets[0]->pen.colour, 0x123456u);
    // Even in a layout this switch alone must stop the paper, and the return value must tell the
    // caller that none was painted.
    window->drawPaper = false;
    WndRecordingCanvas notDrawn;
    EXPECT_FALSE(window->PaintPaper(notDrawn));
    EXPECT_TRUE(notDrawn.ops.empty());
}

TEST_F(WindowOverlay, NodeGridsOfEverySizeDrawTheirSegmentsAndMarkOrLabelOnlyBigCells)
{
    // Every size from one cell up, with cells of 5, 40 and 100 pixels, in a view that holds the
    // whole grid. Before the mend a grid under five nodes a side was sampled outside its nodes.
    auto big = MakeWindow(0, wndTestParent(), 1200, 1200);
    big->SetBlock(model, false);
    big->ZoomRect({0, 0, 120, 120}, true);
    const double px = big->View().pixelSize;
    for (const uint32_t columns : {1u, 2u, 3u, 4u, 5u, 9u}) {
        for (const uint32_t rows : {1u, 3u, 4u, 6u}) {
            for (const double cellPixels : {5.0, 40.0, 100.0}) {
                SCOPED_TRACE(testing::Message() << columns << "x" << rows << " " << cellPixels);
                const double cell = cellPixels * px;
                CGeGrid grid;
                // Set takes the whole grid's width and height.
                ASSERT_TRUE(grid.Set(columns, px, px, cell * columns, cell * rows, rows));
                WndRecordingCanvas canvas;
                big->PaintNodeGrid(canvas, grid, 1, 0x0000FF, 0x00FF00);
                // Horizontal segments are columns times the rows + 1 node rows, vertical ones rows
                // times the columns + 1 node columns. A grid of 2 by 3 has 2 * 4 + 3 * 3 = 17
                // segments and 3 * 4 = 12 nodes.
                const size_t segments = columns * (rows + 1) + rows * (columns + 1);
                EXPECT_EQ(canvas.Painted(WndCanvasOpKind::Polyline).size(), segments);
                const size_t nodes = (columns + 1) * (rows + 1);
                // Cells of 40 pixels get marks without labels, cells of 100 get both and cells of
                // 5 get neither. The sizes lie well clear of the limits used here, so rounding
                // can't move a case across.
                const size_t marks = cellPixels > 30 ? nodes : 0;
                const size_t labels = cellPixels > 90 ? nodes : 0;
                EXPECT_EQ(canvas.Of(WndCanvasOpKind::FillRect).size(), marks);
                const auto texts = canvas.Of(WndCanvasOpKind::Text);
                ASSERT_EQ(texts.size(), labels);
                if (labels) {
                    const std::string last = std::to_string(columns) + ", " + std::to_string(rows);
                    // The last label is that of the far corner node, column first. Digits, comma
                    // and space are ASCII, so the characters can be widened one by one.
                    EXPECT_EQ(texts.back()->text, std::u16string(last.begin(), last.end()));
                }
            }
        }
    }
}

TEST_F(WindowOverlay, NodeGridLabelsNameColumnAndRowAboveRightOfTheNodeAndAnUnsetGridDrawsNothing)
{
    CGeGrid grid;
    WndRecordingCanvas unset;
    window->PaintNodeGrid(unset, grid, 1, 0, 0xFFFFFF);
    EXPECT_TRUE(unset.ops.empty());

    const double px = window->View().pixelSize;
    // Two columns over 200 pixels and one row over 100 make cells of 100 by 100 pixels, big enough
    // for labels on the 3 * 2 = 6 nodes.
    ASSERT_TRUE(grid.Set(2, 5.0, 5.0, 200 * px, 100 * px, 1));
    // Moves the destination of node (0, 0) three pixels to the right while its source stays at (5,
    // 5). This makes the two modes distinguishable.
    ASSERT_TRUE(grid.SetDestNode(5.0 + 3 * px, 5.0, 0, 0));
    ASSERT_TRUE(grid.Update());
    for (const int32_t mode : {0, 1}) {
        WndRecordingCanvas canvas;
        window->PaintNodeGrid(canvas, grid, mode, 0x0000FF, 0x00FF00);
        const auto texts = canvas.Of(WndCanvasOpKind::Text);
        ASSERT_EQ(texts.size(), 6u);
        EXPECT_EQ(texts[0]->text, u"0, 0");
        EXPECT_EQ(texts[5]->text, u"2, 1");
        // Mode 1 draws the destination nodes and mode 0 the source nodes, so the first label moves
        // with the mode.
        const WndPixel node = window->DrwToPixel(mode ? 5.0 + 3 * px : 5.0, 5.0);
        // Pixel y grows downwards, so subtracting 5 puts the label above the node.
        EXPECT_EQ(texts[0]->a, (WndPixel{node.x + 5, node.y - 5})) << "mode " << mode;
        EXPECT_EQ(texts[0]->textAlign, kWndTaLeft | kWndTaBaseline);
        EXPECT_EQ(texts[0]->textColour, 0x00FF00u);
        EXPECT_TRUE(texts[0]->bkTransparent);
        const auto marks = canvas.Of(WndCanvasOpKind::FillRect);
        // The rectangle's right and bottom are exclusive, so -1 to +2 is a mark of 3 by 3 pixels
        // centred on the node.
        EXPECT_EQ(marks[0]->rect, (WndPixelRect{node.x - 1, node.y - 1, node.x + 2, node.y + 2}));
        EXPECT_EQ(canvas.Painted(WndCanvasOpKind::Polyline).at(0)->pen.colour, 0x0000FFu);
    }
}

TEST_F(WindowOverlay, TheHoverTextTakesItsAlignmentAndRedrawsButClearingNothingDoesNot)
{
    struct Case {
        int32_t code;
        int32_t align;
    };
    // The codes 0 to 8 count through three columns and three rows: the remainder by 3 gives left,
    // centre or right, the quotient gives bottom, baseline or top. Code 5 is 1 * 3 + 2, baseline
    // and right. Codes outside that range, here 9 and -3, fall back to left and bottom.
    const Case cases[] = {{1, kWndTaCenter | kWndTaBottom},   {2, kWndTaRight | kWndTaBottom},
                          {3, kWndTaLeft | kWndTaBaseline},   {4, kWndTaCenter | kWndTaBaseline},
                          {5, kWndTaRight | kWndTaBaseline},  {6, kWndTaLeft | kWndTaTop},
                          {7, kWndTaCenter | kWndTaTop},      {8, kWndTaRight | kWndTaTop},
                          {0, kWndTaLeft | kWndTaBottom},     {9, kWndTaLeft | kWndTaBottom},
                          {-3, kWndTaLeft | kWndTaBottom}};
    window->SetInfoText(0x010203);
    window->SetInfoBg(0x040506);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const int32_t before = Redraws();
        window->SetHoverText(u"Hi", 30, 40, c.code);
        // The text and place are the same in each pass and the code alone changes, yet each call
        // must cause exactly one redraw.
        EXPECT_EQ(Redraws(), before + 1);
        WndRecordingCanvas canvas;
        window->PaintHoverText(canvas);
        const auto texts = canvas.Of(WndCanvasOpKind::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->text, u"Hi");
        EXPECT_EQ(texts[0]->a, (WndPixel{30, 40}));
        EXPECT_EQ(texts[0]->textAlign, c.align);
        EXPECT_FALSE(texts[0]->bkTransparent);
        EXPECT_EQ(texts[0]->textColour, 0x010203u);
        EXPECT_EQ(texts[0]->bkColour, 0x040506u);
        EXPECT_TRUE(texts[0]->font.IsDefaultGui());
    }

    // Clearing a shown text redraws; clearing again, or with null, does not.
    int32_t before = Redraws();
    window->SetHoverText(u"", 0, 0, 1);
    EXPECT_EQ(Redraws(), before + 1);
    WndRecordingCanvas cleared;
    window->PaintHoverText(cleared);
    EXPECT_TRUE(cleared.ops.empty());
    before = Redraws();
    window->SetHoverText(u"", 0, 0, 1);
    window->SetHoverText(nullptr, 0, 0, 1);
    // One reading covers both calls, the empty text and the null, since neither may add a redraw.
    EXPECT_EQ(Redraws(), before);

    // At most 63 units, never half of a surrogate pair.
    const std::u16string longText(70, u'x');
    window->SetHoverText(longText.c_str(), 0, 0, 8);
    // Building a string from the pointer relies on a terminating zero, so the stored 63 units must
    // be followed by one.
    EXPECT_EQ(std::u16string(window->hover.text.data()), longText.substr(0, 63));
    // With 62 units before it, the surrogate pair takes units 63 and 64. Cutting at 63 would keep
    // its first half, so the whole pair is dropped and 62 units remain.
    std::u16string paired(62, u'y');
    paired += u"\U0001F600z";
    window->SetHoverText(paired.c_str(), 0, 0, 8);
    EXPECT_EQ(std::u16string(window->hover.text.data()), std::u16string(62, u'y'));
}

TEST_F(WindowOverlay, ThePaintLaysTheInstalledLayersUnderAndOverTheDrawing)
{
    // The painting of the layers goes through the hooks; they are filled here before the window
    // paints its drawing.
    wndInstallOverlayLayers(wndHooks());
    // Goes through the hooks by name and looks at the listed ones; hooks of other parts may be
    // filled or not without failing the test.
    for (const auto& [name, filled] : wndHookStates(wndHooks())) {
        static const std::set<std::string_view> ours{"paint.paper",    "paint.gridLines",  "paint.snapArea",
                                                     "paint.nodeGrid", "paint.captionBox", "paint.gridDots",
                                                     "paint.hoverText"};
        if (ours.contains(name)) {
            EXPECT_TRUE(filled) << name;
        }
    }
    ZvGrid& grid = window->Grid();
    grid.shown = true;
    grid.stepX = grid.stepY = 5.0;
    grid.boldX = grid.boldY = 5;
    grid.color = 0x0000AA;
    window->SetHoverText(u"over", 5, 6, 6);
    CGeGrid nodes;
    // One cell of 2 by 2 units is 20 pixels wide, too small for marks or labels. The node grid
    // therefore adds its four sides and no text.
    ASSERT_TRUE(nodes.Set(1, 1, 1, 2, 2, 1));
    window->nodeGrid = &nodes;
    window->nodeGridMode = 1;
    // Differs from the grid's colour, so the lines of the two layers can be told apart in one
    // recording.
    window->nodeGridLine = 0x0000CC;
    WndRecordingCanvas canvas;
    window->PaintDrawing(canvas, kWndPaintModeWindow);
    const auto lines = canvas.Painted(WndCanvasOpKind::Polyline);
    ASSERT_FALSE(lines.empty());
    // The first polyline must be the grid's, because layers meant to lie under the drawing have to
    // be painted before it.
    EXPECT_EQ(lines.front()->pen.colour, 0x0000AAu) << "the grid lines come first";
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const WndCanvasOp* op) { return op->pen.colour == 0x0000CCu; }),
              4);
    EXPECT_FALSE(canvas.Of(WndCanvasOpKind::Pixel).empty()) << "the grid dots";
    const auto texts = canvas.Of(WndCanvasOpKind::Text);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back()->text, u"over") << "the hover text last";
}

} // namespace
