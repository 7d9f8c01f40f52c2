// Printing: the default printer and the set-up dialog, the page print with its copies, and the
// raster page.
#include "engine/base/yqanswer.h"
#include "engine/base/yqlang.h"
#include "engine/window/wnd_print.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <algorithm>
#include <optional>

// Both printer queries below go through here. An answer from yqDialogAnswer takes the place of the
// platform's dialog, and a nonzero one counts only if the block also holds a printer. The error is
// cleared first, so that one left from an earlier run cannot make a cancelled dialog look like a
// failed one.
bool wndRunPrintDialog(WndPrintDialogBlock& block)
{
    block.extendedError = 0;
    const std::optional<intptr_t> answer = yqDialogAnswer(kWndPrintDialogName, &block, 0);
    if (answer)
        return *answer != 0 && block.printer != nullptr;
    return wndPlatformPrintDialog(block);
}

// Fills the shared set-up's block afresh and asks for the default printer. Any failure sets
// noPrinter, after which wndPrintSetup refuses that set-up.
bool wndPrintDefault()
{
    ZvPrinterSetup& setup = wndPrinterSetup();
    WndPrintDialogBlock& block = setup.dialog;
    block.structSize = kWndPrintDlgSize;
    block.fromPage = 1;
    block.toPage = 1;
    block.minPage = 0;
    block.maxPage = 0;
    block.copies = 1;
    block.flags = kWndPdReturnDefault | kWndPdReturnDc;
    block.owner = nullptr;
    if (!wndRunPrintDialog(block)) {
        block.printer.reset();
        setup.noPrinter = true;
        return false;
    }
    wndPrinterUpdate(setup);
    if (!block.printer) {
        setup.noPrinter = true;
        return false;
    }
    return true;
}

bool wndPrintSetup(YqWindowHandle owner, ZvPrinterSetup& setup)
{
    if (setup.noPrinter || !owner)
        return false;
    WndPrintDialogBlock& block = setup.dialog;
    block.structSize = kWndPrintDlgSize;
    block.flags = kWndPdReturnDc | kWndPdPrintSetup;
    block.owner = owner;
    // Taken after the flags and owner are set, so a dialog that does not succeed can be undone as
    // a whole.
    const WndPrintDialogBlock kept = block;
    bool result = wndRunPrintDialog(block);
    if (!result) {
        // The error must be read before the block is restored, which overwrites it. No error means
        // the user cancelled: the old settings stay and the call still succeeds. Any other value
        // makes it fail.
        const uint32_t error = block.extendedError;
        block = kept;
        result = error == 0;
    }
    block.owner = nullptr;
    if (result)
        wndPrinterUpdate(setup);
    return result;
}

bool ZvWindow::RenderPrintRaster(const CGeRect& area, double scale, int32_t dpiX, int32_t dpiY, CYqDib& out)
{
    int32_t width = 0;
    int32_t height = 0;
    // Written as a negated comparison so that a NaN scale is refused too. Drawing units times
    // scale give millimetres on paper: 254 units at scale 1 are 10 inches, about 3000 pixels at
    // 300 dpi. Height is top less bottom, as drawing coordinates grow upwards.
    if (!(scale > 0.0) || dpiX <= 0 || dpiY <= 0 ||
        !wndRasterPixels((area.right - area.left) * scale / kPaperMmPerInch * dpiX,
                         (area.top - area.bottom) * scale / kPaperMmPerInch * dpiY, width, height))
        return false;
    return RenderSection(area, width, height, wndPixelsPerMetre(dpiX / kPaperMmPerInch),
                         wndPixelsPerMetre(dpiY / kPaperMmPerInch), 0xFFFFFF, true, out);
}

namespace {

// What a print leaves behind however it ends: preview mode over, the picture redrawn, the focus.
void PrintFinish(ZvWindow& window)
{
    if (window.PrintPreview())
        window.EndPrintPreview();
    window.Redraw();
    window.Focus();
}

bool PrintableDevice(const WndDeviceCaps& caps)
{
    return caps.logPixelsX > 0 && caps.logPixelsY > 0 && caps.horzRes > 0 && caps.vertRes > 0;
}

} // namespace

bool ZvWindow::PrintPage(WndPrinter& printer, const ZvPrintParams& params)
{
    const ZvPrinterSetup& setup = wndPrinterSetup();
    const int32_t copies = wndPrintCopies(params.copies);
    bool raster = setup.rasterPrint;
    // Without a positive scale no document is started, but the clean-up at the end still runs.
    bool result = params.scale > 0.0;
    bool fileFailed = false;
    const std::u16string name = setup.docName.substr(0, std::min(setup.docName.size(), kWndPrintDocNameMax));
    {
        // The block ends the offscreen view before PrintFinish redraws the window.
        WndOffscreenScope scope(*this);
        // Each copy is a document of its own, from StartDoc to EndDoc. A failure stops the loop,
        // but copies already ended are not taken back.
        for (int32_t copy = 0; result && copy < copies; ++copy) {
            if (printer.StartDoc(name) < 1) {
                result = false;
                break;
            }
            const WndDeviceCaps caps = printer.Caps();
            // A failed page, or a device that cannot say its size, leaves nothing in the spooler.
            if (printer.StartPage() < 1 || !PrintableDevice(caps) || !printer.PageCanvas()) {
                printer.AbortDoc();
                result = false;
                break;
            }
            WndCanvas& canvas = *printer.PageCanvas();
            CYqDib page;
            // If the raster cannot be made, this copy and the later ones are painted as drawing
            // operations instead.
            if (raster && !RenderPrintRaster(params.rect, params.scale, caps.logPixelsX, caps.logPixelsY, page))
                raster = false;
            // The page view must be in place before the corners are converted, so that DrwToPixel
            // answers in printer pixels.
            scope.Show(wndPrintPageView(params, setup, caps), caps.horzRes, caps.vertRes);
            const WndPixel topLeft = DrwToPixel(params.rect.left, params.rect.top);
            const WndPixel bottomRight = DrwToPixel(params.rect.right, params.rect.bottom);
            if (raster) {
                // The file is written for the first copy only. A failed save does not stop the
                // printing; it is reported after the last copy.
                if (copy == 0 && setup.saveRasterFile && !setup.rasterFile.empty() && !page.Save(setup.rasterFile))
                    fileFailed = true;
                YqDibPlace place;
                place.dc = canvas.NativeDc();
                place.x = topLeft.x;
                place.y = bottomRight.y;
                place.corner = 1;
                place.clip = 1;
                place.clipLeft = originX;
                place.clipTop = originY;
                place.clipRight = originX + static_cast<int32_t>(viewWidth);
                place.clipBottom = originY + static_cast<int32_t>(viewHeight);
                canvas.DrawDib(page, place);
            } else {
                // The clip reaches one pixel past the area but not past the device: a right edge
                // at 4999 gives 5000, or 4960 on a page 4960 pixels wide.
                const int32_t right = std::min(bottomRight.x + 1, caps.horzRes);
                const int32_t bottom = std::min(bottomRight.y + 1, caps.vertRes);
                const WndPixel corners[] = {
                    {topLeft.x - 1, topLeft.y - 1}, {right, topLeft.y - 1}, {right, bottom}, {topLeft.x - 1, bottom}};
                const std::unique_ptr<WndRegion> clip = canvas.MakePolygonRegion(corners);
                canvas.SelectClip(clip.get());
                {
                    WndPaintModeScope printed(*this);
                    printed.SetPrinting(true);
                    if (alphaBlend)
                        CreateBlendSurface(canvas);
                    PaintDrawing(canvas, kWndPaintModeWindow);
                    FreeBlendSurface();
                }
                // The clip is lifted while the region still exists, since the canvas was given
                // only a plain pointer to it.
                canvas.SelectClip(nullptr);
            }
            printer.EndPage();
            printer.EndDoc();
        }
    }
    // Runs after success and failure alike, and before the message, so the window is already
    // restored when that appears.
    PrintFinish(*this);
    if (fileFailed) {
        ShowMessage(kMbIconError, yqLangText(u"CANT_PRINT_DIB"));
        return false;
    }
    return result;
}
