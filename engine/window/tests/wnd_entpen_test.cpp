// The pens and brushes of entities: widths from line weights in each mode, colours by block, by
// layer, index 7, in monochrome raster and printing, the selection pen's gaps, the caches.
#include "engine/database/db_color.h"
#include "engine/database/db_entity_consts.h"
#include "engine/database/db_filling.h"
#include "engine/entities/ent_point.h"
#include "engine/window/tests/wnd_basewnd_test_access.h"
#include "engine/window/tests/wnd_entpen_test_support.h"
#include "engine/window/tests/wnd_window_test_access.h"
#include "engine/window/tests/wnd_view_test_support.h"
#include "engine/window/tests/wnd_window_test_access.h"
#include "engine/window/wnd_entpen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

// One row for the pen width. Weights count thousandths of a millimetre, so 500 is 0.5 mm, unless
// they hold one of the special values for default, by layer or by block.
struct EntPenLwCase {
    const char* name;
    int32_t mode;
    bool printing;
    bool panning;
    bool panLineWeights;
    int32_t entityLw;
    int32_t layerLw;
    int32_t drawingDefault;
    int32_t width;
};

// A clip rectangle standing alone, for its pen: no class of the engine makes one yet.
class EntPenClipRect final : public ZvDbEntity {
public:
    EntPenClipRect() : ZvDbEntity(kEntTypeClipRect, nullptr) {}
    std::u16string_view GetTypeName() const override { return u"CLIPRECT"; }
    // Nothing in the pen test copies the entity, so there is no clone to give.
    ZvDbEntity* Clone(ZvDbBlock& /*block*/) const override { return nullptr; }
};

} // namespace

TEST_F(EntPenFixture, AClipRectangleIsDottedOutsideItsEditMode)
{
    const auto clip = std::make_unique<EntPenClipRect>();
    clip->StoreColor(0x203040);
    // The colour and the width of 1 stay the same in all rows; only the style answers to the edit
    // mode and the selection. Selection wins over the solid pen of the edit mode.
    const struct {
        const char* name;
        bool editMode;
        bool selected;
        int32_t style;
    } cases[] = {
        {"dotted", false, false, kWndPsDot},
        {"solid while its rectangles are edited", true, false, kWndPsSolid},
        {"selected in edit mode is the dotted selection pen", true, true, kWndPsDot},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZvWindowTestAccess::StoreClipRectsEdit(*wnd, c.editMode);
        wnd->paint.selected = c.selected;
        // Without the reset a pen kept from the row before could be used again, and the row would
        // not test its own settings.
        wnd->ResetPenCache();
        wnd->SelectEntityPen(canvas, *clip);
        EXPECT_EQ(Pen(), (WndPenSpec{c.style, 1, 0x203040}));
    }
}

TEST_F(EntPenFixture, PenWidthFollowsTheLineWeightInEachMode)
{
    // Pixel size 0.1 mm, line-weight scale 0.2.
    const EntPenLwCase cases[] = {
        {"real mode at 0.1 mm a pixel", kWndLwReal, false, false, false, 500, 0, 250, 5},
        {"pixel mode at scale 0.2 truncates 2.5 + 0.49", kWndLwPixel, false, false, false, 500, 0, 250, 2},
        {"thin mode is one pixel", kWndLwThin, false, false, false, 500, 0, 250, 1},
        {"printing counts as real mode", kWndLwThin, true, false, false, 500, 0, 250, 5},
        {"panning is one pixel", kWndLwReal, false, true, false, 500, 0, 250, 1},
        {"panning keeps weights when asked", kWndLwReal, false, true, true, 500, 0, 250, 5},
        {"default takes the drawing's", kWndLwReal, false, false, false, kWndLwDefault, 0, 800, 8},
        {"by layer takes the layer's", kWndLwPixel, false, false, false, kWndLwByLayer, 700, 250, 3},
        {"by layer with the layer at default takes the drawing's", kWndLwReal, false, false, false, kWndLwByLayer,
         kWndLwDefault, 1200, 12},
        {"by block is one pixel", kWndLwReal, false, false, false, kWndLwByBlock, 0, 250, 1},
        {"zero is one pixel", kWndLwReal, false, false, false, 0, 900, 250, 1},
        {"by layer at zero is one pixel", kWndLwReal, false, false, false, kWndLwByLayer, 0, 250, 1},
        {"by layer in real mode", kWndLwReal, false, false, false, kWndLwByLayer, 700, 250, 7},
        {"by layer in thin mode", kWndLwThin, false, false, false, kWndLwByLayer, 700, 250, 1},
        {"default in pixel mode", kWndLwPixel, false, false, false, kWndLwDefault, 0, 1000, 5},
        {"default in thin mode", kWndLwThin, false, false, false, kWndLwDefault, 0, 1000, 1},
        {"by block in pixel mode", kWndLwPixel, false, false, false, kWndLwByBlock, 900, 1000, 1},
        {"by layer at default in pixel mode", kWndLwPixel, false, false, false, kWndLwByLayer, kWndLwDefault, 250, 1},
        {"a weight below half a pixel rounds up to the thinnest pen", kWndLwReal, false, false, false, 40, 0, 250, 1},
    };
    for (const EntPenLwCase& c : cases) {
        SCOPED_TRACE(c.name);
        ZvDbLine& line = Line();
        line.StoreLineweight(c.entityLw);
        LayerOf(line).SetLineweight(c.layerLw);
        drw.SetLwDefault(c.drawingDefault);
        wnd->SetLwMode(c.mode);
        wnd->SetLwScale(0.2);
        // Printing is switched through the scope object while panning is stored directly; both
        // must be in place before the pen is chosen.
        WndPaintModeScope modes(*wnd);
        modes.SetPrinting(c.printing);
        CBaseWndTestAccess::StorePanning(*wnd, c.panning);
        wndState().panLineWeights = c.panLineWeights;
        // The reset comes after every setting and just before the selection, so that the width is
        // worked out anew from this row's modes.
        wnd->ResetPenCache();
        wnd->SelectEntityPen(canvas, line);
        EXPECT_EQ(Pen().width, c.width);
        EXPECT_EQ(Pen().style, kWndPsSolid);
    }
}

TEST_F(EntPenFixture, AFrozenWindowGivesEveryEntityAOnePixelPen)
{
    ZvDbLine& line = Line();
    // At the view's 0.1 mm a pixel this weight would be 20 pixels wide in real mode, so a width of
    // 1 can only come from the freeze.
    line.StoreLineweight(2000);
    wnd->SetLwMode(kWndLwReal);
    wnd->Freeze(true);
    wnd->SelectEntityPen(canvas, line);
    EXPECT_EQ(Pen().width, 1);
}

TEST_F(EntPenFixture, WidthsOfTinyPixelsAndScalesStayWithinTheWidestPen)
{
    // A scale just above 0 and a pixel size near 0 once overflowed the width into negatives.
    ZvDbLine& line = Line();
    line.StoreLineweight(500);
    // In pixel mode the divisor is the scale, in real mode the pixel size, so each is brought
    // close to zero in its own mode. Zero and NaN scales are tried as well, since neither yields a
    // usable quotient.
    const struct {
        int32_t mode;
        double pixelSize;
        double scale;
    } cases[] = {{kWndLwPixel, 0.1, 1e-300}, {kWndLwPixel, 0.1, 1e-9}, {kWndLwReal, 1e-300, 0.2},
                 {kWndLwPixel, 0.1, 0.0}, {kWndLwPixel, 0.1, std::numeric_limits<double>::quiet_NaN()}};
    for (const auto& c : cases) {
        wnd->SetLwMode(c.mode);
        wnd->SetLwScale(c.scale);
        wndTestEditView(*wnd, [&](WndViewState& v) {
            v.pixelSize = c.pixelSize;
        });
        wnd->ResetPenCache();
        // Clearing the recording lets the count below speak of this row only; together with the
        // cache reset, exactly one new pen has to be made.
        canvas.ops.clear();
        wnd->SelectEntityPen(canvas, line);
        ASSERT_EQ(canvas.Count(WndCanvasOpKind::MakePen), 1U);
        EXPECT_GE(canvas.Of(WndCanvasOpKind::MakePen)[0]->pen.width, 1);
        EXPECT_LE(canvas.Of(WndCanvasOpKind::MakePen)[0]->pen.width, kWndPenWidthMax);
    }
    // 0.5 mm divided by 1e-300 is about 5e299, far beyond any int32, so the quotient has to be
    // limited before it is converted.
    EXPECT_EQ(wndLineweightPixels(500, kWndLwPixel, 0.1, 1e-300), kWndPenWidthMax);
}

TEST(EntPenWidth, AnyWeightAndSizesGiveAWidthInRangeThatGrowsWithTheWeight)
{
    std::mt19937_64 random(20261214);
    std::uniform_int_distribution<int32_t> weights(1, 32767);
    // Powers of ten down to 1e-320 reach the subnormal doubles, where a division can overflow to
    // infinity, but are still above zero. The upper end of 1e10 drives widths towards 0.
    std::uniform_real_distribution<double> exponents(-320.0, 10.0);
    std::uniform_int_distribution<int32_t> modes(kWndLwReal, kWndLwPixel);
    for (int i = 0; i < 20000; ++i) {
        const int32_t mode = modes(random);
        const double pixelSize = std::pow(10.0, exponents(random));
        const double scale = std::pow(10.0, exponents(random));
        const int32_t a = weights(random);
        const int32_t b = weights(random);
        const int32_t wa = wndLineweightPixels(a, mode, pixelSize, scale);
        const int32_t wb = wndLineweightPixels(b, mode, pixelSize, scale);
        // Zero is allowed here because this function only converts a weight. The minimum of one
        // pixel is a rule of SelectEntityPen, as the table of widths above shows with a weight of
        // 40.
        ASSERT_GE(wa, 0);
        ASSERT_LE(wa, kWndPenWidthMax);
        if (a <= b) {
            // Equal widths are accepted for different weights, since rounding and the upper limit
            // can map several weights to one width. What must not happen is a heavier line coming
            // out thinner.
            ASSERT_LE(wa, wb) << a << " " << b << " " << pixelSize << " " << scale;
        }
    }
}

TEST_F(EntPenFixture, PenColourResolvesByBlockByLayerIndexSevenRasterAndPrinting)
{
    // Values with the top bit set are palette indexes, here index 1; 0x80000007 in the table is
    // index 7, which stands for the foreground and not for a fixed colour.
    const uint32_t index1 = 0x80000001u;
    // The rows fix which rule wins. By layer is followed first, so a layer at index 7 also ends in
    // the foreground. Printing in black replaces an entity's own colour by the foreground, and
    // monochrome raster, mode 2, makes it white, while mode 1 keeps it.
    const struct {
        const char* name;
        uint32_t entity;
        uint32_t layer;
        int32_t rasterMode;
        bool printBlack;
        YqColour fore;
        YqColour expected;
    } cases[] = {
        {"an RGB colour is its own", 0x203040, 0x0000FF, 0, false, 0xFFFFFF, 0x203040},
        {"by block takes the reference's colour", kDbColorByBlock, 0x0000FF, 0, false, 0xFFFFFF, 0x13579B},
        {"by layer takes the layer's", kDbColorByLayer, 0x00FF00, 0, false, 0xFFFFFF, 0x00FF00},
        {"by layer at index 7 is the foreground", kDbColorByLayer, 0x80000007u, 0, false, 0x00AA00, 0x00AA00},
        {"index 7 is the foreground", 0x80000007u, 0x0000FF, 0, false, 0x112233, 0x112233},
        {"index 7 stays the foreground while printing black", 0x80000007u, 0x0000FF, 0, true, 0x000000, 0x000000},
        {"printing in black draws in the foreground", 0x203040, 0x0000FF, 0, true, 0x000000, 0x000000},
        {"monochrome raster is white", 0x203040, 0x0000FF, 2, false, 0x000000, 0xFFFFFF},
        {"colour raster keeps the colour", 0x203040, 0x0000FF, 1, false, 0x000000, 0x203040},
        {"a palette index converts", index1, 0x0000FF, 0, false, 0xFFFFFF, dbColorToRgb(index1, nullptr)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZvDbLine& line = Line();
        line.StoreColor(c.entity);
        LayerOf(line).SetColor(c.layer);
        wnd->SetColorFore(c.fore);
        WndPaintModeScope modes(*wnd);
        modes.SetRasterMode(c.rasterMode);
        wnd->paint.printBlack = c.printBlack;
        wnd->ResetPenCache();
        // This has to follow the reset, which puts the foreground into the by-block colour; set
        // earlier, 0x13579B would be lost and the by-block row would fail.
        wnd->pen.byBlockColour = 0x13579B;
        wnd->SelectEntityPen(canvas, line);
        EXPECT_EQ(Pen().colour, c.expected);
    }
}

TEST_F(EntPenFixture, TheDottedSelectionPenSetsItsGapsOnlyForAResolvedColour)
{
    // The gaps of a dotted pen show the canvas background colour. It is set only for a dotted pen
    // in an ordinary resolved colour; the other rows keep whatever the canvas had.
    const struct {
        const char* name;
        uint32_t colour;
        bool paperDrawn;
        bool preview;
        int32_t rasterMode;
        bool printBlack;
        int32_t style;
        YqColour gaps;
    } cases[] = {
        {"gaps in the background colour", 0x203040, false, false, 0, false, kWndPsDot, 0x646464},
        {"gaps in the paper colour when the paper was drawn", 0x203040, true, false, 0, false, kWndPsDot, 0xEEDDCC},
        {"a preview is solid and leaves the gaps", 0x203040, true, true, 0, false, kWndPsSolid, 0x010101},
        {"by block leaves the gaps", kDbColorByBlock, false, false, 0, false, kWndPsDot, 0x010101},
        {"monochrome raster leaves the gaps", 0x203040, false, false, 2, false, kWndPsDot, 0x010101},
        {"printing in black leaves the gaps", 0x203040, false, false, 0, true, kWndPsDot, 0x010101},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZvDbLine& line = Line();
        line.StoreColor(c.colour);
        // 900 would be 9 pixels wide in real mode at 0.1 mm a pixel; the selection pen has to
        // ignore it and stay at one pixel.
        line.StoreLineweight(900);
        wnd->SetLwMode(kWndLwReal);
        wnd->SetColorBg(0x646464);
        wnd->SetPaperColor1(0xEEDDCC);
        wnd->paint.selected = true;
        wnd->paint.paperDrawn = c.paperDrawn;
        wnd->paint.preview = c.preview;
        WndPaintModeScope modes(*wnd);
        modes.SetRasterMode(c.rasterMode);
        wnd->paint.printBlack = c.printBlack;
        // A marker colour that no row sets as background or paper, so finding it again after the
        // selection proves that the gaps were left alone.
        canvas.SetBkColor(0x010101);
        wnd->ResetPenCache();
        wnd->SelectEntityPen(canvas, line);
        EXPECT_EQ(Pen().style, c.style);
        EXPECT_EQ(Pen().width, 1);
        EXPECT_EQ(canvas.BkColor(), c.gaps);
    }
}

TEST_F(EntPenFixture, SequenceModeDrawsInTheForegroundSequencedEntitiesTwoPixelsWide)
{
    ZvDbLine& done = Line();
    ZvDbLine& waiting = Line();
    done.flags |= kEntFlagSequenced;
    done.StoreColor(0x0000FF);
    waiting.StoreColor(0x00FF00);
    // Own colours and the heavy weight are given to show that sequence mode overrides both: the
    // waiting line is one pixel wide, not the 20 its weight would ask for.
    waiting.StoreLineweight(2000);
    wnd->SetLwMode(kWndLwReal);
    wnd->seqMode = true;
    wnd->SetColorFore(0x336699);
    wnd->SelectEntityPen(canvas, done);
    // Only the sequenced flag makes the difference of two pixels against one. The second selection
    // needs no reset, because the other width already calls for another pen.
    EXPECT_EQ(Pen(), (WndPenSpec{kWndPsSolid, 2, 0x336699}));
    wnd->SelectEntityPen(canvas, waiting);
    EXPECT_EQ(Pen(), (WndPenSpec{kWndPsSolid, 1, 0x336699}));
}

TEST_F(EntPenFixture, EntitiesOfOneLookShareOnePenAndTheResetMakesItAgain)
{
    ZvDbLine& a = Line();
    ZvDbLine& b = Line();
    ZvDbLine& c = Line();
    for (ZvDbLine* line : {&a, &b, &c})
        line->StoreColor(0x102030);
    c.StoreColor(0x302010);
    wnd->SelectEntityPen(canvas, a);
    wnd->SelectEntityPen(canvas, b);
    // The second line has the same colour, width and style, so selecting it finds the current pen
    // fitting and makes none.
    EXPECT_EQ(canvas.Count(WndCanvasOpKind::MakePen), 1U);
    wnd->SelectEntityPen(canvas, c);
    EXPECT_EQ(canvas.Count(WndCanvasOpKind::MakePen), 2U);
    // The pen keeps a solid brush of its colour at hand, unselected.
    ASSERT_NE(wnd->pen.solidBrush, nullptr);
    EXPECT_EQ(wnd->pen.solidBrush->spec, (WndBrushSpec{kWndBrushSolid, 0x302010}));
    // The solid brush is only made ready along with the pen; the brush selected on the canvas must
    // still be a different one.
    EXPECT_NE(Brush().colour, 0x302010U);

    // The foreground is changed before the reset so that the by-block colour below can be seen to
    // come from it.
    wnd->SetColorFore(0x445566);
    wnd->ResetPenCache();
    // The unset values match no real look, which forces the next selection to make a pen.
    EXPECT_EQ(wnd->pen.colour, kWndColourUnset);
    EXPECT_EQ(wnd->pen.width, kWndPenWidthUnset);
    EXPECT_EQ(wnd->pen.style, kWndPenStyleUnset);
    EXPECT_EQ(wnd->pen.byBlockColour, 0x445566U);
    EXPECT_EQ(wnd->pen.current, nullptr);
    wnd->SelectEntityPen(canvas, c);
    // The line and its look are unchanged since the second pen, so the third one is due to the
    // reset alone.
    EXPECT_EQ(canvas.Count(WndCanvasOpKind::MakePen), 3U);
}

TEST_F(EntPenFixture, ATinyEntityKeepsItsOwnColourInMonochromeRaster)
{
    // By block comes out as the foreground here because the reset in each row puts the foreground
    // into the by-block colour and nothing replaces it afterwards.
    const struct {
        const char* name;
        uint32_t entity;
        uint32_t layer;
        YqColour expected;
    } cases[] = {
        {"own colour", 0x203040, 0x0000FF, 0x203040},
        {"by block is the foreground", kDbColorByBlock, 0x0000FF, 0x778899},
        {"index 7 is the foreground", 0x80000007u, 0x0000FF, 0x778899},
        {"by layer is the layer's", kDbColorByLayer, 0x00FF00, 0x00FF00},
        {"by layer at index 7 is the foreground", kDbColorByLayer, 0x80000007u, 0x778899},
    };
    // Monochrome raster and printing in black are both on for all rows. Either would change the
    // colour of an ordinary entity pen, so an own colour that survives shows that the tiny pen
    // skips both rules.
    WndPaintModeScope modes(*wnd);
    modes.SetRasterMode(kWndRasterMono);
    wnd->paint.printBlack = true;
    wnd->SetColorFore(0x778899);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZvDbLine& line = Line();
        line.StoreColor(c.entity);
        LayerOf(line).SetColor(c.layer);
        // The weight would give a wide pen in real mode; a tiny entity is drawn one pixel wide
        // whatever its weight.
        line.StoreLineweight(3000);
        wnd->ResetPenCache();
        wnd->SelectTinyEntityPen(line, canvas);
        EXPECT_EQ(Pen(), (WndPenSpec{kWndPsSolid, 1, c.expected}));
    }
}

TEST_F(EntPenFixture, BrushesFollowTheFillingKindHatchSwitchAndColour)
{
    // Each hatch kind has its own brush style, but only while the drawing allows brush fills; with
    // the switch off, the cross kind falls back to a solid brush of the same colour.
    const struct {
        const char* name;
        int32_t kind;
        bool brushHatches;
        int32_t hatch;
    } cases[] = {
        {"solid", kFillSolid, true, kWndBrushSolid},
        {"upward diagonal", kFillBDiagonal, true, kWndHsBDiagonal},
        {"cross", kFillCross, true, kWndHsCross},
        {"diagonal cross", kFillDiagCross, true, kWndHsDiagCross},
        {"downward diagonal", kFillFDiagonal, true, kWndHsFDiagonal},
        {"horizontal", kFillHorizontal, true, kWndHsHorizontal},
        {"vertical", kFillVertical, true, kWndHsVertical},
        {"a hatch kind without the switch is solid", kFillCross, false, kWndBrushSolid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        drw.brushFillsAllowed = c.brushHatches;
        ZvDbFilling* filling = FillingOf(c.kind);
        ASSERT_NE(filling, nullptr);
        ZvDbLine& line = Line();
        ASSERT_TRUE(line.SetFilling(filling));
        line.SetFillColor(0x405060);
        wnd->ResetFillCache();
        // The background is made opaque first, so that finding it transparent afterwards shows
        // that SelectEntityBrush set it. A transparent background keeps the spaces between hatch
        // lines unpainted.
        canvas.SetBkTransparent(false);
        wnd->SelectEntityBrush(line, canvas);
        EXPECT_EQ(Brush(), (WndBrushSpec{c.hatch, 0x405060}));
        EXPECT_TRUE(canvas.BkTransparent());
    }
}

TEST_F(EntPenFixture, NoBrushWithoutAFillingOrForLineAndNoneKinds)
{
    ZvDbLine& bare = Line();
    bare.SetFilling(nullptr);
    wnd->SelectEntityBrush(bare, canvas);
    // These two kinds are not painted with a brush, so selecting one for them leaves the canvas
    // and the cache as they were, just like a line without a filling.
    for (const int32_t kind : {kFillLines, kFillHatch}) {
        ZvDbFilling* filling = FillingOf(kind);
        ASSERT_NE(filling, nullptr);
        ZvDbLine& line = Line();
        line.SetFilling(filling);
        wnd->SelectEntityBrush(line, canvas);
    }
    // One count after all three selections is enough, since any brush made by one of them would
    // still be in the recording.
    EXPECT_EQ(canvas.Count(WndCanvasOpKind::MakeBrush), 0U);
    EXPECT_EQ(wnd->fill.kind, kWndFillKindNone);
}

TEST_F(EntPenFixture, FillColourResolvesTheBackgroundByBlockByLayerAndRaster)
{
    ZvDbBlock* layout = drw.Blocks().AddLayout(u"");
    ASSERT_NE(layout, nullptr);
    // The background fill colour depends on the window's block: the window background in model
    // space, the paper colour on a layout. Monochrome raster comes last and turns even the
    // background fill white.
    const struct {
        const char* name;
        uint32_t fillColour;
        uint32_t layerFill;
        bool paper;
        int32_t rasterMode;
        YqColour expected;
    } cases[] = {
        {"background in model space", kDbColorBackground, 0, false, 0, 0x646464},
        {"background on a paper layout", kDbColorBackground, 0, true, 0, 0xEEDDCC},
        {"by block", kDbColorByBlock, 0, false, 0, 0x13579B},
        {"by layer", kDbColorByLayer, 0x00FF00, false, 0, 0x00FF00},
        {"index 7", 0x80000007u, 0, false, 0, 0x778899},
        {"monochrome raster", 0x203040, 0, false, 2, 0xFFFFFF},
        {"monochrome raster over the background", kDbColorBackground, 0, true, 2, 0xFFFFFF},
    };
    ZvDbFilling* solid = FillingOf(kFillSolid);
    ASSERT_NE(solid, nullptr);
    wnd->SetColorBg(0x646464);
    wnd->SetPaperColor1(0xEEDDCC);
    wnd->SetColorFore(0x778899);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZvDbLine& line = Line();
        line.SetFilling(solid);
        line.SetFillColor(c.fillColour);
        // By layer reads the layer's fill colour, which is set apart from the layer colour that
        // pens use.
        LayerOf(line).SetFillColor(c.layerFill);
        // The stored block decides between background and paper colour, so the model is put back
        // explicitly for the rows that are not on paper.
        ZvWindowTestAccess::StoreBlock(*wnd, c.paper ? layout : model);
        WndPaintModeScope modes(*wnd);
        modes.SetRasterMode(c.rasterMode);
        wnd->ResetFillCache();
        // Set after the reset for the same reason as the pen's by-block colour: ResetFillCache
        // overwrites it with the foreground.
        wnd->fill.byBlockColour = 0x13579B;
        wnd->SelectEntityBrush(line, canvas);
        EXPECT_EQ(Brush().colour, c.expected);
    }
}

TEST_F(EntPenFixture, ABrushIsSharedUntilColourKindOrAlphaChanges)
{
    ZvDbFilling* solid = FillingOf(kFillSolid);
    ASSERT_NE(solid, nullptr);
    ZvDbLine& a = Line();
    ZvDbLine& b = Line();
    // Two separate lines with the same filling and colour, so that sharing depends on the look and
    // not on the entity.
    for (ZvDbLine* line : {&a, &b}) {
        line->SetFilling(solid);
        line->SetFillColor(0x405060);
    }
    wnd->SelectEntityBrush(a, canvas);
    wnd->SelectEntityBrush(b, canvas);
    EXPECT_EQ(canvas.Count(WndCanvasOpKind::MakeBrush), 1U);
    // Only the alpha changes, while colour and kind stay the same. The second brush therefore
    // shows that the alpha is part of what the cache compares.
    b.SetFillAlpha(100);
    wnd->SelectEntityBrush(b, canvas);
    EXPECT_EQ(canvas.Count(WndCanvasOpKind::MakeBrush), 2U);
    EXPECT_EQ(wnd->fill.transparency, 100);

    wnd->SetColorFore(0x445566);
    wnd->ResetFillCache();
    // After the reset no colour, kind or brush is remembered, the transparency is back at 255, and
    // the by-block colour has followed the foreground set just before.
    EXPECT_EQ(wnd->fill.colour, kWndColourUnset);
    EXPECT_EQ(wnd->fill.kind, kWndFillKindNone);
    EXPECT_EQ(wnd->fill.transparency, 255);
    EXPECT_EQ(wnd->fill.byBlockColour, 0x445566U);
    EXPECT_EQ(wnd->fill.current, nullptr);
}

TEST_F(EntPenFixture, APointGetsASolidBrushInItsFillColourWhateverItsFilling)
{
    ZvDbPoint* point = entAddPoint(*model, {2.0, 2.0});
    ASSERT_NE(point, nullptr);
    // For a line, a null filling means no brush at all, as tested above; a point has to get one
    // regardless.
    point->SetFilling(nullptr);
    point->SetFillColor(0x0A0B0C);
    wnd->SelectEntityBrush(*point, canvas);
    EXPECT_EQ(Brush(), (WndBrushSpec{kWndBrushSolid, 0x0A0B0C}));
    // The cached kind stays at none although a brush was made, because the point's brush does not
    // come from a filling.
    EXPECT_EQ(wnd->fill.kind, kWndFillKindNone);
}
