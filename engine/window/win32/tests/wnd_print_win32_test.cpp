// Printing and rasterising on Win32: raster files in colour and one bit per pixel painted by GDI,
// a page printed into an enhanced metafile and played into a bitmap (lines where the page
// arithmetic puts them, raster and vector pages alike), and a window in print preview with its
// frames, caption and blink; pictures of the played page and the preview are kept.
#include "engine/window/win32/tests/wnd_drawing_view_test_support.h"

#include "engine/base/yqdib.h"
#include "engine/base/yqkeep.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/entities/ent_line.h"
#include "engine/window/win32/tests/wnd_drawing_view_test_support.h"
#include "engine/window/tests/wnd_basewnd_test_access.h"
#include "engine/window/win32/wnd_canvas_gdi.h"
#include "engine/window/wnd_print.h"
#include "engine/window/wnd_state.h"
#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

constexpr YqColour kPrnRed = 0x0000FF;

class PrintWin32 : public WndDrawingViewTest {
protected:
    PrintWin32() : WndDrawingViewTest(400, 300, {0.0, 0.0, 100.0, 75.0}) {}
    void SetUp() override { OpenView(0x000000); }
    ZvDbLine* Line(const CGePoint& a, const CGePoint& b, YqColour colour)
    {
        ZvDbLine* line = entAddLine(*model, a, b);
        EXPECT_NE(line, nullptr);
        line->StoreColor(colour);
        line->StoreLineweight(0);
        model->UpdateExtents();
        return line;
    }
    const YqKeep<ZvPrinterSetup> keptPrinter{wndPrinterSetup()};
};

// A page over an enhanced metafile: the document calls only count, the page canvas draws into
// the metafile.
class PrnMetafilePrinter final : public WndPrinter {
public:
    PrnMetafilePrinter(HDC metafile, const WndDeviceCaps& deviceCaps) : dc(metafile), caps(deviceCaps) {}
    WndDeviceCaps Caps() const override { return caps; }
    int32_t StartDoc(std::u16string_view) override { return 1; }
    int32_t StartPage() override
    {
        canvas = std::make_unique<WndGdiCanvas>(dc, caps.horzRes, caps.vertRes);
        return 1;
    }
    int32_t EndPage() override
    {
        canvas.reset();
        return 1;
    }
    int32_t EndDoc() override { return 1; }
    void AbortDoc() override { canvas.reset(); }
    WndCanvas* PageCanvas() override { return canvas.get(); }
    WndNativeHandle NativeDc() const override { return dc; }

private:
    HDC dc;
    WndDeviceCaps caps;
    std::unique_ptr<WndGdiCanvas> canvas;
};

// The page printed into a metafile of the device's size, played into a bitmap of that size.
std::unique_ptr<TestCanvas> PrnPlayedPage(ZvWindow& window, const ZvPrintParams& params, const WndDeviceCaps& caps)
{
    HDC screen = GetDC(nullptr);
    // The frame in hundredths of a millimetre at the reference device's resolution.
    const int mmX = GetDeviceCaps(screen, HORZSIZE) * 100;
    const int mmY = GetDeviceCaps(screen, VERTSIZE) * 100;
    const int pxX = GetDeviceCaps(screen, HORZRES);
    const int pxY = GetDeviceCaps(screen, VERTRES);
    const RECT frame{0, 0, MulDiv(caps.horzRes, mmX, pxX), MulDiv(caps.vertRes, mmY, pxY)};
    HDC metafile = CreateEnhMetaFileW(screen, nullptr, &frame, nullptr);
    ReleaseDC(nullptr, screen);
    if (!metafile)
        return nullptr;
    {
        PrnMetafilePrinter printer(metafile, caps);
        EXPECT_TRUE(window.PrintPage(printer, params));
    }
    HENHMETAFILE played = CloseEnhMetaFile(metafile);
    auto page = std::make_unique<TestCanvas>(caps.horzRes, caps.vertRes);
    const RECT all{0, 0, caps.horzRes, caps.vertRes};
    FillRect(page->Dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    PlayEnhMetaFile(page->Dc(), played, &all);
    DeleteEnhMetaFile(played);
    return page;
}

// The pixels that are not white within a pixel of (x, y).
int PrnInkNear(const TestCanvas& page, int x, int y)
{
    return page.CountOther(RGB(255, 255, 255), x - 1, y - 1, x + 2, y + 2);
}

} // namespace

TEST_F(PrintWin32, RasterFilesInColourAndMonochromeHoldThePaintedLines)
{
    Line({10, 40}, {90, 40}, kPrnRed);
    Line({50, 5}, {50, 70}, 0x00FF00);
    const fs::path dir(zvWindowShotDir);
    fs::create_directories(dir);
    struct Case {
        const char* file;
        bool mono;
        uint32_t bits;
    };
    for (const Case& c : {Case{"raster_colour.bmp", false, 24}, Case{"raster_mono.bmp", true, 1}}) {
        SCOPED_TRACE(c.file);
        const std::u16string name = (dir / c.file).u16string();
        fs::remove(dir / c.file);
        ASSERT_TRUE(window->RasterizeToFile({0, 0, 100, 75}, name, c.mono, false, 0.5));
        EXPECT_EQ(window->RasterMode(), 0);
        CYqDib back;
        ASSERT_TRUE(back.Load(name));
        EXPECT_EQ(back.Width(), 200u);
        EXPECT_EQ(back.Height(), 150u);
        EXPECT_EQ(back.Bits(), c.bits);
        // Bottom-up rows: drawing y 40 lies about row 80 from the bottom, x 30 at column 60.
        const auto lit = [&back, &c](uint32_t column, uint32_t row, bool wantRed) {
            uint8_t r = 0, g = 0, b = 0;
            if (c.mono)
                return back.GetPixelBit(column, row, r) && r == 1;
            return back.GetPixelRgb(column, row, r, g, b) && (wantRed ? r == 255 && g == 0 : g == 255 && r == 0);
        };
        int red = 0;
        for (uint32_t row = 78; row <= 82; ++row)
            red += lit(60, row, true) ? 1 : 0;
        EXPECT_EQ(red, 1) << "the red line, one pixel wide";
        int green = 0;
        for (uint32_t column = 98; column <= 102; ++column)
            green += lit(column, 120, false) ? 1 : 0;
        EXPECT_EQ(green, 1) << "the green line";
        EXPECT_FALSE(lit(30, 30, true)) << "the background";
        EXPECT_FALSE(lit(30, 30, false));
    }
}

TEST_F(PrintWin32, APagePlayedFromAMetafileShowsTheAreaWhereThePageArithmeticPutsIt)
{
    // A frame a unit inside the print area (its outer pixel row lies past a raster page's last
    // one) and a diagonal.
    Line({1, 1}, {99, 1}, kPrnRed);
    Line({99, 1}, {99, 74}, kPrnRed);
    Line({99, 74}, {1, 74}, kPrnRed);
    Line({1, 74}, {1, 1}, kPrnRed);
    Line({0, 0}, {100, 75}, kPrnRed);
    WndDeviceCaps caps;
    caps.logPixelsX = 127; // 5 pixels a millimetre
    caps.logPixelsY = 127;
    caps.horzRes = 800;
    caps.vertRes = 600;
    ZvPrintParams params;
    params.rect = {0, 0, 100, 75};
    params.scale = 1.0;
    params.offsetX = 10.0; // from the paper's edge, beyond the margins below
    params.offsetY = 12.0;
    ZvPrinterSetup& setup = wndPrinterSetup();
    setup.marginLeft = 4.0;
    setup.marginTop = 6.0;
    setup.paper.orientation = CAD_PAPER_PORTRAIT;

    setup.rasterPrint = false;
    const std::unique_ptr<TestCanvas> vector = PrnPlayedPage(*window, params, caps);
    ASSERT_NE(vector, nullptr);
    setup.rasterPrint = true;
    const std::unique_ptr<TestCanvas> raster = PrnPlayedPage(*window, params, caps);
    ASSERT_NE(raster, nullptr);
    EXPECT_TRUE(vector->SaveBmp(fs::path(zvWindowShotDir) / "print_page_vector.bmp"));
    EXPECT_TRUE(raster->SaveBmp(fs::path(zvWindowShotDir) / "print_page_raster.bmp"));

    // The area's left edge lies (10 - 4) mm in, its top (12 - 6) mm down, at 5 pixels a mm.
    const int left = 30;
    const int top = 30;
    const int right = left + 500;
    const int bottom = top + 375;
    for (const TestCanvas* page : {vector.get(), raster.get()}) {
        SCOPED_TRACE(page == vector.get() ? "vector" : "raster");
        EXPECT_GT(PrnInkNear(*page, left + 5, (top + bottom) / 2), 0);
        EXPECT_GT(PrnInkNear(*page, right - 5, (top + bottom) / 2), 0);
        EXPECT_GT(PrnInkNear(*page, (left + right) / 2, top + 5), 0);
        EXPECT_GT(PrnInkNear(*page, (left + right) / 2, bottom - 5), 0);
        EXPECT_EQ(PrnInkNear(*page, left + 2, (top + bottom) / 3), 0) << "nothing between the frame and the edge";
        EXPECT_GT(PrnInkNear(*page, (left + right) / 2, (top + bottom) / 2), 0) << "the diagonal";
        EXPECT_EQ(PrnInkNear(*page, left - 10, top - 10), 0);
        EXPECT_EQ(PrnInkNear(*page, right + 10, bottom + 10), 0);
    }
    // Raster and vector pages agree within a pixel along the diagonal.
    int apart = 0;
    for (int x = left + 20; x < right - 20; x += 25) {
        const int y = bottom - (x - left) * 375 / 500;
        apart += PrnInkNear(*vector, x, y) > 0 && PrnInkNear(*raster, x, y) > 0 ? 0 : 1;
    }
    EXPECT_EQ(apart, 0);
    EXPECT_EQ(window->View().visible.left, 0.0) << "the view comes back";
}

TEST_F(PrintWin32, APreviewShowsItsFramesAndCaptionAndTheBlinkRestoresThePicture)
{
    Line({10, 40}, {90, 40}, 0xFFFFFF);
    ZvPrinterSetup& setup = wndPrinterSetup();
    setup.marginLeft = 5.0;
    setup.marginRight = 5.0;
    setup.marginTop = 5.0;
    setup.marginBottom = 5.0;
    setup.paper.orientation = CAD_PAPER_PORTRAIT;
    ZvPrintParams& params = window->printParams.params;
    params.rect = {20, 100, 120, 200};
    params.scale = 1.0;
    params.offsetX = 0.0;
    params.offsetY = 0.0;
    CGeRect paper;
    wndPreviewPaperRect(params, paper);
    CBaseWndTestAccess::StorePrintPreview(*window, true);
    window->ZoomRect({paper.left - 20, paper.bottom - 20, paper.right + 20, paper.top + 20}, true);
    Paint();
    const WndTestScreen shown = Screen();
    EXPECT_TRUE(shown.canvas.SaveBmp(fs::path(zvWindowShotDir) / "print_preview.bmp"));

    const WndPixel paperLeft = window->DrwToPixel(paper.left, (paper.bottom + paper.top) / 2);
    EXPECT_GT(shown.canvas.Count(RGB(255, 0, 0), paperLeft.x - 2, paperLeft.y - 2, paperLeft.x + 3, paperLeft.y + 3),
              0)
        << "the paper in red";
    const WndPixel areaTop = window->DrwToPixel(70, 200);
    EXPECT_GT(shown.canvas.Count(RGB(0, 0, 255), areaTop.x - 2, areaTop.y - 2, areaTop.x + 3, areaTop.y + 3), 0)
        << "the print area in blue";
    // The caption stands above the paper's top edge, cut by the view's top where it reaches it.
    const WndPixel caption = window->DrwToPixel((paper.left + paper.right) / 2, paper.top);
    const int captionTop = std::max(0, caption.y - 20);
    const int captionBottom = std::max(captionTop, std::min(height, caption.y - 5));
    EXPECT_GT(shown.canvas.Count(RGB(255, 255, 255), std::max(0, caption.x - 60), captionTop,
                                 std::min(width, caption.x + 60), captionBottom),
              50)
        << "the caption on white";

    ASSERT_TRUE(window->WmTimer(kWndTimerPreview));
    GdiFlush();
    const WndTestScreen blinked = Screen();
    EXPECT_NE(blinked.canvas.At(paperLeft.x, paperLeft.y), shown.canvas.At(paperLeft.x, paperLeft.y))
        << "the frame inverted";
    ASSERT_TRUE(window->WmTimer(kWndTimerPreview));
    GdiFlush();
    const WndTestScreen back = Screen();
    int differing = 0;
    for (int y = 0; y < height; y += 3)
        for (int x = 0; x < width; x += 3)
            differing += back.canvas.At(x, y) == shown.canvas.At(x, y) ? 0 : 1;
    EXPECT_EQ(differing, 0) << "the second blink puts the picture back";
    window->EndPrintPreview();
}
