// Printing and rasterising on Windows: the printer dialog, a printer device context behind the
// printer interface, and 24-bit DIB sections on memory device contexts.
#include "engine/base/win32/yqowner_win32.h"
#include "engine/window/win32/wnd_canvas_gdi.h"
#include "engine/window/wnd_print.h"
#include "engine/window/wnd_raster.h"

#include <windows.h>
#include <commdlg.h>

#include <cstring>
#include <optional>

// Runs the Windows print dialog, wraps the chosen printer's device context as a WndPrinter, and
// makes 24-bit bitmaps in memory that can be drawn on and copied out. wndPlatformPrintDialog
// converts the engine's block to PRINTDLGW and back, moving the printer settings between byte
// vectors and global memory, and leaves a GdiPrinter in the block. A print job then runs StartDoc,
// StartPage, drawing on PageCanvas, EndPage and EndDoc. Both GdiPrinter and DibSection own their
// context and drop their canvas before giving it up.
static_assert(sizeof(PRINTDLGW) == kWndPrintDlgSize, "the print dialog block of this platform");
static_assert(sizeof(DOCINFOW) == kWndDocInfoSize, "the document record of this platform");
static_assert(kWndPdReturnDc == PD_RETURNDC && kWndPdReturnDefault == PD_RETURNDEFAULT &&
              kWndPdPrintSetup == PD_PRINTSETUP);

namespace {

// Takes over the device context and deletes it at the end. The page canvas exists only between a
// successful StartPage and the next EndPage or AbortDoc; outside that span PageCanvas returns
// null.
class GdiPrinter final : public WndPrinter {
public:
    explicit GdiPrinter(HDC device) : dc(device) {}
    ~GdiPrinter() override
    {
        // Members are destroyed after this body has run, so without the reset the canvas would
        // outlive the context it draws on.
        canvas.reset();
        DeleteDC(dc);
    }
    GdiPrinter(const GdiPrinter&) = delete;
    GdiPrinter& operator=(const GdiPrinter&) = delete;

    WndDeviceCaps Caps() const override
    {
        WndDeviceCaps caps;
        caps.technology = GetDeviceCaps(dc, TECHNOLOGY);
        caps.horzSize = GetDeviceCaps(dc, HORZSIZE);
        caps.vertSize = GetDeviceCaps(dc, VERTSIZE);
        caps.horzRes = GetDeviceCaps(dc, HORZRES);
        caps.vertRes = GetDeviceCaps(dc, VERTRES);
        caps.logPixelsX = GetDeviceCaps(dc, LOGPIXELSX);
        caps.logPixelsY = GetDeviceCaps(dc, LOGPIXELSY);
        caps.numColours = GetDeviceCaps(dc, NUMCOLORS);
        caps.colourRes = GetDeviceCaps(dc, COLORRES);
        caps.physWidth = GetDeviceCaps(dc, PHYSICALWIDTH);
        caps.physHeight = GetDeviceCaps(dc, PHYSICALHEIGHT);
        caps.physOffsetX = GetDeviceCaps(dc, PHYSICALOFFSETX);
        caps.physOffsetY = GetDeviceCaps(dc, PHYSICALOFFSETY);
        caps.rasterCaps = GetDeviceCaps(dc, RASTERCAPS);
        caps.polygonalCaps = GetDeviceCaps(dc, POLYGONALCAPS);
        return caps;
    }
    int32_t StartDoc(std::u16string_view name) override
    {
        // The view need not end in a zero, so the name is copied into a string that does. That
        // string has to live until StartDocW returns.
        std::wstring text(name.begin(), name.end());
        DOCINFOW info{};
        info.cbSize = sizeof(info);
        info.lpszDocName = text.c_str();
        return ::StartDocW(dc, &info);
    }
    int32_t StartPage() override
    {
        const int32_t result = ::StartPage(dc);
        // StartPage reports failure with zero or less, and then no canvas is made. The canvas
        // covers the printable area in device pixels.
        if (result > 0)
            canvas = std::make_unique<WndGdiCanvas>(dc, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES));
        return result;
    }
    int32_t EndPage() override
    {
        canvas.reset();
        return ::EndPage(dc);
    }
    int32_t EndDoc() override { return ::EndDoc(dc); }
    void AbortDoc() override
    {
        canvas.reset();
        ::AbortDoc(dc);
    }
    WndCanvas* PageCanvas() override { return canvas.get(); }
    WndNativeHandle NativeDc() const override { return dc; }

private:
    HDC dc;
    std::unique_ptr<WndGdiCanvas> canvas;
};

HGLOBAL GlobalFromBytes(const std::vector<uint8_t>& bytes)
{
    // An empty vector becomes a null handle, which tells PrintDlgW that no settings are supplied;
    // PD_RETURNDEFAULT requires both handles to be null.
    if (bytes.empty())
        return nullptr;
    HGLOBAL global = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!global)
        return nullptr;
    if (void* p = GlobalLock(global)) {
        std::memcpy(p, bytes.data(), bytes.size());
        GlobalUnlock(global);
        return global;
    }
    GlobalFree(global);
    return nullptr;
}

// The block's bytes, then the block freed.
std::vector<uint8_t> BytesFromGlobal(HGLOBAL global)
{
    std::vector<uint8_t> bytes;
    if (!global)
        return bytes;
    // GlobalSize may report more than was asked for at allocation, so the vector can come back
    // slightly longer than the one that was sent in.
    const SIZE_T size = GlobalSize(global);
    if (const void* p = GlobalLock(global)) {
        const auto* first = static_cast<const uint8_t*>(p);
        bytes.assign(first, first + size);
        GlobalUnlock(global);
    }
    GlobalFree(global);
    return bytes;
}

class DibSection final : public WndRasterSection {
public:
    DibSection(HDC memory, HBITMAP section, HGDIOBJ previous, const void* pixels, int32_t w, int32_t h)
        : dc(memory), bitmap(section), kept(previous), bits(pixels), width(w), height(h),
          canvas(std::make_unique<WndGdiCanvas>(memory, w, h))
    {
    }
    ~DibSection() override
    {
        // The order is fixed: the canvas releases the context, the earlier bitmap goes back in,
        // and only then can the section be deleted, as GDI refuses to delete a selected bitmap.
        // The pixels behind bits vanish with it.
        canvas.reset();
        SelectObject(dc, kept);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    DibSection(const DibSection&) = delete;
    DibSection& operator=(const DibSection&) = delete;

    WndCanvas& Canvas() override { return *canvas; }
    bool CopyTo(CYqDib& out) override
    {
        // Drawing may still be queued in GDI, and the pixels are read directly from memory below,
        // so the queue has to be emptied first.
        GdiFlush();
        // Each row is padded to a multiple of 4 bytes: a width of 5 takes 15 bytes, and (15 + 3)
        // with the low two bits cleared gives 16.
        const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
        const auto* first = static_cast<const uint8_t*>(bits);
        return out.Create(static_cast<uint32_t>(height), static_cast<uint32_t>(width), 24,
                          std::span<const uint8_t>(first, stride * static_cast<size_t>(height)), false);
    }

private:
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ kept;
    const void* bits;
    int32_t width;
    int32_t height;
    std::unique_ptr<WndGdiCanvas> canvas;
};

} // namespace

bool wndPlatformPrintDialog(WndPrintDialogBlock& block)
{
    PRINTDLGW pd{};
    pd.lStructSize = block.structSize;
    pd.hwndOwner = yqDialogOwner(static_cast<HWND>(block.owner));
    pd.Flags = block.flags;
    pd.nFromPage = block.fromPage;
    pd.nToPage = block.toPage;
    pd.nMinPage = block.minPage;
    pd.nMaxPage = block.maxPage;
    pd.nCopies = block.copies;
    pd.hDevMode = GlobalFromBytes(block.devMode);
    pd.hDevNames = GlobalFromBytes(block.devNames);
    const BOOL accepted = PrintDlgW(&pd);
    // A cancelled dialog also gives 0 here, so false with an extendedError of 0 is no sign of a
    // fault in the dialog.
    block.extendedError = accepted ? 0 : CommDlgExtendedError();
    // The dialog may replace or allocate either handle, so both are read from pd after the call.
    // They are freed on this path whether or not the user accepted.
    std::vector<uint8_t> mode = BytesFromGlobal(pd.hDevMode);
    std::vector<uint8_t> names = BytesFromGlobal(pd.hDevNames);
    // Without a device context there is nothing to print on, so even an accepted dialog then
    // counts as failed. The block keeps its previous settings and printer.
    if (!accepted || !pd.hDC) {
        if (pd.hDC)
            DeleteDC(pd.hDC);
        return false;
    }
    // The default printer starts the set-up dialog on a portrait page.
    if ((block.flags & PD_RETURNDEFAULT) != 0 && mode.size() >= offsetof(DEVMODEW, dmOrientation) + sizeof(short))
        reinterpret_cast<DEVMODEW*>(mode.data())->dmOrientation = DMORIENT_PORTRAIT;
    block.devMode = std::move(mode);
    block.devNames = std::move(names);
    block.copies = pd.nCopies;
    block.printer = std::make_shared<GdiPrinter>(pd.hDC);
    return true;
}

std::unique_ptr<WndRasterSection> wndPlatformRasterSection(int32_t width, int32_t height, int32_t ppmX, int32_t ppmY)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A positive height makes GDI store the rows from the bottom up, which is the order that
    // CopyTo hands on.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biXPelsPerMeter = ppmX;
    info.bmiHeader.biYPelsPerMeter = ppmY;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // The screen context serves only as the model for the memory context and can be released at
    // once, before the check, so that no path leaks it.
    ReleaseDC(nullptr, screen);
    if (!memory)
        return nullptr;
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!section || !bits) {
        if (section)
            DeleteObject(section);
        DeleteDC(memory);
        return nullptr;
    }
    // The bitmap that came with the context is remembered because DibSection has to select it
    // again before deleting the section. From here on DibSection owns the context and the section.
    HGDIOBJ previous = SelectObject(memory, section);
    return std::make_unique<DibSection>(memory, section, previous, bits, width, height);
}
