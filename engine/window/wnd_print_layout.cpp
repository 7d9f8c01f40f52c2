// The arithmetic of printing: paper and margins from the device, the printable area of a layout,
// the drawing rectangle a page shows, the raster page's size and the preview's rectangles.
#include "engine/base/yqdib.h"
#include "engine/database/db_page.h"
#include "engine/window/wnd_print.h"
#include "engine/window/wnd_state.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Each axis is checked by itself, with y growing upwards: left 8 and right 3 come out as 3 and 8
// while bottom and top stay as they are. The rectangles built below go through here, so their
// readers can rely on left <= right and bottom <= top.
void PrintSorted(CGeRect& rect)
{
    if (rect.left > rect.right)
        std::swap(rect.left, rect.right);
    if (rect.bottom > rect.top)
        std::swap(rect.bottom, rect.top);
}

// Pixels of the device as millimetres at its resolution.
double PrintMm(int32_t pixels, int32_t perInch)
{
    // The cast comes first so that the division keeps its fraction: 600 pixels at 300 per inch are
    // two inches, 50.8 mm. perInch must not be zero; wndPrinterPaper tests it before calling,
    // wndPrintPageView relies on its caller.
    return static_cast<double>(pixels) / perInch * kPaperMmPerInch;
}

} // namespace

ZvPrinterSetup& wndPrinterSetup()
{
    // The reference is to the one object kept in the window state, so a change made through it is
    // seen by every later caller.
    return wndState().printer;
}

void wndPrintInit()
{
    ZvPrinterSetup& setup = wndPrinterSetup();
    // Assigning a fresh set-up also lets go of any printer the old dialog block held. It has to
    // come before the paper is set, or it would wipe the A4 again.
    setup = ZvPrinterSetup{};
    dbPaperSetByCode(setup.paper, CAD_PAPER_A4);
}

bool wndPrinterPaper(const WndDeviceCaps& caps, ZvPaper& paper, std::array<double, 4>& margins)
{
    // The resolutions are divisors below, and a printable size of zero would leave nothing to
    // place on the page.
    if (caps.logPixelsX <= 0 || caps.logPixelsY <= 0 || caps.horzRes <= 0 || caps.vertRes <= 0)
        return false;
    // A device may report less paper than it can print on. With a physical width of 0 and 2400
    // printable pixels the width is taken as 2400, which keeps the computed margins from going
    // negative by the whole page.
    const int32_t physWidth = std::max(caps.physWidth, caps.horzRes);
    const int32_t physHeight = std::max(caps.physHeight, caps.vertRes);
    const double first = PrintMm(physWidth, caps.logPixelsX);
    const double second = PrintMm(physHeight, caps.logPixelsY);
    // The device's horizontal size goes in first and its vertical size second. On failure the
    // function leaves before margins is written.
    if (!dbPaperSetBySize(paper, first, second))
        return false;
    const double left = PrintMm(caps.physOffsetX, caps.logPixelsX);
    // The far margin is what the printable width and the near margin leave over. With 2550 pixels
    // of paper, 2400 printable and an offset of 50, it is the length of 100 pixels.
    const double right = first - PrintMm(caps.horzRes, caps.logPixelsX) - left;
    const double bottom = PrintMm(caps.physOffsetY, caps.logPixelsY);
    const double top = second - PrintMm(caps.vertRes, caps.logPixelsY) - bottom;
    // The order is left, bottom, right, top, and wndPrinterUpdate reads it by index. Whichever
    // edge they were measured at, 8 on the left and 4 on the right are stored as left 4 and right
    // 8.
    margins = {std::min(left, right), std::min(bottom, top), std::max(left, right), std::max(bottom, top)};
    return true;
}

void wndPrinterUpdate(ZvPrinterSetup& setup)
{
    WndPrinter* printer = setup.dialog.printer.get();
    // With no printer selected only the capabilities are cleared; the paper and margins keep their
    // last values.
    setup.caps = printer ? printer->Caps() : WndDeviceCaps{};
    if (!printer)
        return;
    // wndPrinterPaper raises only its own local copies, so the stored capabilities are raised here
    // as well for those who read them later.
    setup.caps.physWidth = std::max(setup.caps.physWidth, setup.caps.horzRes);
    setup.caps.physHeight = std::max(setup.caps.physHeight, setup.caps.vertRes);
    std::array<double, 4> margins{};
    if (!wndPrinterPaper(setup.caps, setup.paper, margins)) {
        // A device without a resolution or a printable size cannot be printed on.
        setup.dialog.printer.reset();
        // The reset may have destroyed the printer, so the raw pointer must not be used from here
        // on. The margins still hold their earlier values.
        setup.caps = WndDeviceCaps{};
        return;
    }
    setup.marginLeft = margins[0];
    setup.marginBottom = margins[1];
    setup.marginRight = margins[2];
    setup.marginTop = margins[3];
}

void wndLayoutPrintArea(const ZvDbPage& page, CGeRect& out, const ZvPrinterSetup& setup)
{
    const CGeRect paper = page.GetPaperRect();
    // Margins are kept in millimetres. A page in any other unit is taken to be in inches, so a
    // margin of 25.4 becomes 1.0 there.
    const double unit = page.Units() == kPageUnitsMillimetres ? 1.0 : kPaperMmPerInch;
    out = {paper.left + setup.marginLeft / unit, paper.bottom + setup.marginBottom / unit,
           paper.right - setup.marginRight / unit, paper.top - setup.marginTop / unit};
    PrintSorted(out);
}

CGeRect wndPrintPageView(const ZvPrintParams& params, const ZvPrinterSetup& setup, const WndDeviceCaps& caps)
{
    // The scale is printed millimetres per drawing unit, so dividing a paper length by it gives
    // drawing units: 200 mm at scale 2 show 100 units. It must not be zero.
    const double s = params.scale;
    const CGeRect& area = params.rect;
    const double width = PrintMm(caps.horzRes, caps.logPixelsX) / s;
    const double height = PrintMm(caps.vertRes, caps.logPixelsY) / s;
    CGeRect view;
    if (!setup.paper.Landscape()) {
        // The printable area already starts one margin in from the paper's edge, so only the part
        // of the offset beyond the margin moves the drawing. Offset 10, margin 4 and scale 2 put
        // the left edge 3 units before the area; offset 3 gives 0, not a negative shift.
        const double a = std::max(params.offsetX - setup.marginLeft, 0.0);
        const double b = std::max(params.offsetY - setup.marginTop, 0.0);
        view.left = area.left - a / s;
        view.top = area.top + b / s;
        view.right = view.left + width;
        view.bottom = view.top - height;
    } else {
        // On landscape paper the offsets change axes: offsetY shifts across and offsetX shifts
        // upwards. The view hangs on the lower left corner here, so bottom is set before top is
        // derived from it.
        const double a = std::max(params.offsetY - setup.marginLeft, 0.0);
        const double b = std::max(params.offsetX - setup.marginBottom, 0.0);
        view.left = area.left - a / s;
        view.bottom = area.bottom - b / s;
        view.right = view.left + width;
        view.top = view.bottom + height;
    }
    PrintSorted(view);
    return view;
}

int32_t wndPrintCopies(int32_t copies)
{
    // Read as unsigned, a negative count becomes huge and fails the same upper test: -1 turns into
    // 4294967295 and gives one copy, while 100 is still accepted.
    const auto n = static_cast<uint32_t>(copies);
    return n == 0 || n > 100 ? 1 : copies;
}

bool wndPrintRasterSize(const CGeRect& area, double scale, int32_t dpiX, int32_t dpiY, int32_t& width,
                        int32_t& height)
{
    // Drawing units become millimetres, then inches, then pixels, rounded to the nearest: 50.8
    // units at scale 1 and 300 per inch give 600. The value stays a double until the limits have
    // been tested, since a huge area would not fit an int32_t. The tests are written negated so
    // that a NaN fails them too.
    const double w = std::trunc((area.right - area.left) * scale / kPaperMmPerInch * dpiX + 0.5);
    const double h = std::trunc((area.top - area.bottom) * scale / kPaperMmPerInch * dpiY + 0.5);
    // Rows of 24-bit pixels padded to 4 bytes, as the page bitmap keeps them.
    if (!(w >= 2.0) || !(h >= 2.0) || !(w <= kWndPixelLimit) || !(h <= kWndPixelLimit))
        return false;
    // Five pixels take 15 bytes: (15 + 3) / 4 is 4.5, floored to 4, which makes a row of 16.
    const double rowBytes = std::floor((w * 3.0 + 3.0) / 4.0) * 4.0;
    if (rowBytes * h > static_cast<double>(kDibMaxPixelBytes))
        return false;
    // The outputs are written only after every limit has passed, so a false answer leaves them
    // untouched.
    width = static_cast<int32_t>(w);
    height = static_cast<int32_t>(h);
    return true;
}

void wndPreviewPaperRect(const ZvPrintParams& params, CGeRect& out, const ZvPrinterSetup& setup)
{
    const double s = params.scale;
    const CGeRect& area = params.rect;
    const double w = setup.paper.width;
    const double h = setup.paper.height;
    // The offset starts at the printable area, so the paper's own edge lies one margin further
    // out. Offset 6, margin 4 and scale 2 place it 5 units left of the print area.
    if (!setup.paper.Landscape()) {
        out.left = area.left - (params.offsetX + setup.marginLeft) / s;
        out.top = area.top + (params.offsetY + setup.marginTop) / s;
        out.right = out.left + w / s;
        out.bottom = out.top - h / s;
    } else {
        // In landscape the paper's height runs across and its width runs upwards, so the offsets
        // and margins trade axes with them and the lower left corner is the fixed one.
        out.left = area.left - (params.offsetY + setup.marginTop) / s;
        out.bottom = area.bottom - (params.offsetX + setup.marginLeft) / s;
        out.right = out.left + h / s;
        out.top = out.bottom + w / s;
    }
    PrintSorted(out);
}

void wndPreviewPrintableRect(const ZvPrintParams& params, CGeRect& out, const ZvPrinterSetup& setup)
{
    const double s = params.scale;
    const CGeRect& area = params.rect;
    // Both margins of an axis come off the paper size; 210 wide with margins 4 and 6 leaves 200.
    const double across = setup.paper.width - setup.marginLeft - setup.marginRight;
    const double along = setup.paper.height - setup.marginTop - setup.marginBottom;
    if (!setup.paper.Landscape()) {
        // No margin is added, because the offset is counted from this very edge. The rectangle
        // therefore sits one margin inside the one wndPreviewPaperRect gives for the same
        // parameters.
        out.left = area.left - params.offsetX / s;
        out.top = area.top + params.offsetY / s;
        out.right = out.left + across / s;
        out.bottom = out.top - along / s;
    } else {
        // The same exchange of axes as for the paper rectangle, so that the two stay nested in
        // landscape.
        out.left = area.left - params.offsetY / s;
        out.bottom = area.bottom - params.offsetX / s;
        out.right = out.left + along / s;
        out.top = out.bottom + across / s;
    }
    PrintSorted(out);
}
