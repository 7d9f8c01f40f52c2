// Printing and rasterising without Windows: no printer, and bitmap sections in memory.
#include "engine/window/wnd_print.h"
#include "engine/window/wnd_raster.h"

namespace {

// What the printer dialog reports when the system has no default printer.
constexpr uint32_t kNoDefaultPrinter = 0x1008;

} // namespace

bool wndPlatformPrintDialog(WndPrintDialogBlock& block)
{
    block.extendedError = kNoDefaultPrinter;
    return false;
}

std::unique_ptr<WndRasterSection> wndPlatformRasterSection(int32_t width, int32_t height, int32_t /*ppmX*/,
                                                           int32_t /*ppmY*/)
{
    return wndMemoryRasterSection(width, height);
}
