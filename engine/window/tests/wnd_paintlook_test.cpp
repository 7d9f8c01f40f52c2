// What painted entities look like on the recording canvas: a line at the pixels of its ends in its
// colour, the selection pens of both highlight modes, the monochrome raster, the linetype within
// and outside its visibility range, and ByBlock after a reference.
#include "engine/entities/ent_line.h"
#include "engine/window/tests/wnd_paintdrawing_test_support.h"

#include "engine/database/db_blockref.h"
#include "engine/database/db_color.h"
#include "engine/database/db_linetype.h"
#include "engine/database/db_selection.h"
#include "engine/database/db_tables.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr YqColour kLookRed = 0x0000FF;

// The polylines painted (not path figures) whose points all lie on the row.
std::vector<const WndCanvasOp*> LookOnRow(const WndRecordingCanvas& canvas, int32_t row)
{
    std::vector<const WndCanvasOp*> found;
    for (const WndCanvasOp* op : canvas.Painted(WndCanvasOpKind::Polyline)) {
        // An operation without points is turned down here, as the loop below would otherwise let
        // it pass as lying on every row.
        bool onRow = !op->points.empty();
        for (const WndPixel& p : op->points)
            onRow &= p.y == row;
        if (onRow)
            found.push_back(op);
    }
    // The pointers are those the canvas handed out, so the canvas has to outlive the result.
    return found;
}

} // namespace

class PaintLookFixture : public PaintDrawingFixture {
protected:
    // Colour and lineweight are set on the line itself, so that the layer has no say in the pen.
    // With lineweight 0 the pen comes out one pixel wide, which the tests compare exactly.
    ZvDbLine* RedLine(const CGePoint& a, const CGePoint& b)
    {
        ZvDbLine* line = AddLine(a, b);
        line->StoreColor(kLookRed);
        line->StoreLineweight(0);
        return line;
    }
};

TEST_F(PaintLookFixture, ALineIsPaintedBetweenThePixelsOfItsEndsInItsColour)
{
    RedLine({20, 50}, {180, 50});
    window->PaintDrawing(canvas, kWndPaintModeWindow);
    // Both ends share one y, so the whole line falls on a single pixel row, and that row
    // identifies it among everything else painted.
    const int32_t row = window->DrwToPixel(20, 50).y;
    const std::vector<const WndCanvasOp*> lines = LookOnRow(canvas, row);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->points, (std::vector<WndPixel>{window->DrwToPixel(20, 50), window->DrwToPixel(180, 50)}));
    EXPECT_EQ(lines[0]->pen, (WndPenSpec{kWndPsSolid, 1, kLookRed}));
    // Between paints no pen or brush of the painter stays.
    EXPECT_EQ(window->pen.current, nullptr);
    EXPECT_EQ(window->pen.solidBrush, nullptr);
    EXPECT_EQ(window->fill.current, nullptr);
}

TEST_F(PaintLookFixture, ASelectedLineIsDottedInTheSelectionColoursOrInItsOwn)
{
    ZvDbLine* line = RedLine({20, 50}, {180, 50});
    ASSERT_TRUE(model->Selection().SetEntity(*line, true));
    // Both selection colours and the background differ from the line's red, so each case shows
    // which setting gave the dots and which the gaps.
    drw.settings.selectionColor = 0xFF00FF;
    drw.settings.selectionColor2 = 0x00FF00;
    window->SetColorBg(0x101010);
    struct Case {
        const char* what;
        int32_t penMode;
        WndPenSpec pen;
        YqColour gaps;
    };
    // Pen mode 0 takes the dots from the first selection colour and the gaps from the second. Mode
    // 1 keeps the line's own colour for the dots and fills the gaps with the window's background.
    const Case cases[] = {
        {"selection colour", 0, {kWndPsDot, 1, 0xFF00FF}, 0x00FF00},
        {"entity colour", 1, {kWndPsDot, 1, kLookRed}, 0x101010},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drw.settings.selectionPenMode = c.penMode;
        // A new canvas for each case, since a second painting on the same one would add to the
        // lines counted.
        WndRecordingCanvas target(kPaintTestWidth, kPaintTestHeight);
        window->PaintDrawing(target, kWndPaintModeWindow);
        const std::vector<const WndCanvasOp*> lines = LookOnRow(target, window->DrwToPixel(20, 50).y);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]->pen, c.pen);
        EXPECT_EQ(lines[0]->bkColour, c.gaps);
        // The background must be opaque, or the gap colour would be recorded without being
        // painted.
        EXPECT_FALSE(lines[0]->bkTransparent);
    }
}

TEST_F(PaintLookFixture, InTheMonochromeRasterEntitiesAreWhiteButTinyDotsKeepTheirColour)
{
    RedLine({20, 50}, {180, 50});
    // Only two pixels long, which makes the painter set a dot in place of the line.
    RedLine({100, 100}, {100 + 2 * window->View().pixelSize, 100});
    WndPaintModeScope modes(*window);
    modes.SetRasterMode(kWndRasterMono);
    window->PaintDrawing(canvas, kWndPaintModeWindow);
    const std::vector<const WndCanvasOp*> line = LookOnRow(canvas, window->DrwToPixel(20, 50).y);
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0]->pen.colour, 0xFFFFFFu);
    // The dot sits at the middle of the short line, one pixel size from its start.
    const WndPixel c = window->DrwToPixel(100 + window->View().pixelSize, 100);
    bool dot = false;
    for (const WndCanvasOp* op : canvas.Painted(WndCanvasOpKind::Polyline))
        if (op->points == std::vector<WndPixel>{c, {c.x + 1, c.y + 1}}) {
            dot = true;
            EXPECT_EQ(op->pen.colour, kLookRed);
        }
    // Without this the loop could find no dot at all and the test would still pass.
    EXPECT_TRUE(dot);
}

TEST_F(PaintLookFixture, ALinetypeIsDrawnAsDashesOnlyWithinItsVisibilityRange)
{
    ZvDbLinetype* dashed = drw.Linetypes().AddLinetype(u"Dashed", u"A,6,-4");
    ASSERT_NE(dashed, nullptr);
    ZvDbLine* line = RedLine({20, 50}, {180, 50});
    line->StoreLinetype(dashed);
    struct Case {
        double patternPixels;
        bool dashes;
    };
    const Case cases[] = {{9.0, false}, {10.0, true}, {3000.0, true}, {3001.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.patternPixels);
        // The pattern is 6 + 4 = 10 units long, so a tenth of the wanted length is the scale: 9
        // pixels need 0.9 and 3001 need 300.1, at one unit a pixel.
        line->StoreLtScale(c.patternPixels / 10.0);
        WndRecordingCanvas target(kPaintTestWidth, kPaintTestHeight);
        window->PaintDrawing(target, kWndPaintModeWindow);
        const size_t pieces = LookOnRow(target, window->DrwToPixel(20, 50).y).size();
        // At 3000 pixels the pattern is in use, but its first dash alone is 6 * 300 = 1800 units
        // and covers the whole line of 160, so a single piece is right there too.
        if (c.dashes && c.patternPixels < 100.0) {
            EXPECT_GT(pieces, 1u);
        } else {
            EXPECT_EQ(pieces, 1u);
        }
    }
}

TEST_F(PaintLookFixture, AnEntityOfColourByBlockAfterAReferenceTakesTheForegroundColour)
{
    ZvDbBlock* part = drw.Blocks().AddBlock(u"Part");
    ASSERT_NE(part, nullptr);
    ZvDbLine* inside = entAddLine(*part, {0, 0}, {40, 0});
    inside->StoreColor(kDbColorByBlock);
    inside->StoreLineweight(0);
    // Placed at y 100, so the block's line stays off the row at y 50 that is examined below.
    ZvDbBlockRef* reference = model->AddBlockRef(part, {20, 100}, 1, 1, 0);
    ASSERT_NE(reference, nullptr);
    reference->StoreColor(kLookRed);
    reference->StoreLineweight(0);
    // Added after the reference, with nothing around it to lend a colour. If the reference's red
    // stayed behind as the ByBlock colour, this line would take it instead of the foreground.
    ZvDbLine* after = AddLine({20, 50}, {180, 50});
    after->StoreColor(kDbColorByBlock);
    after->StoreLineweight(0);
    window->SetColorFore(0x00FFFF);
    window->PaintDrawing(canvas, kWndPaintModeWindow);
    const std::vector<const WndCanvasOp*> line = LookOnRow(canvas, window->DrwToPixel(20, 50).y);
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0]->pen.colour, 0x00FFFFu);
}
