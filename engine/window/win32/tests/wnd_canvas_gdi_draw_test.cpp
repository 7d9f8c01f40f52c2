// The GDI canvas's shapes, pens, brushes, paths, clipping, text, blending and bitmaps, read back
// from a 32-bit bitmap.
#include "engine/base/win32/tests/window_test_support.h"
#include "engine/window/win32/tests/wnd_canvas_win32_test_support.h"
#include "engine/window/win32/wnd_canvas_gdi.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <random>
#include <string_view>
#include <vector>

namespace {

// Each test draws through a GDI canvas onto a small bitmap and then reads the pixels back, mostly
// by counting how many in a rectangle have a given colour. The bitmap starts in one known
// background colour, so untouched pixels can be told from painted ones. A test selects pen, brush,
// font or clip first and draws afterwards, since shapes use what is selected at that moment.
// Rectangles are half open: right and bottom are not part of them. The later tests push
// coordinates, fonts and polygons to their limits and compare with plain GDI where exact pixels
// can't be foretold.
constexpr COLORREF kDrawGdiBack = 0x00563412; // what TestCanvas starts with, as a colour reference
constexpr COLORREF kDrawGdiInk = 0x000000FF;  // red
constexpr COLORREF kDrawGdiPaper = 0x00FFFFFF;
constexpr int32_t kDrawGdiW = 120;
constexpr int32_t kDrawGdiH = 80;
constexpr int32_t kDrawGdiFar = kWndPixelLimit;
// Leaves room for a circle whose box starts at 40: its far edge is 40 + 2 * radius, which is the
// pixel limit less 160 and so still within it.
constexpr int32_t kDrawGdiHuge = kWndPixelLimit / 2 - 100; // a radius

// The selected pen and brush of a canvas, for the shapes that use both.
void DrawGdiSelect(WndCanvas& canvas, const WndPenSpec& pen, const WndBrushSpec& brush)
{
    canvas.SelectPen(canvas.MakePen(pen));
    canvas.SelectBrush(canvas.MakeBrush(brush));
}

} // namespace

// All styles draw the same level line on row 40; a style is judged by whether ink and background
// both appear along it.
TEST(WndCanvasGdiDraw, StyledThinPensLeaveGapsAndASolidOneNone)
{
    struct Case {
        const char* what;
        int32_t style;
        bool gaps;
        bool drawn;
    };
    const Case cases[] = {
        {"solid", kWndPsSolid, false, true},       {"dash", kWndPsDash, true, true},
        {"dot", kWndPsDot, true, true},            {"dash dot", kWndPsDashDot, true, true},
        {"dash dot dot", kWndPsDashDotDot, true, true}, {"null", kWndPsNull, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestCanvas target(kDrawGdiW, kDrawGdiH);
        ASSERT_TRUE(target.Ok());
        // Declared after the target, so the canvas is destroyed first, while the device context it
        // draws on still exists.
        WndGdiCanvas canvas(target.Dc(), kDrawGdiW, kDrawGdiH);
        // With an opaque background GDI would fill the gaps of a styled pen with the background
        // colour, and the bitmap's own colour would not be found in them.
        canvas.SetBkTransparent(true);
        canvas.SelectPen(canvas.MakePen({c.style, 1, kDrawGdiInk}));
        const std::array<WndPixel, 2> line{WndPixel{5, 40}, WndPixel{115, 40}};
        canvas.Polyline(line);
        // One row high, and it ends before x = 115. GDI leaves out the last point of a line, so
        // counting that pixel would show a gap in the solid line too.
        const int inked = target.Count(kDrawGdiInk, 5, 40, 115, 41);
        const int gaps = target.Count(kDrawGdiBack, 5, 40, 115, 41);
        EXPECT_EQ(inked > 0, c.drawn) << inked;
        EXPECT_EQ(gaps > 0, c.gaps) << gaps;
        // Nothing beside the line.
        EXPECT_EQ(target.Count(kDrawGdiBack, 0, 0, kDrawGdiW, 40), kDrawGdiW * 40);
    }
}

TEST(WndCanvasGdiDraw, HatchBrushesPaintTheirPatternInBothColoursAndHollowOnesNothing)
{
    struct Case {
        const char* what;
        int32_t hatch;
    };
    const Case hatched[] = {{"horizontal", kWndHsHorizontal}, {"vertical", kWndHsVertical},
                            {"forward diagonal", kWndHsFDiagonal}, {"backward diagonal", kWndHsBDiagonal},
                            {"cross", kWndHsCross},                {"diagonal cross", kWndHsDiagCross}};
    const std::array<WndPixel, 4> square{WndPixel{10, 10}, WndPixel{70, 10}, WndPixel{70, 70}, WndPixel{10, 70}};
    // Four pixels in from each side of the square. The 52 pixels left hold several repeats of
    // GDI's 8-pixel hatch pattern, so both its lines and its gaps must occur.
    const WndPixelRect inside{14, 14, 66, 66};
    for (const Case& c : hatched) {
        SCOPED_TRACE(c.what);
        TestCanvas target(kDrawGdiW, kDrawGdiH);
        ASSERT_TRUE(target.Ok());
        WndGdiCanvas canvas(target.Dc(), kDrawGdiW, kDrawGdiH);
        // An opaque background makes the brush paint its gaps as well, in this colour. That is why
        // exactly two colours are expected inside.
        canvas.SetBkColor(kDrawGdiPaper);
        canvas.SetBkTransparent(false);
        // The null pen keeps an outline out of the picture, so that only the brush is measured.
        DrawGdiSelect(canvas, {kWndPsNull, 1, 0}, {c.hatch, kDrawGdiInk});
        canvas.Polygon(square);
        const std::vector<COLORREF> colours = wndTestColours(target, inside);
        EXPECT_EQ(colours.size(), 2u);
        EXPECT_GT(target.Count(kDrawGdiInk, 14, 14, 66, 66), 0);
        EXPECT_GT(target.Count(kDrawGdiPaper, 14, 14, 66, 66), 0);
        // Outside the polygon nothing changed.
        EXPECT_EQ(target.At(80, 40), kDrawGdiBack);

        // Transparent, the gaps keep what was there.
        canvas.FillRect({0, 0, kDrawGdiW, kDrawGdiH}, kDrawGdiBack);
        canvas.SetBkTransparent(true);
        canvas.Polygon(square);
        EXPECT_GT(target.Count(kDrawGdiInk, 14, 14, 66, 66), 0);
        EXPECT_GT(target.Count(kDrawGdiBack, 14, 14, 66, 66), 0);
        EXPECT_EQ(target.Count(kDrawGdiPaper, 14, 14, 66, 66), 0);
    }

    TestCanvas target(kDrawGdiW, kDrawGdiH);
    ASSERT_TRUE(target.Ok());
    WndGdiCanvas canvas(target.Dc(), kDrawGdiW, kDrawGdiH);
    // The hollow brush still gets a green colour, so a canvas that filled with it by mistake would
    // be noticed. The pen stays solid to show that the outline is drawn regardless.
    DrawGdiSelect(canvas, {kWndPsSolid, 1, kDrawGdiInk}, {kWndBrushHollow, 0x00FF00});
    canvas.Polygon(square);
    EXPECT_EQ(target.Count(kDrawGdiBack, 14, 14, 66, 66), 52 * 52);
    EXPECT_EQ(target.At(10, 40), kDrawGdiInk);
    // The same polygon with a solid brush, as a counter-check: all 52 * 52 = 2704 inner pixels
    // turn green.
    DrawGdiSelect(canvas, {kWndPsSolid, 1, kDrawGdiInk}, {kWndBrushSolid, 0x00FF00});
    canvas.Polygon(square);
    EXPECT_EQ(target.Count(0x00FF00, 14, 14, 66, 66), 52 * 52);
}

// Both rings run the same way round, so a winding fill would count 2 at (40, 40) and paint it.
// Even-odd counts two crossings there and leaves a hole. The connecting edge from (10, 10) to (30,
// 30) is walked out and back, so it cancels and (20, 20) stays filled.
TEST(WndCanvasGdiDraw, PolygonsFillEvenOdd)
{
    TestCanvas target(kDrawGdiW, kDrawGdiH);
    ASSERT_TRUE(target.Ok());
    WndGdiCanvas canvas(target.Dc(), kDrawGdiW, kDrawGdiH);
    DrawGdiSelect(canvas, {kWndPsNull, 1, 0}, {kWndBrushSolid, kDrawGdiInk});
    // An outer square and an inner one in the same polygon: the inner one is a hole.
    const std::array<WndPixel, 10> rings{WndPixel{10, 10}, WndPixel{70, 10}, WndPixel{70, 70}, WndPixel{10, 70},
                                         WndPixel{10, 10}, WndPixel{30, 30}, WndPixel{50, 30}, WndPixel{50, 50},
                                         WndPixel{30, 50}, WndPixel{30, 30}};
    canvas.Polygon(rings);
    EXPECT_EQ(target.At(20, 20), kDrawGdiInk);
    EXPECT_EQ(target.At(40, 40), kDrawGdiBack);
}

TEST(WndCanvasGdiDraw, EllipsesFillInsideTheirBoxAndArcsRunCounterClockwise)
{
    TestCanvas target(kDrawGdiW, kDrawGdiH);
    ASSERT_TRUE(target.Ok());
    WndGdiCanvas canvas(target.Dc(), kDrawGdiW, kDrawGdiH);
    DrawGdiSelect(canvas, {kWndPsSolid, 1, kDrawGdiInk}, {kWndBrushSolid, 0x00FF00});
    canvas.Ellipse({10, 10, 70, 70});
    EXPECT_EQ(target.At(40, 40), 0x00FF00u);
    EXPECT_EQ(target.At(10, 40), kDrawGdiInk);
    // The box's corners lie outside the ellipse; right and bottom are exclusive.
    EXPECT_EQ(target.At(11, 11), kDrawGdiBack);
    // The box ends at 70, so the last column the ellipse may touch is 69.
    EXPECT_EQ(target.At(70, 40), kDrawGdiBack);

    // From the ray towards the right to the ray upwards: the upper right quarter only.
    canvas.FillRect({0, 0, kDrawGdiW, kDrawGdiH}, kDrawGdiBack);
    // The two points only give directions from the box's centre (40, 40): one to the right, one
    // straight up. Taken counter-clockwise that is a quarter turn; clockwise it would be the other
    // three quarters.
    canvas.Arc({10, 10, 70, 70}, {100, 40}, {40, 0});
    EXPECT_GT(target.Count(kDrawGdiInk, 40, 8, 72, 40), 20);
    // The left half and the lower right quarter must be empty. The columns next to the centre line
    // are left out, because the arc ends there.
    EXPECT_EQ(target.Count(kDrawGdiInk, 8, 8, 38, 72), 0);
    EXPECT_EQ(target.Count(kDrawGdiInk, 42, 42, 72, 72), 0);
}

TEST(WndCanvasGdiDraw, PixelsAndEmptySpansTouchOnlyWhatTheyName)
{
    TestCanvas target(kDrawGdiW, kDrawGdiH);
    ASSERT_TRUE(target.Ok());
    WndGdiCanvas canvas(target.Dc(), kDrawGdiW, kDrawGdiH);
    // A wide pen and a solid brush, so that a stray mark from an empty span would show clearly.
    DrawGdiSelect(canvas, {kWndPsSolid, 3, kDrawGdiInk}, {kWndBrushSolid, kDrawGdiInk});
    canvas.Polyline({});
    canvas.Polygon({});
    canvas.PutText(10, 10, u"");
    EXPECT_EQ(canvas.TextExtent(u""), (WndPixel{}));
    EXPECT_EQ(target.Count(kDrawGdiBack, 0, 0, kDrawGdiW, kDrawGdiH), kDrawGdiW * kDrawGdiH);
    canvas.SetPixel(7, 9, kDrawGdiInk);
    EXPECT_EQ(target.At(7, 9), kDrawGdiInk);
    // The whole canvas is counted: 120 * 80 = 9600 pixels less the single one set.
    EXPECT_EQ(target.Count(kDrawGdiBack, 0, 0, kDrawGdiW, kDrawGdiH), kDrawGdiW * kDrawGdiH - 1);
}

TEST(WndCanvasGdiDraw, AFilledPathCoversItsFigureAndReadsBackAsMovesAndLines)
{
    TestCanvas target(kDrawGdiW, kDrawGdiH);
    ASSERT_TRUE(target.Ok());
    WndGdiCanvas canvas(target.Dc(), kDrawGdiW, kDrawGdiH);
    DrawGdiSelect(canvas, {kWndPsNull, 1, 0}, {kWndBrushSolid, kDrawGdiInk});

    std::array<WndPixel, 16> points{};
    std::array<uint8_t, 16> kinds{};
    EXPECT_EQ(canvas.GetPath(points, kinds), -1) << "no path yet";

    const std::array<WndPixel, 4> quad{WndPixel{10, 10}, WndPixel{60, 10}, WndPixel{60, 50}, WndPixel{10, 50}};
    // Between BeginPath and EndPath a shape is recorded and not drawn; it can be read back only
    // once the path is ended.
    canvas.BeginPath();
    canvas.Polygon(quad);
    EXPECT_EQ(canvas.GetPath(points, kinds), -1) << "an open path";
    canvas.EndPath();

    // Room for three of the four points is refused outright instead of giving a cut path. The
    // refusal leaves the path in place, as the next call still reads all four.
    EXPECT_EQ(canvas.GetPath(std::span(points).first(3), kinds), -1) << "too little room";
    const int32_t n = canvas.GetPath(points, kinds);
    ASSERT_EQ(n, 4);
    for (int32_t i = 0; i < n; ++i)
        EXPECT_EQ(points[static_cast<size_t>(i)], quad[static_cast<size_t>(i)]) << i;
    // The way back to the first point is no fifth point: the last one carries a close flag beside
    // its kind.
    EXPECT_EQ(kinds[0], kWndPtMoveTo);
    EXPECT_EQ(kinds[1], kWndPtLineTo);
    EXPECT_EQ(kinds[2], kWndPtLineTo);
    EXPECT_EQ(kinds[3], kWndPtLineTo | kWndPtCloseFigure);

    // Drawing is what uses the path up; reading it did not.
    canvas.FillPath();
    EXPECT_EQ(target.At(30, 30), kDrawGdiInk);
    EXPECT_EQ(target.At(80, 30), kDrawGdiBack);
    EXPECT_EQ(canvas.GetPath(points, kinds), -1) << "filling ends the path";

    // An ellipse's curves come back as lines.
    canvas.BeginPath();
    canvas.Ellipse({10, 10, 50, 50});
    canvas.EndPath();
    std::vector<WndPixel> many(400);
    std::vector<uint8_t> manyKinds(400);
    const int32_t m = canvas.GetPath(many, manyKinds);
    ASSERT_GT(m, 4);
    EXPECT_EQ(manyKinds[0], kWndPtMoveTo);
    // The close flag may sit on a point, so it is masked off before the kinds are compared.
    for (int32_t i = 1; i < m; ++i)
        EXPECT_EQ(manyKinds[static_cast<size_t>(i)] & ~kWndPtCloseFigure, kWndPtLineTo) << i;
    for (int32_t i = 0; i < m; ++i) {
        // The box is 10 to 50; one pixel below it is allowed for rounding when curves are broken
        // into lines.
        const WndPixel p = many[static_cast<size_t>(i)];
        EXPECT_TRUE(p.x >= 9 && p.x <= 50 && p.y >= 9 && p.y <= 50) << p.x << ", " << p.y;
    }
}

TEST(WndCanvasGdiDraw, StrokedPathsDrawThePenAndStrokeAndFillBoth)
{
    const std::array<WndPixel, 4> quad{WndPixel{10, 10}, WndPixel{60, 10}, WndPixel{60, 50}, WndPixel{10, 50}};
    struct Case {
        const char* what;
        // A pointer to the finishing method lets one loop run all three ways of ending a path. It
        // is called through the base class, so the GDI canvas's own version runs.
        void (WndCanvas::*finish)();
        bool outline;
        bool inside;
    };
    const Case cases[] = {{"stroke", &WndCanvas::StrokePath, true, false},
                          {"stroke and fill", &WndCanvas::StrokeAndFillPath, true, true},
                          {"fill", &WndCanvas::FillPath, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestCanvas target(kDrawGdiW, kDrawGdiH);
        ASSERT_TRUE(target.Ok());
        WndGdiCanvas canvas(target.Dc(), kDrawGdiW, kDrawGdiH);
        DrawGdiSelect(canvas, {kWndPsSolid, 1, kDrawGdiInk}, {kWndBrushSolid, 0x00FF00});
        canvas.BeginPath();
        canvas.Polygon(quad);
        canvas.EndPath();
        (canvas.*c.finish)();
        // (35, 10) lies on the top edge and (35, 30) in the middle. For the plain fill the edge
        // must not be in the pen's colour, although a pen is selected.
        EXPECT_EQ(target.At(35, 10) == kDrawGdiInk, c.outline);
        EXPECT_EQ(target.At(35, 30) == 0x00FF00u, c.inside);
    }
}

TEST(WndCanvasGdiDraw, AClipRegionLimitsAFillUntilItIsRemoved)
{
    struct Case {
        const char* what;
        bool foreign; // a region of the portable kind, known only by its figures
        bool intersect;
    };
    const Case cases[] = {{"own, selected", false, false}, {"own, intersected", false, true},
                          {"figures, selected", true, false}, {"figures, intersected", true, true}};
    const std::array<WndPixel, 4> left{WndPixel{0, 0}, WndPixel{60, 0}, WndPixel{60, 80}, WndPixel{0, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestCanvas target(kDrawGdiW, kDrawGdiH);
        ASSERT_TRUE(target.Ok());
        WndGdiCanvas canvas(target.Dc(), kDrawGdiW, kDrawGdiH);
        std::unique_ptr<WndRegion> region;
        // Such a region carries points alone and no GDI object, so the canvas has to build its
        // clip from the figures.
        if (c.foreign) {
            region = std::make_unique<WndRegion>();
            region->figures.emplace_back(left.begin(), left.end());
        } else {
            region = canvas.MakePolygonRegion(left);
            ASSERT_EQ(region->figures.size(), 1u);
            EXPECT_EQ(region->figures[0], std::vector<WndPixel>(left.begin(), left.end()));
        }
        // A new canvas has no clip yet, so intersecting must give the same result as selecting.
        // Both ways share the expectations below.
        if (c.intersect)
            canvas.IntersectClip(*region);
        else
            canvas.SelectClip(region.get());
        canvas.FillRect({0, 0, kDrawGdiW, kDrawGdiH}, kDrawGdiInk);
        // The region ends before x = 60, which halves the canvas: 60 * 80 = 4800 pixels painted
        // and as many left alone.
        EXPECT_EQ(target.Count(kDrawGdiInk, 0, 0, 60, kDrawGdiH), 60 * kDrawGdiH);
        EXPECT_EQ(target.Count(kDrawGdiBack, 60, 0, kDrawGdiW, kDrawGdiH), 60 * kDrawGdiH);

        // Null means no clip at all, so the next fill reaches every pixel again.
        canvas.SelectClip(nullptr);
        canvas.FillRect({0, 0, kDrawGdiW, kDrawGdiH}, 0x00FF00);
        EXPECT_EQ(target.Count(0x00FF00, 0, 0, kDrawGdiW, kDrawGdiH), kDrawGdiW * kDrawGdiH);
    }
}

TEST(WndCanvasGdiDraw, IntersectedClipsNarrowAndAPointlessRegionClipsEverything)
{
    TestCanvas target(kDrawGdiW, kDrawGdiH);
    ASSERT_TRUE(target.Ok());
    WndGdiCanvas canvas(target.Dc(), kDrawGdiW, kDrawGdiH);
    const std::array<WndPixel, 4> left{WndPixel{0, 0}, WndPixel{60, 0}, WndPixel{60, 80}, WndPixel{0, 80}};
    const std::array<WndPixel, 4> top{WndPixel{0, 0}, WndPixel{120, 0}, WndPixel{120, 30}, WndPixel{0, 30}};
    // The region is a temporary that is gone after this statement, so the clip has to last without
    // it.
    canvas.IntersectClip(*canvas.MakePolygonRegion(left));
    canvas.IntersectClip(*canvas.MakePolygonRegion(top));
    canvas.FillRect({0, 0, kDrawGdiW, kDrawGdiH}, kDrawGdiInk);
    // Left strip and top strip overlap in 60 * 30 = 1800 pixels. The count over the whole canvas
    // and the count over that corner must agree, which proves the place as well as the number.
    EXPECT_EQ(target.Count(kDrawGdiInk, 0, 0, kDrawGdiW, kDrawGdiH), 60 * 30);
    EXPECT_EQ(target.Count(kDrawGdiInk, 0, 0, 60, 30), 60 * 30);

    canvas.SelectClip(nullptr);
    canvas.FillRect({0, 0, kDrawGdiW, kDrawGdiH}, kDrawGdiBack);
    // No points, or just two, enclose no area. The clip must then be empty, which hides
    // everything, and not missing, which would let everything through.
    const std::array<WndPixel, 2> two{WndPixel{0, 0}, WndPixel{100, 100}};
    for (const std::span<const WndPixel> few : {std::span<const WndPixel>{}, std::span<const WndPixel>(two)}) {
        // Lifts the empty clip of the previous round, so that each region has to hide the fill by
        // itself.
        canvas.SelectClip(nullptr);
        canvas.IntersectClip(*canvas.MakePolygonRegion(few));
        canvas.FillRect({0, 0, kDrawGdiW, kDrawGdiH}, kDrawGdiInk);
        EXPECT_EQ(target.Count(kDrawGdiInk, 0, 0, kDrawGdiW, kDrawGdiH), 0) << few.size();
    }
}

TEST(WndCanvasGdiDraw, APathBecomesARegionThatKeepsItsFigures)
{
    TestCanvas target(kDrawGdiW, kDrawGdiH);
    ASSERT_TRUE(target.Ok());
    WndGdiCanvas canvas(target.Dc(), kDrawGdiW, kDrawGdiH);
    EXPECT_EQ(canvas.PathToRegion(), nullptr) << "no path";
    const std::array<WndPixel, 3> a{WndPixel{0, 0}, WndPixel{40, 0}, WndPixel{0, 40}};
    const std::array<WndPixel, 4> b{WndPixel{60, 10}, WndPixel{100, 10}, WndPixel{100, 50}, WndPixel{60, 50}};
    canvas.BeginPath();
    canvas.Polygon(a);
    canvas.Polygon(b);
    canvas.EndPath();
    // Turning a path into a region takes the path away, like drawing it. The figures come back
    // without a repeated first point, one for each polygon.
    const std::unique_ptr<WndRegion> region = canvas.PathToRegion();
    ASSERT_NE(region, nullptr);
    ASSERT_EQ(region->figures.size(), 2u);
    EXPECT_EQ(region->figures[0], std::vector<WndPixel>(a.begin(), a.end()));
    EXPECT_EQ(region->figures[1], std::vector<WndPixel>(b.begin(), b.end()));
    std::array<WndPixel, 8> points{};
    std::array<uint8_t, 8> kinds{};
    EXPECT_EQ(canvas.GetPath(points, kinds), -1) << "the path is used up";

    canvas.SelectClip(region.get());
    canvas.FillRect({0, 0, kDrawGdiW, kDrawGdiH}, kDrawGdiInk);
    EXPECT_EQ(target.At(5, 5), kDrawGdiInk);
    EXPECT_EQ(target.At(80, 30), kDrawGdiInk);
    // The triangle holds points with x + y below 40: (5, 5) is inside, while (35, 35) with a sum
    // of 70 lies in its box but outside its edge.
    EXPECT_EQ(target.At(35, 35), kDrawGdiBack);
    EXPECT_EQ(target.At(110, 70), kDrawGdiBack);
}

TEST(WndCanvasGdiDraw, AHalfTransparentSurfaceOverWhiteGivesTheHalfWayColourInsideTheClip)
{
    TestCanvas target(kDrawGdiW, kDrawGdiH);
    ASSERT_TRUE(target.Ok());
    WndGdiCanvas canvas(target.Dc(), kDrawGdiW, kDrawGdiH);
    canvas.FillRect({0, 0, kDrawGdiW, kDrawGdiH}, kDrawGdiPaper);

    const std::unique_ptr<WndSurface> surface = canvas.MakeSurface(80, 60);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->Width(), 80);
    EXPECT_EQ(surface->Height(), 60);
    const std::span<uint32_t> pixels = surface->Pixels();
    ASSERT_EQ(pixels.size(), 80u * 60u);
    // A DIB pixel is 0x00RRGGBB, the reverse of a colour reference, so the same number that means
    // red in kDrawGdiInk means blue here.
    std::fill(pixels.begin(), pixels.end(), 0x000000FFu); // blue, as a DIB keeps it

    const std::array<WndPixel, 4> left{WndPixel{0, 0}, WndPixel{50, 0}, WndPixel{50, 80}, WndPixel{0, 80}};
    canvas.SelectClip(canvas.MakePolygonRegion(left).get());
    // At 128 of 255 the white below keeps 127/255, so red and green fall to 127 = 0x7F, while blue
    // gets its share from both sides and stays 0xFF. One step either way is accepted for rounding.
    canvas.AlphaBlend(*surface, 10, 10, 128);
    canvas.SelectClip(nullptr);

    const COLORREF inside = target.At(30, 30);
    EXPECT_EQ(GetBValue(inside), 0xFF);
    EXPECT_NEAR(GetRValue(inside), 0x7F, 1);
    EXPECT_NEAR(GetGValue(inside), 0x7F, 1);
    // The surface spans columns 10 to 89 and rows 10 to 69; the clip stops it before column 50.
    // That leaves 40 * 60 = 2400 pixels of one even colour.
    EXPECT_EQ(target.Count(inside, 10, 10, 50, 70), 40 * 60);
    // Outside the clip, and beyond the surface, white stays.
    EXPECT_EQ(target.Count(kDrawGdiPaper, 50, 0, kDrawGdiW, kDrawGdiH), 70 * kDrawGdiH);
    // The strips above and below the surface inside the clip, ten rows each, must stay white.
    EXPECT_EQ(target.Count(kDrawGdiPaper, 0, 0, 50, 10), 50 * 10);
    EXPECT_EQ(target.Count(kDrawGdiPaper, 0, 70, 50, 80), 50 * 10);
}

TEST(WndCanvasGdiDraw, SurfacesOfNoOrUncountableSizeAreRefusedAndForeignOnesBlendTheSame)
{
    TestCanvas target(kDrawGdiW, kDrawGdiH);
    ASSERT_TRUE(target.Ok());
    WndGdiCanvas canvas(target.Dc(), kDrawGdiW, kDrawGdiH);
    // Zero and negative sides have no pixels. The large ones pass the range of a 32-bit count:
    // 65536 * 65536 is 2^32, which would wrap round to 0 and look harmless.
    const std::pair<int32_t, int32_t> refused[] = {{0, 10}, {10, 0}, {-5, 10}, {10, -5}, {INT32_MAX, INT32_MAX},
                                                   {65536, 65536}};
    for (const auto& [w, h] : refused)
        EXPECT_EQ(canvas.MakeSurface(w, h), nullptr) << w << " x " << h;

    // A surface the canvas did not make: its pixels are laid down as the canvas's own would be.
    class PlainSurface : public WndSurface {
    public:
        // Width and height must match the 20 * 10 = 200 pixels stored below.
        int32_t Width() const override { return 20; }
        int32_t Height() const override { return 10; }
        std::span<uint32_t> Pixels() override { return pixels; }
        std::vector<uint32_t> pixels = std::vector<uint32_t>(200, 0x00FF0000u); // red
    } plain;
    canvas.FillRect({0, 0, kDrawGdiW, kDrawGdiH}, kDrawGdiPaper);
    // At 255 nothing of the white shows through, so the colour must be exactly red. Finding all
    // 200 pixels within the box from (5, 5) to (25, 15) also proves their place.
    canvas.AlphaBlend(plain, 5, 5, 255);
    EXPECT_EQ(target.Count(kDrawGdiInk, 0, 0, kDrawGdiW, kDrawGdiH), 200);
    EXPECT_EQ(target.Count(kDrawGdiInk, 5, 5, 25, 15), 200);
}

TEST(WndCanvasGdiDraw, TextAppearsInTheTextColourWithinItsExtent)
{
    struct Case {
        const char* what;
        WndFontSpec font;
        std::u16string_view text;
        bool overhangs; // the last glyph's ink reaches past its advance
    };
    const Case cases[] = {
        {"default GUI font", WndFontSpec{}, u"Wide text", false},
        {"a face at a height", WndFontSpec{24, 0, 0, 700, false, false, u"Arial"}, u"Wide text", false},
        {"italic underlined", WndFontSpec{20, 0, 0, 400, true, true, u"Tahoma"}, u"Wide text", false},
        {"an italic serif ending in f", WndFontSpec{40, 0, 0, 400, true, false, u"Times New Roman"}, u"Wide leaf",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Twice the usual width, so that the longer and larger texts are not cut off at the right
        // edge.
        TestCanvas target(kDrawGdiW * 2, kDrawGdiH);
        ASSERT_TRUE(target.Ok());
        WndGdiCanvas canvas(target.Dc(), kDrawGdiW * 2, kDrawGdiH);
        canvas.SelectFont(canvas.MakeFont(c.font));
        canvas.SetTextColor(kDrawGdiInk);
        canvas.SetBkTransparent(true);
        const WndPixel extent = canvas.TextExtent(c.text);
        EXPECT_GT(extent.x, 20);
        EXPECT_GT(extent.y, 6);
        // Only cases that name a height can be held to it, and one pixel less is accepted.
        if (c.font.height > 0) {
            EXPECT_GE(extent.y, c.font.height - 1);
        }
        if (c.overhangs) {
            // GDI's own measure adds up the advances and leaves out ink that leans past the last
            // one. The canvas's extent must be larger for this font, or the tail of the slanted f
            // would fall outside the box.
            SIZE advance{};
            ASSERT_TRUE(GetTextExtentPoint32W(target.Dc(), reinterpret_cast<const wchar_t*>(c.text.data()),
                                              static_cast<int>(c.text.size()), &advance));
            EXPECT_GT(extent.x, advance.cx) << "the extent holds the overhang past the advances";
        }
        canvas.PutText(10, 10, c.text);
        EXPECT_GT(target.Count(kDrawGdiInk, 10, 10, 10 + extent.x, 10 + extent.y), 10);
        // Nothing outside the text's box.
        const int all = target.CountOther(kDrawGdiBack, 0, 0, kDrawGdiW * 2, kDrawGdiH);
        // Smoothed text has edge pixels in mixed colours, so everything that differs from the
        // background is counted. Equal counts for the box and the whole canvas mean that no ink
        // lies outside the extent.
        EXPECT_EQ(target.CountOther(kDrawGdiBack, 10, 10, 10 + extent.x, 10 + extent.y), all);
    }
}

TEST(WndCanvasGdiDraw, LargerFontsMeasureLargerAndTurnedOnesTurnTheirText)
{
    TestCanvas target(kDrawGdiW, kDrawGdiH);
    ASSERT_TRUE(target.Ok());
    WndGdiCanvas canvas(target.Dc(), kDrawGdiW, kDrawGdiH);
    // Starts at zero, so the first height must already give a positive size; from then on each
    // font has to beat the one before.
    WndPixel previous{};
    for (const int32_t height : {10, 16, 24, 40}) {
        canvas.SelectFont(canvas.MakeFont(WndFontSpec{height, 0, 0, 400, false, false, u"Arial"}));
        const WndPixel extent = canvas.TextExtent(u"Measure");
        EXPECT_GT(extent.x, previous.x) << height;
        EXPECT_GT(extent.y, previous.y) << height;
        previous = extent;
    }
    // Upwards: the text runs from its start towards the top.
    canvas.SelectFont(canvas.MakeFont(WndFontSpec{16, 0, 900, 400, false, false, u"Arial"}));
    canvas.SetTextColor(kDrawGdiInk);
    canvas.SetBkTransparent(true);
    // Turned by 900 tenths of a degree, the text climbs from y = 75 in a narrow column right of x
    // = 40. Level text would run on past x = 62, where nothing may be found.
    canvas.PutText(40, 75, u"Upwards");
    EXPECT_GT(target.CountOther(kDrawGdiBack, 38, 10, 60, 76), 10);
    EXPECT_EQ(target.CountOther(kDrawGdiBack, 62, 0, kDrawGdiW, kDrawGdiH), 0);
}

TEST(WndCanvasGdiDraw, FontsOutsideGdisRangeAreHeldAndStillDraw)
{
    // Sizes, angles and weights at both ends of the integer range, an angle just past two full
    // turns the other way, and a face name far longer than the 32 characters of a GDI font record.
    // The last one leaves size and weight at zero.
    const WndFontSpec fonts[] = {
        {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, false, false, u"Arial"},
        {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, true, true, u"Arial"},
        {12, 0, -7201, 400, false, false, std::u16string(200, u'x')},
        {0, 0, 0, 0, false, false, u"Tahoma"},
    };
    for (const WndFontSpec& font : fonts) {
        TestCanvas target(kDrawGdiW, kDrawGdiH);
        ASSERT_TRUE(target.Ok());
        WndGdiCanvas canvas(target.Dc(), kDrawGdiW, kDrawGdiH);
        canvas.SelectFont(canvas.MakeFont(font));
        EXPECT_NE(GetCurrentObject(target.Dc(), OBJ_FONT), nullptr);
        canvas.PutText(5, 5, u"H");
        const WndPixel extent = canvas.TextExtent(u"H");
        // Which font GDI picks in place of such values is left open; only a sensible, non-negative
        // measure is required.
        EXPECT_GE(extent.x, 0);
        EXPECT_GE(extent.y, 0);
    }
}

TEST(WndCanvasGdiDraw, ABitmapIsPutDownAsTheImageItselfPutsItOnTheCanvassContext)
{
    CYqDib dib;
    // Rows come first, then columns: the image is 6 high and 8 wide.
    ASSERT_TRUE(dib.Create(6, 8, 24, {}, false));
    for (uint32_t row = 0; row < 6; ++row)
        for (uint32_t column = 0; column < 8; ++column)
            ASSERT_TRUE(dib.SetPixelRgb(column, row, 0xFF, static_cast<uint8_t>(row * 40), 0));
    YqDibPlace place;
    place.x = 20;
    place.y = 30;

    TestCanvas target(kDrawGdiW, kDrawGdiH);
    TestCanvas expected(kDrawGdiW, kDrawGdiH);
    ASSERT_TRUE(target.Ok() && expected.Ok());
    WndGdiCanvas canvas(target.Dc(), kDrawGdiW, kDrawGdiH);
    // The context is left empty on purpose, because the canvas has to supply its own. The same
    // place is used again with the second bitmap's context to draw the reference.
    place.dc = nullptr; // the canvas puts its own
    EXPECT_TRUE(canvas.DrawDib(dib, place));
    place.dc = expected.Dc();
    ASSERT_TRUE(dib.Draw(place));

    // Every image pixel has red at 0xFF and the background has 0x12, so all 6 * 8 = 48 of them can
    // be told apart from it.
    EXPECT_EQ(target.CountOther(kDrawGdiBack, 0, 0, kDrawGdiW, kDrawGdiH), 48);
    for (int y = 0; y < kDrawGdiH; ++y)
        for (int x = 0; x < kDrawGdiW; ++x)
            ASSERT_EQ(target.At(x, y), expected.At(x, y)) << x << ", " << y;
}

TEST(WndCanvasGdiDraw, ShapesReachingTheFarthestPixelsDrawWhatLiesOnTheCanvas)
{
    struct Case {
        const char* what;
        void (*draw)(WndCanvas& canvas);
        // The pixel must come out in the ink colour, whether the pen or the brush paints it.
        WndPixel inked; // a pixel the shape covers
        // A negative x means that there is no such pixel, as for shapes that cover the whole
        // canvas.
        WndPixel clear; // one it leaves
    };
    const Case cases[] = {
        {"a diagonal from corner to corner",
         [](WndCanvas& canvas) {
             // The line passes through points with equal x and y, so it crosses (40, 40) and
             // misses (60, 20).
             const std::array<WndPixel, 2> line{WndPixel{-kDrawGdiFar, -kDrawGdiFar}, WndPixel{kDrawGdiFar, kDrawGdiFar}};
             canvas.Polyline(line);
         },
         {40, 40}, {60, 20}},
        {"a level line across",
         [](WndCanvas& canvas) {
             const std::array<WndPixel, 2> line{WndPixel{-kDrawGdiFar, 30}, WndPixel{kDrawGdiFar, 30}};
             canvas.Polyline(line);
         },
         {100, 30}, {100, 31}},
        {"a triangle over the canvas's top half",
         [](WndCanvas& canvas) {
             // The base lies on row 40 and the tip far above, so the whole upper half of the
             // canvas is inside.
             const std::array<WndPixel, 3> triangle{WndPixel{-kDrawGdiFar, 40}, WndPixel{kDrawGdiFar, 40}, WndPixel{0, -kDrawGdiFar}};
             canvas.Polygon(triangle);
         },
         {60, 10}, {60, 60}},
        {"an ellipse larger than the canvas",
         [](WndCanvas& canvas) { canvas.Ellipse({-kDrawGdiFar, -kDrawGdiFar, kDrawGdiFar, kDrawGdiFar}); },
         {60, 40}, {-1, -1}},
        {"a huge circle whose top crosses the canvas",
         [](WndCanvas& canvas) {
             // A green filling, so that ink at the topmost point can only come from the outline.
             canvas.SelectBrush(canvas.MakeBrush({kWndBrushSolid, 0x00FF00}));
             // The box starts at row 40 and is centred on column 60, so (60, 40) is the top of the
             // circle and (60, 37) lies just above it.
             canvas.Ellipse({60 - kDrawGdiHuge, 40, 60 + kDrawGdiHuge, 40 + 2 * kDrawGdiHuge});
         },
         {60, 40}, {60, 37}},
        {"a huge ellipse in a path, filled",
         [](WndCanvas& canvas) {
             canvas.BeginPath();
             // FillPath paints with the brush alone, so the pixel checked lies three rows inside
             // the top edge and not on it.
             canvas.Ellipse({60 - kDrawGdiHuge, 40, 60 + kDrawGdiHuge, 40 + 2 * kDrawGdiHuge});
             canvas.EndPath();
             canvas.FillPath();
         },
         {60, 43}, {60, 37}},
        {"the upper right quarter of a huge circle",
         [](WndCanvas& canvas) {
             // The rays from the centre go right and straight up. With such a radius the curve is
             // almost flat near its top, so (80, 40) is still on row 40, while (40, 40) belongs to
             // the quarter left out.
             canvas.Arc({60 - kDrawGdiHuge, 40, 60 + kDrawGdiHuge, 40 + 2 * kDrawGdiHuge},
                        {60 + 1000, 40 + kDrawGdiHuge}, {60, 40});
         },
         {80, 40}, {40, 40}},
        {"the widest pen",
         [](WndCanvas& canvas) {
             canvas.SelectPen(canvas.MakePen({kWndPsSolid, kWndPenWidthMax, kDrawGdiInk}));
             // A line one pixel long is enough: the pen's width alone has to reach the canvas
             // corner farthest from it, (119, 79).
             const std::array<WndPixel, 2> line{WndPixel{10, 10}, WndPixel{11, 10}};
             canvas.Polyline(line);
         },
         {119, 79}, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestCanvas target(kDrawGdiW, kDrawGdiH);
        ASSERT_TRUE(target.Ok());
        WndGdiCanvas canvas(target.Dc(), kDrawGdiW, kDrawGdiH);
        // The starting pen and brush for every case; a case that needs others selects them in its
        // draw function.
        DrawGdiSelect(canvas, {kWndPsSolid, 1, kDrawGdiInk}, {kWndBrushSolid, kDrawGdiInk});
        c.draw(canvas);
        EXPECT_EQ(target.At(c.inked.x, c.inked.y), kDrawGdiInk);
        if (c.clear.x >= 0) {
            EXPECT_EQ(target.At(c.clear.x, c.clear.y), kDrawGdiBack);
        }
    }
}

TEST(WndCanvasGdiDraw, PolygonsReachingFarBeyondTheCanvasFillAsGdiFillsThemWhole)
{
    // A canvas told no size cuts nothing: GDI fills such polygons whole. Random polygons with
    // vertices on the canvas and far beyond it, even-odd filled and outlined, must look the same
    // but for pixels where an edge between two far vertices rounds the other way.
    std::mt19937 random(20261214);
    // Reaches past every side of the 120 by 80 canvas, so many edges cross its border. The fixed
    // seed above makes a failing round come back with the same polygons under the same library.
    std::uniform_int_distribution<int32_t> nearby(-60, 180);
    std::uniform_int_distribution<int32_t> beyond(-200000, 200000);
    std::uniform_int_distribution<int32_t> count(3, 9);
    std::bernoulli_distribution distant(0.5);
    for (int32_t round = 0; round < 40; ++round) {
        // Three points are the least that enclose an area.
        std::vector<WndPixel> polygon(static_cast<size_t>(count(random)));
        for (WndPixel& p : polygon)
            p = distant(random) ? WndPixel{beyond(random), beyond(random)} : WndPixel{nearby(random), nearby(random)};
        TestCanvas cutTarget(kDrawGdiW, kDrawGdiH);
        TestCanvas wholeTarget(kDrawGdiW, kDrawGdiH);
        ASSERT_TRUE(cutTarget.Ok() && wholeTarget.Ok());
        {
            // The inner block ends both canvases before their bitmaps are compared.
            WndGdiCanvas cut(cutTarget.Dc(), kDrawGdiW, kDrawGdiH);
            WndGdiCanvas whole(wholeTarget.Dc(), 0, 0);
            // Both canvases get the same pen, brush and points, so a difference in the pixels can
            // only come from the cutting at the canvas's size.
            for (WndCanvas* canvas : {static_cast<WndCanvas*>(&cut), static_cast<WndCanvas*>(&whole)}) {
                DrawGdiSelect(*canvas, {kWndPsSolid, 3, kDrawGdiInk}, {kWndBrushSolid, 0x00FF00});
                canvas->Polygon(polygon);
            }
        }
        int differ = 0;
        for (int y = 0; y < kDrawGdiH; ++y)
            for (int x = 0; x < kDrawGdiW; ++x)
                differ += cutTarget.At(x, y) != wholeTarget.At(x, y) ? 1 : 0;
        // Three pixels are allowed for each vertex, and so for each edge: 9 for a triangle and 27
        // for nine corners, out of 9600. A wrongly cut edge would usually shift far more than
        // that.
        EXPECT_LE(differ, 3 * static_cast<int>(polygon.size())) << "round " << round;
    }
}
