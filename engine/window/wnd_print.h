// Printing a drawing window: the one printer set-up of the process (ZvPrinterSetup), the printer
// behind a small interface (GDI in win32/, a recording one for the portable tests), the printer
// dialog through the answer seam, and the arithmetic of paper, margins, page view and preview.
#pragma once

#include "engine/database/db_paper.h"
#include "engine/database/db_print.h"
#include "engine/geometry/ge_values.h"
#include "engine/window/wnd_platform.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class WndCanvas;
class ZvDbPage;

// What GetDeviceCaps tells of a printer.
struct WndDeviceCaps {
    int32_t technology = 0;
    int32_t horzSize = 0; // millimetres
    int32_t vertSize = 0;
    int32_t horzRes = 0;  // printable pixels
    int32_t vertRes = 0;
    int32_t logPixelsX = 0;
    int32_t logPixelsY = 0;
    int32_t numColours = 0;
    int32_t colourRes = 0;
    int32_t physWidth = 0; // pixels, at least the printable size
    int32_t physHeight = 0;
    int32_t physOffsetX = 0;
    int32_t physOffsetY = 0;
    int32_t rasterCaps = 0;
    int32_t polygonalCaps = 0;
    bool operator==(const WndDeviceCaps&) const = default;
};

// A printer device context: its capabilities, its document calls (answers as GDI gives them: below
// 1 is a failure) and the canvas of the open page.
class WndPrinter {
public:
    virtual ~WndPrinter() = default;
    virtual WndDeviceCaps Caps() const = 0;
    // The document's name, at most kWndPrintDocNameMax characters.
    virtual int32_t StartDoc(std::u16string_view name) = 0;
    virtual int32_t StartPage() = 0;
    virtual int32_t EndPage() = 0;
    virtual int32_t EndDoc() = 0;
    // Drops the open document from the spooler.
    virtual void AbortDoc() = 0;
    // The canvas of the page started; null outside a page.
    virtual WndCanvas* PageCanvas() = 0;
    // The device context, for the bitmaps made compatible with it; null for a recording.
    virtual WndNativeHandle NativeDc() const = 0;
};

// The print dialog block as the printer dialog takes it. The structure sizes are those of this
// platform (64-bit Windows; win32/ checks them against its headers).
inline constexpr uint32_t kWndPrintDlgSize = 120;
inline constexpr uint32_t kWndDocInfoSize = 40;
inline constexpr uint32_t kWndPdReturnDc = 0x100;
inline constexpr uint32_t kWndPdReturnDefault = 0x400;
inline constexpr uint32_t kWndPdPrintSetup = 0x40;
// The answer seam's name of the printer dialog; its record is the WndPrintDialogBlock. An answer
// of 1 accepts (the filler puts a printer in), 0 cancels with the extended error the filler set.
inline constexpr std::u16string_view kWndPrintDialogName = u"PrintDlgW";
struct WndPrintDialogBlock {
    uint32_t structSize = kWndPrintDlgSize;
    YqWindowHandle owner = nullptr;
    uint32_t flags = 0;
    uint16_t fromPage = 0;
    uint16_t toPage = 0;
    uint16_t minPage = 0;
    uint16_t maxPage = 0;
    uint16_t copies = 0;
    // The selected printer's device context, device mode and device names.
    std::shared_ptr<WndPrinter> printer;
    std::vector<uint8_t> devMode;
    std::vector<uint8_t> devNames;
    // CommDlgExtendedError after a dialog that did not accept; 0 for a plain cancel.
    uint32_t extendedError = 0;
};

inline constexpr size_t kWndPrintFileMax = 259;
inline constexpr size_t kWndPrintDocNameMax = 95;

// The process-wide printer set-up.
struct ZvPrinterSetup {
    WndPrintDialogBlock dialog;
    WndDeviceCaps caps;
    ZvPaper paper;
    double marginLeft = 0.0; // millimetres; left and bottom the smaller of their axis
    double marginBottom = 0.0;
    double marginRight = 0.0;
    double marginTop = 0.0;
    bool rasterPrint = true;
    bool saveRasterFile = false;
    std::u16string rasterFile; // at most kWndPrintFileMax characters
    bool showRasterButton = true;
    bool noPrinter = false;
    // The document name the caller of a print fills (kWndPrintDocNameMax characters are used).
    std::u16string docName;
};

ZvPrinterSetup& wndPrinterSetup();

// Process start: A4 portrait, no margins, the dialog block empty, the raster options at their
// starting values.
void wndPrintInit();
// Engine initialisation: takes the default printer; false (and no printer from then on) when
// there is none.
bool wndPrintDefault();
// The printer set-up dialog over the owner; true when accepted or plainly cancelled.
bool wndPrintSetup(YqWindowHandle owner, ZvPrinterSetup& setup);
// Re-reads capabilities, paper and margins from the selected printer (none zeroes the
// capabilities). A printer with no pixels per inch or no printable size counts as none.
void wndPrinterUpdate(ZvPrinterSetup& setup);
// The paper and margins that capabilities give; false when they cannot be printed on.
bool wndPrinterPaper(const WndDeviceCaps& caps, ZvPaper& paper, std::array<double, 4>& margins);
// The printable rectangle of a paper layout page in the page's units.
void wndLayoutPrintArea(const ZvDbPage& page, CGeRect& out, const ZvPrinterSetup& setup);

// The drawing rectangle the printable area of a page shows (offsets counted from the paper's edge,
// held at the margins).
CGeRect wndPrintPageView(const ZvPrintParams& params, const ZvPrinterSetup& setup, const WndDeviceCaps& caps);
// Copies a print makes: 0 and above 100 (unsigned) are one.
int32_t wndPrintCopies(int32_t copies);
// The pixel size of a raster page of the area: false when either side is below 2 pixels or the
// 24-bit image would be too large; every value is computed wide.
bool wndPrintRasterSize(const CGeRect& area, double scale, int32_t dpiX, int32_t dpiY, int32_t& width,
                        int32_t& height);
// The preview's paper and printable area in drawing units (offsets counted from the printable
// area's edge).
void wndPreviewPaperRect(const ZvPrintParams& params, CGeRect& out, const ZvPrinterSetup& setup = wndPrinterSetup());
void wndPreviewPrintableRect(const ZvPrintParams& params, CGeRect& out,
                             const ZvPrinterSetup& setup = wndPrinterSetup());

// The printer dialog: the answer seam first, else the platform's dialog (none natively: no
// default printer). True when accepted.
bool wndRunPrintDialog(WndPrintDialogBlock& block);
// The platform's own printer dialog.
bool wndPlatformPrintDialog(WndPrintDialogBlock& block);
