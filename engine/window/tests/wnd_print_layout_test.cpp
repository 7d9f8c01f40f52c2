// The arithmetic of printing: paper and margins from device values, the printable area of
// millimetre and inch layouts, the page view in both orientations, the preview's rectangles,
// copies and the raster page's size.
#include "wnd_block_test_support.h"

#include "engine/database/db_page.h"
#include "engine/window/wnd_print.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

// An A4 page at 600 pixels per inch with a printable area inset by offsets.
WndDeviceCaps PrnA4Caps(int32_t offX, int32_t offY, int32_t horzRes, int32_t vertRes)
{
    // At 600 pixels per inch, 4961 by 7016 pixels come to 210.02 by 297.01 mm, so the paper
    // matches A4 only within a tolerance. The margins are what the printable size and the offsets
    // leave over from these two numbers.
    WndDeviceCaps caps;
    caps.logPixelsX = 600;
    caps.logPixelsY = 600;
    caps.physWidth = 4961;
    caps.physHeight = 7016;
    caps.physOffsetX = offX;
    caps.physOffsetY = offY;
    caps.horzRes = horzRes;
    caps.vertRes = vertRes;
    return caps;
}

double PrnMm(double pixels)
{
    // An inch is 25.4 mm, so 100 pixels give about 4.233 mm.
    return pixels / 600.0 * 25.4;
}

TEST(WndPrintLayout, PaperAndMarginsComeFromTheDeviceValues)
{
    struct Case {
        const char* name;
        WndDeviceCaps caps;
        int32_t code;
        uint8_t orientation;
        std::array<double, 4> margins; // left, bottom, right, top
    };
    // Offsets 50 and 80 leave 7016 - 6900 - 50 = 66 pixels on the right and 4961 - 4800 - 80 = 81
    // at the top. Both are larger than the offsets, so no margin changes sides in this case.
    WndDeviceCaps landscape = PrnA4Caps(50, 80, 6900, 4800);
    landscape.physWidth = 7016;
    landscape.physHeight = 4961;
    // Without offsets, and with the physical size raised to 4961 by 7016, nothing is left over for
    // margins, and the paper is still recognised as A4.
    WndDeviceCaps smallPhysical = PrnA4Caps(0, 0, 4961, 7016);
    smallPhysical.physWidth = 100; // raised to the printable size
    smallPhysical.physHeight = 100;
    // In the second case the offsets 150 and 120 leave 4961 - 4761 - 150 = 50 and 7016 - 6816 -
    // 120 = 80 pixels on the far sides. The smaller of each pair is expected left and bottom, the
    // larger right and top.
    const Case cases[] = {
        {"even margins", PrnA4Caps(100, 100, 4761, 6816), CAD_PAPER_A4, CAD_PAPER_PORTRAIT,
         {PrnMm(100), PrnMm(100), PrnMm(4961 - 4761 - 100), PrnMm(7016 - 6816 - 100)}},
        {"the larger offset goes right and top", PrnA4Caps(150, 120, 4761, 6816), CAD_PAPER_A4, CAD_PAPER_PORTRAIT,
         {PrnMm(50), PrnMm(80), PrnMm(150), PrnMm(120)}},
        {"landscape", landscape, CAD_PAPER_A4, CAD_PAPER_LANDSCAPE,
         {PrnMm(50), PrnMm(80), PrnMm(7016 - 6900 - 50), PrnMm(4961 - 4800 - 80)}},
        {"physical size below the printable", smallPhysical, CAD_PAPER_A4, CAD_PAPER_PORTRAIT, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZvPaper paper;
        // A wrong code to begin with, so the check below passes only if the call really sets the
        // paper.
        paper.code = CAD_PAPER_A3;
        std::array<double, 4> margins{};
        ASSERT_TRUE(wndPrinterPaper(c.caps, paper, margins));
        EXPECT_EQ(paper.code, c.code);
        EXPECT_EQ(paper.orientation, c.orientation);
        // The size stays 210 by 297 in the landscape case too; the turn is carried by the
        // orientation alone.
        EXPECT_DOUBLE_EQ(paper.width, 210.0);
        EXPECT_DOUBLE_EQ(paper.height, 297.0);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(margins[i], c.margins[i], 1e-9) << i;
    }
}

TEST(WndPrintLayout, ADeviceWithoutResolutionOrSizeIsNoPrinter)
{
    // Lambdas without captures convert to plain function pointers, which lets the table hold one
    // change a row. Each spoils a single value of caps that the test above accepts, so a refusal
    // can only come from that value.
    for (const auto& [name, change] : std::initializer_list<std::pair<const char*, void (*)(WndDeviceCaps&)>>{
             {"no pixels per inch across", [](WndDeviceCaps& c) { c.logPixelsX = 0; }},
             {"no pixels per inch down", [](WndDeviceCaps& c) { c.logPixelsY = 0; }},
             {"no printable width", [](WndDeviceCaps& c) { c.horzRes = 0; }},
             {"a negative printable height", [](WndDeviceCaps& c) { c.vertRes = -5; }},
         }) {
        SCOPED_TRACE(name);
        WndDeviceCaps caps = PrnA4Caps(100, 100, 4761, 6816);
        change(caps);
        ZvPaper paper;
        std::array<double, 4> margins{};
        EXPECT_FALSE(wndPrinterPaper(caps, paper, margins));
    }
}

class WndPrintLayoutPages : public WndBlockFixture {};

TEST_F(WndPrintLayoutPages, TheLayoutAreaIsThePaperLessTheMarginsInThePagesUnits)
{
    ZvPrinterSetup setup;
    setup.marginLeft = 5.0;
    setup.marginBottom = 6.0;
    setup.marginRight = 7.0;
    setup.marginTop = 8.0;
    ZvDbBlock* layout = Layout();
    ZvDbPage* page = layout->Page();
    ASSERT_NE(page, nullptr);
    const CGeRect paper = page->GetPaperRect();
    struct Case {
        int32_t units;
        double divisor;
    };
    for (const Case c : {Case{kPageUnitsMillimetres, 1.0}, Case{kPageUnitsInches, 25.4}}) {
        SCOPED_TRACE(c.units);
        page->SetUnits(c.units);
        // Read again after SetUnits, because the expected edges must be in the units now in force.
        // The setup keeps its margins in millimetres, so on an inch page the 5 mm on the left
        // become 5 / 25.4 = 0.197.
        const CGeRect p = page->GetPaperRect();
        CGeRect area;
        wndLayoutPrintArea(*page, area, setup);
        wndBlockExpectRect(area, {p.left + 5.0 / c.divisor, p.bottom + 6.0 / c.divisor, p.right - 7.0 / c.divisor,
                                  p.top - 8.0 / c.divisor});
    }
    // Margins wider than the paper still give an ordered rectangle.
    page->SetUnits(kPageUnitsMillimetres);
    setup.marginLeft = 300.0;
    CGeRect area;
    wndLayoutPrintArea(*page, area, setup);
    EXPECT_LE(area.left, area.right);
    // The left edge, moved in by 300 mm, has passed the right one and comes back as the right edge
    // of the area.
    EXPECT_DOUBLE_EQ(area.right, paper.left + 300.0);
}

TEST(WndPrintLayout, ThePageViewCountsOffsetsFromThePaperEdgeHeldAtTheMargins)
{
    ZvPrinterSetup setup;
    setup.marginLeft = 4.0;
    setup.marginBottom = 5.0;
    setup.marginRight = 6.0;
    setup.marginTop = 7.0;
    // With different resolutions across and down, a mix-up of the axes shows in the result. The
    // 200 by 280 mm at scale 2 make a view of 100 by 140 units in every case below.
    WndDeviceCaps caps;
    caps.logPixelsX = 254; // 10 pixels a millimetre
    caps.logPixelsY = 127; // 5 pixels a millimetre
    caps.horzRes = 2000;   // 200 mm
    caps.vertRes = 1400;   // 280 mm
    ZvPrintParams params;
    params.rect = {100, 200, 300, 400};
    params.scale = 2.0; // 2 mm of paper a drawing unit
    struct Case {
        const char* name;
        uint8_t orientation;
        double offsetLeft;
        double offsetTop;
        CGeRect view;
    };
    // Landscape beyond the margins: the left edge is 100 - (24 - 4) / 2 = 90, from the top offset
    // and the left margin; the bottom edge is 200 - (25 - 5) / 2 = 190, from the left offset and
    // the bottom margin. An offset smaller than its margin counts as 0, so the view then starts at
    // the corner of the drawing rectangle.
    const Case cases[] = {
        // Portrait: left = 100 - max(20 - 4, 0) / 2, top = 400 + max(27 - 7, 0) / 2.
        {"portrait, offsets beyond the margins", CAD_PAPER_PORTRAIT, 20, 27, {92, 400 + 10 - 140, 192, 410}},
        {"portrait, offsets inside the margins", CAD_PAPER_PORTRAIT, 1, 2, {100, 400 - 140, 200, 400}},
        // Landscape: the top offset moves the area across, the left one up from its bottom edge.
        {"landscape, offsets beyond the margins", CAD_PAPER_LANDSCAPE, 25, 24, {100 - 10, 200 - 10, 190, 200 - 10 + 140}},
        {"landscape, offsets inside the margins", CAD_PAPER_LANDSCAPE, 3, 2, {100, 200, 200, 340}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setup.paper.orientation = c.orientation;
        params.offsetX = c.offsetLeft;
        params.offsetY = c.offsetTop;
        wndBlockExpectRect(wndPrintPageView(params, setup, caps), c.view);
    }
}

TEST(WndPrintLayout, ThePreviewCountsOffsetsFromThePrintableEdge)
{
    // The paper size stays at the setup's default, which the expected rectangles show to be 210 by
    // 297 mm, or 105 by 148.5 units at scale 2.
    ZvPrinterSetup setup;
    setup.marginLeft = 4.0;
    setup.marginBottom = 5.0;
    setup.marginRight = 6.0;
    setup.marginTop = 7.0;
    ZvPrintParams params;
    params.rect = {100, 200, 300, 400};
    params.scale = 2.0;
    params.offsetX = 10.0;
    params.offsetY = 20.0;
    struct Case {
        uint8_t orientation;
        CGeRect paper;
        CGeRect printable;
    };
    // The paper adds the margins to the offsets, the printable area does not. Portrait: paper left
    // 100 - (10 + 4) / 2 = 93 and top 400 + (20 + 7) / 2 = 413.5; printable left 100 - 10 / 2 = 95
    // and width (210 - 4 - 6) / 2 = 100. Landscape takes the top pair across and the left pair up
    // from the bottom edge.
    const Case cases[] = {
        {CAD_PAPER_PORTRAIT, {100 - 7, 400 + 13.5 - 148.5, 100 - 7 + 105, 400 + 13.5},
         {100 - 5, 400 + 10 - 142.5, 100 - 5 + 100, 400 + 10}},
        {CAD_PAPER_LANDSCAPE, {100 - 13.5, 200 - 7, 100 - 13.5 + 148.5, 200 - 7 + 105},
         {100 - 10, 200 - 5, 100 - 10 + 142.5, 200 - 5 + 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.orientation));
        setup.paper.orientation = c.orientation;
        CGeRect paper;
        CGeRect printable;
        wndPreviewPaperRect(params, paper, setup);
        wndPreviewPrintableRect(params, printable, setup);
        wndBlockExpectRect(paper, c.paper);
        wndBlockExpectRect(printable, c.printable);
    }
}

TEST(WndPrintLayout, CopiesOutsideOneToAHundredPrintOnce)
{
    // A count out of range is not held at the nearest limit: 101 gives 1, not 100.
    const std::pair<int32_t, int32_t> cases[] = {{0, 1}, {101, 1}, {-1, 1}, {1, 1}, {3, 3}, {100, 100}};
    for (const auto& [asked, printed] : cases)
        EXPECT_EQ(wndPrintCopies(asked), printed) << asked;
}

TEST(WndPrintLayout, RasterSizesAreComputedWideAndRefusedBeforeTheyWrap)
{
    struct Case {
        const char* name;
        double width;
        double height;
        bool taken;
        int32_t w;
        int32_t h;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // At 24 bits a pixel a row of 1400033 takes 4200099 bytes, padded to 4200100, so 1000 rows
    // come to 4200100000 bytes: past the signed 32-bit range, still below 2^32. A picture of 60000
    // by 60000 would need 10800000000.
    const Case cases[] = {
        {"rounded half up", 9.5, 2.49, true, 10, 2},
        {"below two pixels", 1.49, 100, false, 0, 0},
        {"zero", 0, 100, false, 0, 0},
        {"negative", -100, 100, false, 0, 0},
        {"NaN", std::nan(""), 100, false, 0, 0},
        {"infinite", inf, 100, false, 0, 0},
        {"wider than 32 bits", 5e9, 10, false, 0, 0},
        {"each side fits, the image does not", 60000, 60000, false, 0, 0},
        {"the largest image taken", 1400033, 1000, true, 1400033, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Refused rows expect 0 in both, so a size that is turned down must not leave half a
        // result, even where the other side alone would do.
        int32_t w = 0;
        int32_t h = 0;
        EXPECT_EQ(wndRasterPixels(c.width, c.height, w, h), c.taken);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
}

} // namespace
