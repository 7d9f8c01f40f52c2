// The drawing routines, entity pens, linetype walks and fills painted through the GDI canvas, a
// window's view placed on a cell of a sheet: dashes leave their gaps, translucent fills blend,
// hatches paint their pattern. Sheets of point symbols, linetypes, line weights and fills are
// kept in the build folder.

// The Windows headers come first: the files compiled after this one in a batch declare entity
// classes, whose property members must all see the same Windows macros.
#include "engine/window/win32/tests/wnd_canvas_win32_test_support.h"
#include "engine/window/win32/wnd_canvas_gdi.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_filling.h"
#include "engine/database/db_linetype.h"
#include "engine/database/db_textstyle.h"
#include "engine/database/tests/db_fonts_test_support.h"
#include "engine/entities/ent_line.h"
#include "engine/annotations/ann_register.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/window/tests/wnd_window_test_access.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_entpen.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"
#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Paints with the window's drawing routines through a WndGdiCanvas into bitmaps in memory, then
// checks pixels and saves the sheets as pictures. The fixture keeps one drawing and one window;
// Place moves that window's view onto a cell and sets its zoom, so it has to come before any
// drawing into the cell. Pens, brushes, fill caches and blending belong to the shared canvas or
// window and carry over from cell to cell unless they are set again. Each canvas lives in an inner
// block that ends before the bitmap is read.
constexpr COLORREF kSheetPaper = RGB(255, 255, 255);
constexpr COLORREF kSheetInk = RGB(0, 0, 160);

// A window whose view is moved from cell to cell of a sheet, showing 0..units x 0..units of the
// model space of a drawing with a dashed linetype and fillings.
class PaintSheets : public ::testing::Test {
protected:
    PaintSheets()
    {
        annRegisterClasses();
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        // No parent window is given: the tests draw into bitmaps and need only the window's view
        // and settings.
        window = std::make_unique<ZvWindow>(nullptr, nullptr, 0, 0, 100, 100, 0);
        window->Freeze(false);
        window->SetColorBg(kSheetPaper);
        window->SetColorFore(RGB(0, 0, 0));
        // The window gets a plain pointer to the block, which the drawing goes on owning.
        ZvWindowTestAccess::StoreBlock(*window, model);
        window->SetBreakPoints(false);
        window->ResetPenCache();
        window->ResetFillCache();
    }
    // Undoes the setup while both objects still exist: linetypes first, then the block pointer,
    // then the window, so that the window never outlives the block it points to.
    ~PaintSheets() override
    {
        window->PrepareLinetypes(&drw, 0);
        ZvWindowTestAccess::StoreBlock(*window, nullptr);
        window.reset();
    }

    // Places the view on the area and shows 0..units square in it.
    void Place(const WndPixelRect& area, double units)
    {
        // The area is given by its edges and the window wants a size: {20, 10, 220, 110} becomes
        // 200 by 100 at (20, 10). A failed assertion leaves only this helper; the test goes on,
        // marked as failed.
        ASSERT_TRUE(window->SetWindowRect(area.left, area.top, area.right - area.left, area.bottom - area.top, false));
        ASSERT_TRUE(window->ZoomRect({0.0, 0.0, units, units}, true));
    }

    static void AddItem(CYqList& items, const std::vector<CGePoint>& points, bool closed)
    {
        auto item = std::make_unique<CItemPline>();
        item->InitPoints(points, closed, 0);
        // The list takes over the item; a null result would mean it was not added.
        ASSERT_NE(items.Append(std::move(item)), nullptr);
    }

    // Uses the first filling of the kind that the drawing already has and adds one only if there
    // is none, so repeated squares of one kind share a filling. The result can be null, and
    // callers check it.
    ZvDbFilling* FillingOf(int32_t kind)
    {
        for (ZvDbFilling* f = drw.Fillings().FirstFilling(); f; f = static_cast<ZvDbFilling*>(f->Next()))
            if (f->fillKind == kind)
                return f;
        return drw.Fillings().Add(u"", kind);
    }

    // A closed square entity of the filling, colour and alpha, its brush selected and its items
    // filled.
    void FillSquare(WndCanvas& canvas, int32_t kind, COLORREF colour, int32_t alpha, double low, double high)
    {
        // The line only carries the filling, colour and alpha. The shape that gets painted is the
        // square built from items further down, with the line as its diagonal.
        ZvDbLine* line = entAddLine(*model, {low, low}, {high, high});
        ASSERT_NE(line, nullptr);
        ZvDbFilling* filling = FillingOf(kind);
        ASSERT_NE(filling, nullptr);
        ASSERT_TRUE(line->SetFilling(filling));
        line->SetFillColor(colour);
        line->SetFillAlpha(alpha);
        // Several squares are filled with one window, so the cache is emptied to have the brush
        // worked out for this entity and not taken from the one before.
        window->ResetFillCache();
        // Has to come before FillItems, which is not told the entity and paints with the brush
        // selected here.
        window->SelectEntityBrush(*line, canvas);
        CYqList items;
        AddItem(items, {{low, low}, {high, low}, {high, high}, {low, high}}, true);
        window->FillItems(canvas, items, 0);
    }

    static std::filesystem::path Shot(const char* name)
    {
        return std::filesystem::path(zvWindowShotDir) / name;
    }

    // Declared before the window, so it is also destroyed after it.
    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
    std::unique_ptr<ZvWindow> window;
};

// Whether each channel of a lies within tolerance of b's.
bool SheetNear(COLORREF a, COLORREF b, int tolerance)
{
    // The channels are bytes but are subtracted as int, so a difference such as 126 - 127 is -1
    // and not a large positive number.
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

} // namespace

TEST_F(PaintSheets, ADashedLinetypeWalkLeavesItsGaps)
{
    // A period of 30 units, 20 drawn and 10 left out. The line from 5 to 95 is 90 long and holds
    // exactly three of them.
    ZvDbLinetype* dashed = drw.Linetypes().AddLinetype(u"Dashed", u"A,20,-10");
    ASSERT_NE(dashed, nullptr);
    // Called after the linetype has been added, so that the new one is among those prepared.
    window->PrepareLinetypes(&drw, 1);
    TestCanvas target(240, 120);
    ASSERT_TRUE(target.Ok());
    // The view starts at (20, 10) and not in the bitmap's corner, so drawing that ignored the
    // view's offset would miss the probed pixels.
    Place({20, 10, 220, 110}, 100.0);
    {
        WndGdiCanvas canvas(target.Dc(), 240, 120);
        canvas.FillRect({0, 0, 240, 120}, kSheetPaper);
        canvas.SelectPen(canvas.MakePen({kWndPsSolid, 1, kSheetInk}));
        CYqList items;
        AddItem(items, {{5.0, 50.0}, {95.0, 50.0}}, false);
        window->StrokeItems(items, canvas, dashed, 0, false);
    }
    // Dashes from 5 + 30k to 25 + 30k, gaps after them.
    for (double start = 5.0; start + 20.0 <= 95.0; start += 30.0) {
        // The starts are 5, 35 and 65. Each probe sits in the middle of its dash or gap, for the
        // first one at 15 and 30, well away from the ends where rounding could decide the pixel.
        SCOPED_TRACE(start);
        const WndPixel dash = window->DrwToPixel(start + 10.0, 50.0);
        const WndPixel gap = window->DrwToPixel(start + 25.0, 50.0);
        EXPECT_EQ(target.At(dash.x, dash.y), kSheetInk);
        if (start + 30.0 <= 95.0) {
            EXPECT_EQ(target.At(gap.x, gap.y), kSheetPaper);
        }
    }
}

TEST_F(PaintSheets, ATranslucentFillBlendsWithBlendingOnAndIsOpaqueWithItOff)
{
    constexpr COLORREF fillColour = RGB(0, 0, 255);
    for (const bool blending : {true, false}) {
        SCOPED_TRACE(blending);
        TestCanvas target(240, 120);
        ASSERT_TRUE(target.Ok());
        Place({20, 10, 220, 110}, 100.0);
        {
            WndGdiCanvas canvas(target.Dc(), 240, 120);
            canvas.FillRect({0, 0, 240, 120}, kSheetPaper);
            window->alphaBlend = blending;
            // Made in both passes: with blending off the surface exists too, and the fill must
            // still come out opaque.
            window->CreateBlendSurface(canvas);
            ASSERT_NE(window->blendSurface, nullptr);
            FillSquare(canvas, kFillSolid, fillColour, 128, 30.0, 70.0);
            // Freed while the canvas it was made with is still there.
            window->FreeBlendSurface();
        }
        const WndPixel inside = window->DrwToPixel(50.0, 50.0);
        const WndPixel outside = window->DrwToPixel(15.0, 50.0);
        // Alpha 128 of 255 leaves 127/255 of the white paper: red and green become 127, and blue
        // stays 255 because paper and fill both have it. The tolerance of 2 allows for rounding in
        // the blend.
        const COLORREF expected = blending ? RGB(127, 127, 255) : fillColour;
        EXPECT_TRUE(SheetNear(target.At(inside.x, inside.y), expected, 2)) << std::hex << target.At(inside.x, inside.y);
        EXPECT_EQ(target.At(outside.x, outside.y), kSheetPaper);
    }
}

TEST_F(PaintSheets, AHatchBrushEntityFillPaintsItsPatternInsideTheFigure)
{
    drw.brushFillsAllowed = true;
    constexpr COLORREF hatchColour = RGB(200, 0, 0);
    // Counts through the hatch kinds, which relies on their values following one another from the
    // first to the last.
    for (int32_t kind = kFillBDiagonal; kind <= kFillVertical; ++kind) {
        SCOPED_TRACE(kind);
        TestCanvas target(240, 120);
        ASSERT_TRUE(target.Ok());
        Place({20, 10, 220, 110}, 100.0);
        {
            WndGdiCanvas canvas(target.Dc(), 240, 120);
            canvas.FillRect({0, 0, 240, 120}, kSheetPaper);
            FillSquare(canvas, kind, hatchColour, 255, 30.0, 70.0);
        }
        const WndPixel low = window->DrwToPixel(35.0, 35.0);
        const WndPixel high = window->DrwToPixel(65.0, 65.0);
        // Drawing y grows upwards and pixel y downwards, so the higher point gives the top edge.
        // The area stays 5 units inside the square of 30 to 70, which keeps its border out of the
        // colour count.
        const WndPixelRect inside{low.x, high.y, high.x, low.y};
        const std::vector<COLORREF> colours = wndTestColours(target, inside);
        // Exactly two colours: the hatch lines and the paper between them, with no mixed shades
        // and no background of the brush's own.
        EXPECT_EQ(colours.size(), 2u);
        EXPECT_NE(std::find(colours.begin(), colours.end(), hatchColour), colours.end());
        EXPECT_NE(std::find(colours.begin(), colours.end(), kSheetPaper), colours.end());
        const WndPixel outside = window->DrwToPixel(15.0, 50.0);
        EXPECT_EQ(target.At(outside.x, outside.y), kSheetPaper);
    }
}

TEST_F(PaintSheets, PointSymbolsOfEveryModeAreDrawnOnTheSheet)
{
    // Rows: the five base modes with each figure; then the beam marks and the size kinds.
    const std::vector<int32_t> figures{0,
                                       kWndPointCircle,
                                       kWndPointSquare,
                                       kWndPointRhomb,
                                       kWndPointCircle | kWndPointSquare,
                                       kWndPointCircle | kWndPointFilled,
                                       kWndPointSquare | kWndPointFilled,
                                       kWndPointRhomb | kWndPointFilled,
                                       kWndPointCircle | kWndPointSquare | kWndPointRhomb | kWndPointFilled};
    const int32_t columns = static_cast<int32_t>(figures.size());
    // Nine figures across and six rows: 5 * 9 = 45 cells for the base modes, then nine more for
    // the beam marks and sizes. A new figure or size case has to keep this count in step.
    WndTestSheet sheet(columns, 6, 60, kSheetPaper);
    ASSERT_TRUE(sheet.Ok());
    {
        WndGdiCanvas canvas(sheet.Dc(), sheet.Width(), sheet.Height());
        canvas.SelectPen(canvas.MakePen({kWndPsSolid, 1, kSheetInk}));
        canvas.SelectBrush(canvas.MakeBrush({kWndBrushSolid, RGB(120, 180, 255)}));
        int32_t index = 0;
        // Row numbers follow the base modes, which must be consecutive; the check below relies on
        // this when it takes the row for the mode.
        for (int32_t base = kWndPointPixel; base <= kWndPointTick; ++base)
            for (const int32_t figure : figures) {
                Place(sheet.Cell(index++, 0), 60.0);
                // The figure is a set of bits added to the base mode. The point at (30, 30) is the
                // middle of the 60 units shown in the cell.
                wndDrawPoint(*window, canvas, {30.0, 30.0}, base | figure, 20.0);
            }
        // Sizes: the default, drawing units, percent of the view's height; with pixel sizes on,
        // the default and pixels.
        struct Last {
            int32_t mode;
            double size;
            bool pixelSizes;
        };
        const Last last[] = {{kWndPointBeam0, 20.0, false},
                             {kWndPointBeam1, 20.0, false},
                             {kWndPointX | kWndPointCircle, 0.0, false},
                             {kWndPointX | kWndPointCircle, 10.0, false},
                             {kWndPointX | kWndPointCircle, 40.0, false},
                             {kWndPointX | kWndPointCircle, -10.0, false},
                             {kWndPointX | kWndPointCircle, -40.0, false},
                             {kWndPointX | kWndPointCircle, 0.0, true},
                             {kWndPointX | kWndPointCircle, -30.0, true}};
        // The switch lives in the state shared by all windows, so its value is kept and put back
        // after the last cell.
        const bool keptPixelSizes = wndState().draw.pointPixelSizes;
        for (const Last& p : last) {
            Place(sheet.Cell(index++, 0), 60.0);
            wndState().draw.pointPixelSizes = p.pixelSizes;
            wndDrawPoint(*window, canvas, {30.0, 30.0}, p.mode, p.size);
        }
        wndState().draw.pointPixelSizes = keptPixelSizes;
    }
    for (int32_t index = 0; index < columns * 5; ++index) {
        // The mode that draws no mark, without a figure around it, leaves its cell blank on
        // purpose; the other cells of the five rows must show some ink.
        if (index / columns == kWndPointNone && figures[static_cast<size_t>(index % columns)] == 0)
            continue;
        const WndPixelRect r = sheet.Cell(index, 0);
        EXPECT_GT(sheet.Pixels().CountOther(kSheetPaper, r.left, r.top, r.right, r.bottom), 0) << "cell " << index;
    }
    EXPECT_TRUE(sheet.Save(Shot("points_sheet.bmp")));
}

TEST_F(PaintSheets, LinetypesAlongAZigzagAndASquareAreDrawnOnTheSheet)
{
    FontManagerScope fonts;
    // The drawing was made before the fonts were found: its Standard style looks again.
    auto* standard = static_cast<ZvDbTextStyle*>(drw.TextStyles().FindByName(u"Standard"));
    ASSERT_NE(standard, nullptr);
    // Done before the definitions are added, because the third one writes text in this style.
    standard->BindFont();
    // Positive numbers are dashes, negative ones gaps and 0 a dot, so the second pattern is a dash
    // of 10, a gap of 3, a dot and a gap of 3, repeating every 16 units. The third puts the text
    // ZV into its gap.
    const char16_t* definitions[] = {u"A,5,-2.5", u"A,10,-3,0,-3", u"A,12,-3,[\"ZV\",Standard,S=6,X=-1,Y=-3],-14",
                                     u"A,0,-3"};
    std::vector<ZvDbLinetype*> linetypes;
    int32_t n = 0;
    for (const char16_t* definition : definitions) {
        // Gives the names L0 to L3. Adding one digit to the character works for up to ten
        // definitions.
        ZvDbLinetype* lt = drw.Linetypes().AddLinetype(u"L" + std::u16string(1, static_cast<char16_t>(u'0' + n++)),
                                                        definition);
        ASSERT_NE(lt, nullptr);
        linetypes.push_back(lt);
    }
    window->PrepareLinetypes(&drw, 1);
    // One row for each linetype and four columns: zigzag at scale 1 and 2, then square at scale 1
    // and 2.
    WndTestSheet sheet(4, static_cast<int32_t>(linetypes.size()), 160, kSheetPaper);
    ASSERT_TRUE(sheet.Ok());
    {
        WndGdiCanvas canvas(sheet.Dc(), sheet.Width(), sheet.Height());
        canvas.SelectPen(canvas.MakePen({kWndPsSolid, 1, kSheetInk}));
        int32_t index = 0;
        for (ZvDbLinetype* lt : linetypes)
            for (const bool square : {false, true})
                for (const double scale : {1.0, 2.0}) {
                    Place(sheet.Cell(index++, 0), 160.0);
                    // The scale is kept on the linetype itself, so it is set for this one stroke
                    // and put back to 1.0 afterwards.
                    lt->painterScale = scale;
                    CYqList items;
                    if (square)
                        AddItem(items, {{20.0, 20.0}, {140.0, 20.0}, {140.0, 140.0}, {20.0, 140.0}}, true);
                    else
                        AddItem(items, {{10.0, 20.0}, {50.0, 140.0}, {80.0, 20.0}, {110.0, 140.0}, {150.0, 20.0}},
                                false);
                    window->StrokeItems(items, canvas, lt, 0, false);
                    lt->painterScale = 1.0;
                }
    }
    for (int32_t index = 0; index < 4 * static_cast<int32_t>(linetypes.size()); ++index) {
        const WndPixelRect r = sheet.Cell(index, 0);
        // The limit is low because the dotted pattern leaves little ink: with a dot every 3 units,
        // the square's outline of 480 units gets about 160 dots.
        EXPECT_GT(sheet.Pixels().CountOther(kSheetPaper, r.left, r.top, r.right, r.bottom), 20) << "cell " << index;
    }
    EXPECT_TRUE(sheet.Save(Shot("linetypes_sheet.bmp")));
}

TEST_F(PaintSheets, EntityPensOfSeveralWeightsAreDrawnOnTheSheetInEachLineWeightMode)
{
    // Thousandths of a millimetre.
    const int32_t weights[] = {kWndLwDefault, 0, 250, 500, 1000, 2000};
    // The order fixes the rows that the comparisons at the end read: 0 thin, 1 real, 2 pixel.
    const int32_t modes[] = {kWndLwThin, kWndLwReal, kWndLwPixel};
    const int32_t columns = static_cast<int32_t>(std::size(weights));
    WndTestSheet sheet(columns, static_cast<int32_t>(std::size(modes)), 80, kSheetPaper);
    ASSERT_TRUE(sheet.Ok());
    {
        WndGdiCanvas canvas(sheet.Dc(), sheet.Width(), sheet.Height());
        int32_t index = 0;
        for (const int32_t mode : modes)
            for (const int32_t weight : weights) {
                // 0.2 drawing units (millimetres) a pixel; a pixel a quarter millimetre in the
                // pixel mode.
                Place(sheet.Cell(index++, 0), 16.0);
                // Mode, scale, colour and weight are all set before the pen is selected, since the
                // pen is chosen from them.
                window->SetLwMode(mode);
                window->SetLwScale(0.25);
                ZvDbLine* line = entAddLine(*model, {2.0, 4.0}, {14.0, 12.0});
                ASSERT_NE(line, nullptr);
                line->SetColor(RGB(0, 0, 160));
                line->SetLineweight(weight);
                // Makes the window work out the pen again, so that no cell is drawn with the pen
                // of the weight or mode before it.
                window->ResetPenCache();
                window->SelectEntityPen(canvas, *line);
                CYqList items;
                AddItem(items, {{2.0, 4.0}, {14.0, 12.0}}, false);
                window->StrokeItems(items, canvas, nullptr, 0, false);
            }
    }
    std::vector<int> inked;
    for (int32_t index = 0; index < columns * 3; ++index) {
        const WndPixelRect r = sheet.Cell(index, 0);
        // Counts are appended in cell order, so the one for a row and column is found at row *
        // columns + column.
        inked.push_back(sheet.Pixels().CountOther(kSheetPaper, r.left, r.top, r.right, r.bottom));
        EXPECT_GT(inked.back(), 20) << "cell " << index;
    }
    // The thin mode draws every weight one pixel wide; the others widen with the weight.
    const auto at = [&](int32_t row, int32_t column) { return inked[static_cast<size_t>(row * columns + column)]; };
    // Compares weight 2000 with weight 0 in the thin row; a quarter of the count is allowed as
    // slack.
    EXPECT_NEAR(at(0, columns - 1), at(0, 1), at(0, 1) / 4);
    // Compares weight 2000 with 500. At 0.2 mm a pixel, 2 mm is 10 pixels and 0.5 mm is 2.5, about
    // four times the ink; asking for more than twice leaves room for rounding and line ends.
    EXPECT_GT(at(1, columns - 1), at(1, 3) * 2);
    // Here a pixel stands for 0.25 mm, so the widths are 8 and 2 pixels, again a ratio of four.
    EXPECT_GT(at(2, columns - 1), at(2, 3) * 2);
    EXPECT_TRUE(sheet.Save(Shot("lineweights_sheet.bmp")));
}

TEST_F(PaintSheets, FillsOfEachKindAreDrawnOnTheSheet)
{
    drw.brushFillsAllowed = true;
    // Nine cells: the opaque solid, the translucent one, six hatches and the line filling.
    WndTestSheet sheet(3, 3, 100, kSheetPaper);
    ASSERT_TRUE(sheet.Ok());
    {
        WndGdiCanvas canvas(sheet.Dc(), sheet.Width(), sheet.Height());
        canvas.SelectPen(canvas.MakePen({kWndPsSolid, 1, kSheetInk}));
        int32_t index = 0;
        // Opaque solid.
        Place(sheet.Cell(index++, 0), 100.0);
        // Set explicitly, because blending is a setting of the window and not of the single fill.
        window->alphaBlend = false;
        FillSquare(canvas, kFillSolid, RGB(0, 160, 0), 255, 15.0, 85.0);
        // Translucent over black stripes, blending on.
        const WndPixelRect blend = sheet.Cell(index++, 0);
        // Black stripes 6 pixels wide with 6 pixels of paper between them. They are painted before
        // the fill, which then has both a dark and a light ground to blend with.
        for (int32_t x = blend.left; x < blend.right; x += 12)
            canvas.FillRect({x, blend.top, x + 6, blend.bottom}, RGB(0, 0, 0));
        Place(blend, 100.0);
        window->alphaBlend = true;
        window->CreateBlendSurface(canvas);
        ASSERT_NE(window->blendSurface, nullptr);
        FillSquare(canvas, kFillSolid, RGB(255, 64, 0), 128, 15.0, 85.0);
        // The surface is freed and blending switched off again, so the cells that follow are drawn
        // without it.
        window->FreeBlendSurface();
        window->alphaBlend = false;
        // The six hatches.
        for (int32_t kind = kFillBDiagonal; kind <= kFillVertical; ++kind) {
            Place(sheet.Cell(index++, 0), 100.0);
            FillSquare(canvas, kind, RGB(160, 0, 160), 255, 15.0, 85.0);
        }
        // Parallel lines of a line filling.
        Place(sheet.Cell(index++, 0), 100.0);
        // The line filling is handed straight to DrawLinePatternFill, without an entity or a
        // selected brush, and is clipped to no square but to the triangle below.
        ZvDbFilling* lines = FillingOf(kFillLines);
        ASSERT_NE(lines, nullptr);
        ASSERT_TRUE(lines->SetLine(0, 6.0, 0.5, 0.0));
        ASSERT_TRUE(lines->SetLine(1, 10.0, 2.0, 0.0));
        CYqList items;
        AddItem(items, {{15.0, 15.0}, {85.0, 15.0}, {50.0, 85.0}}, true);
        window->DrawLinePatternFill(canvas, items, *lines);
    }
    for (int32_t index = 0; index < 9; ++index) {
        const WndPixelRect r = sheet.Cell(index, 0);
        // Asks for more than 100 pixels that are not paper, so a stray mark or a bare outline
        // fragment does not count as a fill.
        EXPECT_GT(sheet.Pixels().CountOther(kSheetPaper, r.left, r.top, r.right, r.bottom), 100) << "cell " << index;
    }
    EXPECT_TRUE(sheet.Save(Shot("fills_sheet.bmp")));
}
