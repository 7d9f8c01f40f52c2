// The GDI canvas as a window's paint hands it out: a line drawn in drawing coordinates lands in
// the back buffer where the window's transform puts it. A sheet of the canvas's shapes, pens,
// hatches and a translucent fill is kept in the build folder.
#include "engine/base/win32/tests/window_test_support.h"
#include "engine/window/tests/wnd_basewnd_test_access.h"
#include "engine/window/win32/tests/wnd_canvas_win32_test_support.h"
#include "engine/window/win32/wnd_canvas_gdi.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_window.h"
#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// Checks WndGdiCanvas inside a real window's paint, then paints a sheet of its shapes to look at.
// The window test stores a WindowGdiLineCmd as the current command and forces a paint, during
// which the command draws on the canvas it is handed. The pixels are then read from the back
// buffer at places worked out with the window's own DrwToPixel, so the expected positions follow
// the zoom. The sheet test needs no window: it fills one cell after another, checks that each was
// drawn in, and saves the bitmap.
constexpr YqColour kWindowGdiBg = 0x203040;
constexpr YqColour kWindowGdiInk = 0x00FFFF;

// A command that paints one line between drawing points in a pen of its own.
class WindowGdiLineCmd : public CBaseCmd {
public:
    WindowGdiLineCmd(CBaseWnd* ownerWindow, CGePoint from, CGePoint to)
        : CBaseCmd(9002, ownerWindow, u"CANVASLINE", u"CANVASLINE"), a(from), b(to)
    {
    }
    // Selects the earlier pen again, so that whatever is painted next doesn't inherit this one. It
    // also notes the canvas size, which means nothing until a paint has run.
    void OnPaint(WndCanvas& canvas, YqColour /*colour*/) override
    {
        const auto before = canvas.SelectPen(canvas.MakePen({kWndPsSolid, 1, kWindowGdiInk}));
        wndDrawLineXY(*window, canvas, a.x, a.y, b.x, b.y);
        canvas.SelectPen(before);
        canvasSize = {canvas.Width(), canvas.Height()};
    }
    // Kept in drawing coordinates and converted only while painting, so one command can be painted
    // under several zooms.
    CGePoint a;
    CGePoint b;
    WndPixel canvasSize;
};

class WindowGdi : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(parent.Get(), nullptr);
        window = std::make_unique<ZvWindow>(parent.Get(), nullptr, 5, 6, 320, 240, 0);
        ASSERT_TRUE(window->HasView());
        window->Freeze(false);
        window->SetColorBg(kWindowGdiBg);
        // The size is changed before the zoom is set, so the transform the tests start from
        // belongs to the final size.
        ASSERT_TRUE(window->Resize(0, 0, 400, 300));
        ASSERT_NE(window->backBuffer.Get(), nullptr);
        window->ZoomRect({0.0, 0.0, 100.0, 100.0}, true);
    }
    // googletest calls this even when SetUp stopped at a failed assertion, so the window may be
    // null. The command is cleared before the window goes because it is only borrowed from the
    // test's stack.
    void TearDown() override
    {
        if (window)
            CBaseWndTestAccess::StoreCurrentCmd(*window, nullptr);
        window.reset();
    }
    // UpdateWindow sends WM_PAINT directly to the window procedure, so painting is done on return
    // and no message loop is needed. It does nothing without an invalid area, hence the
    // InvalidateRect first.
    void Paint()
    {
        const HWND view = static_cast<HWND>(window->view);
        InvalidateRect(view, nullptr, FALSE);
        UpdateWindow(view);
    }

    // Declared before the window, so the parent outlives the child placed in it.
    TestOwnerWindow parent{40, 40, 480, 380};
    std::unique_ptr<ZvWindow> window;
};

} // namespace

TEST_F(WindowGdi, ALineInDrawingCoordinatesLiesWhereTheTransformPutsItAndMovesWithTheZoom)
{
    struct Case {
        const char* what;
        CGePoint a;
        CGePoint b;
    };
    const Case cases[] = {
        {"across", {10.0, 50.0}, {90.0, 50.0}},
        {"upright", {30.0, 10.0}, {30.0, 90.0}},
        {"slanted", {20.0, 25.0}, {70.0, 80.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set again for each case, because the case before left the window zoomed in.
        window->ZoomRect({0.0, 0.0, 100.0, 100.0}, true);
        WindowGdiLineCmd command(window.get(), c.a, c.b);
        CBaseWndTestAccess::StoreCurrentCmd(*window, &command);
        Paint();
        EXPECT_EQ(command.canvasSize, (WndPixel{static_cast<int32_t>(window->View().viewWidth),
                                                static_cast<int32_t>(window->View().viewHeight)}));
        const WndPixel a = window->DrwToPixel(c.a);
        const WndPixel middle = window->DrwToPixel((c.a.x + c.b.x) / 2, (c.a.y + c.b.y) / 2);
        // Only the start is checked exactly. The middle of a slanted line need not fall on the
        // pixel its rounded coordinates give, so the other points are looked for nearby.
        EXPECT_EQ(wndTestBackPixel(*window, a), kWindowGdiInk);
        EXPECT_TRUE(wndTestBackNear(*window, middle, kWindowGdiInk));
        EXPECT_TRUE(wndTestBackNear(*window, window->DrwToPixel(c.b), kWindowGdiInk));
        // Moved along both axes, since a shift along one alone would stay on either the line
        // across or the upright one.
        EXPECT_EQ(wndTestBackPixel(*window, {middle.x + 6, middle.y - 6}), kWindowGdiBg);

        // Zoomed in about a point off every line: each moves aside.
        window->ZoomRect({5.0, 5.0, 65.0, 65.0}, true);
        Paint();
        const WndPixel zoomedA = window->DrwToPixel(c.a);
        const WndPixel zoomedMiddle = window->DrwToPixel((c.a.x + c.b.x) / 2, (c.a.y + c.b.y) / 2);
        // The visible rectangle shrinks from 100 to 60 units a side. The start must move by more
        // than 10 pixels in all, or finding no ink at its old place would prove little.
        EXPECT_GT(std::abs(zoomedA.x - a.x) + std::abs(zoomedA.y - a.y), 10);
        EXPECT_TRUE(wndTestBackNear(*window, zoomedMiddle, kWindowGdiInk));
        EXPECT_NE(wndTestBackPixel(*window, a), kWindowGdiInk) << "the line left its old end";
        // Cleared while the command still exists, as it is destroyed at the end of this pass.
        CBaseWndTestAccess::StoreCurrentCmd(*window, nullptr);
    }
}

TEST(WndCanvasGdiSheet, ShapesPensHatchesAndATranslucentFillArePaintedOnTheSheet)
{
    constexpr COLORREF paper = 0xFFFFFF;
    WndTestSheet sheet(6, 4, 100, paper);
    ASSERT_TRUE(sheet.Ok());
    // The next free cell. Six shapes, six pens, six hatches, the blend and the path bring it to
    // 20.
    int32_t used = 0;
    {
        WndGdiCanvas canvas(sheet.Dc(), sheet.Width(), sheet.Height());
        // Shifts points given from a cell's top left corner to sheet pixels, so a shape is written
        // as if its cell began at 0, 0.
        const auto cellPoints = [&](int32_t index, std::initializer_list<WndPixel> at) {
            const WndPixelRect r = sheet.Cell(index);
            std::vector<WndPixel> points;
            for (const WndPixel& p : at)
                points.push_back({r.left + p.x, r.top + p.y});
            return points;
        };
        canvas.SetBkTransparent(true);

        // Shapes: a polyline, an even-odd star, an ellipse, an arc, pixels, text.
        canvas.SelectPen(canvas.MakePen({kWndPsSolid, 2, 0x000080}));
        canvas.SelectBrush(canvas.MakeBrush({kWndBrushSolid, 0x80C0FF}));
        canvas.Polyline(cellPoints(used++, {{0, 80}, {20, 10}, {40, 70}, {60, 5}, {88, 88}}));
        // The points join every second tip, so the edges cross and enclose a middle pentagon,
        // which the even-odd rule leaves unfilled.
        canvas.Polygon(cellPoints(used++, {{46, 0}, {74, 88}, {0, 32}, {92, 32}, {18, 88}}));
        const WndPixelRect ellipseBox = sheet.Cell(used++);
        canvas.Ellipse(ellipseBox);
        const WndPixelRect arcBox = sheet.Cell(used++);
        canvas.Arc(arcBox, {arcBox.right, arcBox.top + 46}, {arcBox.left, arcBox.top + 46});
        const WndPixelRect dots = sheet.Cell(used++);
        // One pixel in six each way, coloured by its position: x = 10, y = 10 gives 70 << 8 | 50,
        // which is 0x4632.
        for (int32_t y = dots.top; y < dots.bottom; y += 6)
            for (int32_t x = dots.left; x < dots.right; x += 6)
                canvas.SetPixel(x, y, static_cast<YqColour>((x * 7) << 8 | (y * 5 & 0xFF)));
        const WndPixelRect text = sheet.Cell(used++);
        canvas.SelectFont(canvas.MakeFont({18, 0, 0, 700, false, false, u"Arial"}));
        canvas.SetTextColor(0x004000);
        canvas.PutText(text.left, text.top + 30, u"Canvas");
        canvas.SelectFont(nullptr);

        // Pens: solid, the four styles and a wide one.
        const std::array<WndPenSpec, 6> pens{WndPenSpec{kWndPsSolid, 1, 0},      WndPenSpec{kWndPsDash, 1, 0xFF},
                                             WndPenSpec{kWndPsDot, 1, 0x8000},   WndPenSpec{kWndPsDashDot, 1, 0xFF0000},
                                             WndPenSpec{kWndPsDashDotDot, 1, 0x808000}, WndPenSpec{kWndPsSolid, 6, 0x800080}};
        for (const WndPenSpec& pen : pens) {
            canvas.SelectPen(canvas.MakePen(pen));
            const WndPixelRect r = sheet.Cell(used++);
            // Lines start 14 pixels apart and fall by 8 across the cell, so even those of the pen
            // 6 wide stay separate.
            for (int32_t y = r.top + 4; y < r.bottom; y += 14) {
                const std::array<WndPixel, 2> line{WndPixel{r.left, y}, WndPixel{r.right, y + 8}};
                canvas.Polyline(line);
            }
        }

        // The six hatches, opaque on a pale background.
        canvas.SelectPen(canvas.MakePen({kWndPsSolid, 1, 0}));
        // In opaque mode GDI fills the gaps between hatch lines with the background colour. In
        // transparent mode the paper would show there.
        canvas.SetBkTransparent(false);
        canvas.SetBkColor(0xE0FFFF);
        // Relies on the hatch constants being consecutive. One added between these two would take
        // another cell.
        for (int32_t hatch = kWndHsHorizontal; hatch <= kWndHsDiagCross; ++hatch) {
            canvas.SelectBrush(canvas.MakeBrush({hatch, 0x0060C0}));
            const WndPixelRect r = sheet.Cell(used++);
            const std::array<WndPixel, 4> box{WndPixel{r.left, r.top}, WndPixel{r.right, r.top},
                                              WndPixel{r.right, r.bottom}, WndPixel{r.left, r.bottom}};
            canvas.Polygon(box);
        }
        canvas.SetBkTransparent(true);

        // A translucent fill over stripes, clipped to a triangle.
        const WndPixelRect blend = sheet.Cell(used++);
        // Stripes 6 wide with gaps of 6, so that it can be seen whether the fill lets them
        // through.
        for (int32_t x = blend.left; x < blend.right; x += 12)
            canvas.FillRect({x, blend.top, x + 6, blend.bottom}, 0x000000);
        const std::unique_ptr<WndSurface> surface =
            canvas.MakeSurface(blend.right - blend.left, blend.bottom - blend.top);
        ASSERT_NE(surface, nullptr);
        // The top byte stays 0, so the pixels carry no opacity of their own. The strength comes
        // from the 128 given to AlphaBlend.
        for (uint32_t& pixel : surface->Pixels())
            pixel = 0x00FF4000;
        const std::array<WndPixel, 3> triangle{WndPixel{blend.left, blend.bottom}, WndPixel{blend.right, blend.bottom},
                                               WndPixel{(blend.left + blend.right) / 2, blend.top}};
        // The region is a temporary that is gone after this statement, while the clip must last
        // through the blend. This works because a GDI context clips with its own copy of a region.
        canvas.SelectClip(canvas.MakePolygonRegion(triangle).get());
        canvas.AlphaBlend(*surface, blend.left, blend.top, 128);
        // Lifts the clip, which would otherwise cut off the path drawn in the next cell.
        canvas.SelectClip(nullptr);

        // A path stroked and filled.
        const std::vector<WndPixel> path = cellPoints(used++, {{0, 0}, {92, 20}, {40, 92}});
        canvas.SelectPen(canvas.MakePen({kWndPsSolid, 3, 0x004080}));
        canvas.SelectBrush(canvas.MakeBrush({kWndHsDiagCross, 0x0080FF}));
        // Up to EndPath the shapes are recorded and not drawn. StrokeAndFillPath then draws both
        // as one figure with the pen and brush selected at that moment.
        canvas.BeginPath();
        canvas.Polygon(path);
        // cellPoints was called with used++, so used - 1 is the cell the triangle is in.
        canvas.Ellipse(sheet.Cell(used - 1, 30));
        canvas.EndPath();
        canvas.StrokeAndFillPath();
    }
    // Runs after the canvas is gone. More than 20 pixels unlike the paper shows only that
    // something was drawn in a cell; how it looks is left to the saved picture.
    for (int32_t index = 0; index < used; ++index) {
        const WndPixelRect r = sheet.Cell(index, 0);
        EXPECT_GT(sheet.Pixels().CountOther(paper, r.left, r.top, r.right, r.bottom), 20) << "cell " << index;
    }
    const std::filesystem::path shot = std::filesystem::path(zvWindowShotDir) / "canvas_gdi_sheet.bmp";
    EXPECT_TRUE(sheet.Save(shot)) << shot.string();
}
