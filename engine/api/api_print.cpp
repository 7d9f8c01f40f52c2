// The printing and rasterising exports: the printer set-up, a layout or a rectangle of a block
// printed, and a rectangle of a block rendered into an image file or a bitmap-file image.
#include "engine/api/api_block.h"
#include "engine/api/api_drawing.h"
#include "engine/api/api_engine.h"
#include "engine/api/api_frame.h"
#include "engine/api/api_guard.h"
#include "engine/api/api_text.h"
#include "engine/base/yqkeep.h"
#include "engine/base/yqpath.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_event.h"
#include "engine/database/db_page.h"
#include "engine/runtime/api_state.h"
#include "engine/window/wnd_print.h"
#include "engine/window/wnd_window.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

namespace {

// A window of its own for one block, off every screen: the block's stored view, the events
// switch and the window go back as they were.
class ApiBlockWindow {
public:
    // The initialiser list copies the stored view and the switch before the body attaches the
    // window, so the destructor has the old values to put back. With quiet false the events switch
    // stays as it was found.
    ApiBlockWindow(ZvDbBlock& shown, int32_t width, int32_t height, bool quiet)
        : block(shown), storedView(shown.view), events(dbEventState().enabled)
    {
        // The switch belongs to the engine and not to this block, so events stay off everywhere
        // until the destructor runs.
        if (quiet)
            dbEventState().enabled = false;
        window = std::make_unique<ZvWindow>(nullptr, apiEngine().module, 0, 0, width, height, 0);
        window->SetWindowRect(0, 0, width, height, true);
        window->SetBlock(&shown, false);
    }
    ~ApiBlockWindow()
    {
        // The order matters: the window lets go of the block and is destroyed first, so nothing it
        // does on the way out can overwrite the view restored below. The events switch comes back
        // last, which keeps a quiet render quiet through the teardown as well.
        window->SetBlock(nullptr, false);
        window.reset();
        block.view = storedView;
        dbEventState().enabled = events;
    }
    // The destructor puts state back exactly once per window, so the object must not be copied.
    ApiBlockWindow(const ApiBlockWindow&) = delete;
    ApiBlockWindow& operator=(const ApiBlockWindow&) = delete;
    ZvWindow& Window() { return *window; }

private:
    // Held by reference: the block must outlive this object, whose destructor still writes its
    // view.
    ZvDbBlock& block;
    CGeRect storedView;
    bool events;
    std::unique_ptr<ZvWindow> window;
};

// Shared by both printing exports, which differ only in what area writes into the parameters. The
// result is 0 without a printer, a page or a usable device size, otherwise 1 or 0 after the
// outcome of PrintPage.
int32_t PrintWithPage(ZvDbBlock& block, const std::function<void(ZvPrintParams&, const ZvDbPage&)>& area)
{
    ZvPrinterSetup& setup = wndPrinterSetup();
    // A shared pointer of its own keeps the printer alive until the page is done, even if the
    // set-up is given another one meanwhile.
    const std::shared_ptr<WndPrinter> printer = setup.dialog.printer;
    const ZvDbPage* page = block.Page();
    if (!printer || !page)
        return 0;
    const WndDeviceCaps caps = printer->Caps();
    // The device's pixel counts become the size of the temporary window, so a device that reports
    // none is refused before the window is made.
    if (caps.horzRes <= 0 || caps.vertRes <= 0)
        return 0;
    ApiBlockWindow temporary(block, caps.horzRes, caps.vertRes, false);
    ZvPrintParams params;
    dbPrintParamsInit(params);
    params = page->PrintParams();
    // Must follow the copy of the page's parameters, which would otherwise overwrite what area
    // sets.
    area(params, *page);
    const std::u16string& file = block.Drawing().FileName();
    // The name goes into the shared printer set-up, not into params, so it stays there after the
    // call. A drawing without a file name prints under the page caption alone.
    setup.docName = file.empty() ? page->Caption() : yqFileName(file, true) + u" - " + page->Caption();
    if (setup.docName.size() > kWndPrintDocNameMax)
        setup.docName.resize(kWndPrintDocNameMax);
    return temporary.Window().PrintPage(*printer, params) ? 1 : 0;
}

// The rectangle and image size of a rasterising export; false when nothing can be rendered.
bool RasterFrame(const ZvDbBlock& block, CGeRect& rect, int32_t& width, int32_t& height)
{
    // One positive side is enough, since the other is worked out below from the shape of the
    // rectangle.
    if (width <= 0 && height <= 0)
        return false;
    // Corners may come in any order; from here on right is not below left and top is not below
    // bottom.
    if (rect.left > rect.right)
        std::swap(rect.left, rect.right);
    if (rect.bottom > rect.top)
        std::swap(rect.bottom, rect.top);
    // Four zeros ask for the whole block, with a margin of one per cent. Extents of 0 to 200 by 0
    // to 100 have the centre 100, 50 and half sizes 101 and 50.5, which gives -1 to 201 by -0.5 to
    // 100.5.
    if (rect.left == 0.0 && rect.bottom == 0.0 && rect.right == 0.0 && rect.top == 0.0) {
        CGeRect ext = block.GetExtents();
        // Inverted extents hold no area, so a square of 100 by 100 units stands in for them.
        if (ext.right < ext.left || ext.top < ext.bottom)
            ext = {0, 0, 100, 100};
        const double cx = (ext.left + ext.right) / 2.0;
        const double cy = (ext.bottom + ext.top) / 2.0;
        const double hw = (ext.right - ext.left) / 2.0 * 1.01;
        const double hh = (ext.top - ext.bottom) / 2.0 * 1.01;
        rect = {cx - hw, cy - hh, cx + hw, cy + hh};
    }
    const double w = rect.right - rect.left;
    const double h = rect.top - rect.bottom;
    // Comparisons with NaN are false, so NaN corners pass the swaps above and are stopped here, as
    // are infinite ones.
    if (!std::isfinite(w) || !std::isfinite(h) || (w == 0.0 && h == 0.0))
        return false;
    // A flat rectangle would divide by zero, so it gets a huge aspect instead. With only a width
    // of 800 given, 800 / 1e9 + 0.5 truncates to 0 and the frame is refused; with both sizes given
    // the aspect is not used.
    const double aspect = h > 0.0 ? w / h : 1e9;
    // Sizes that follow from the other side are held to what a bitmap can be.
    const auto held = [](double v) {
        // The range is tested before the cast, because converting a double that does not fit the
        // integer type is undefined. A 0 makes the final test below fail.
        return v >= 1.0 && v <= kWndPixelLimit ? static_cast<int32_t>(v) : 0;
    };
    // For a rectangle of 200 by 100 and a width of 800, the aspect is 2 and the height becomes
    // trunc(400.5) = 400. When both sides are given they are kept, even if their proportions
    // differ from the rectangle's.
    if (width < 1)
        width = held(std::trunc(height * aspect + 0.5));
    else if (height < 1)
        height = held(std::trunc(width / aspect + 0.5));
    // A rectangle without width is refused even when both image sizes are given, as its units per
    // pixel would be 0.
    return width > 0 && height > 0 && w > 0.0;
}

// Renders the rectangle of the block; the file form saves it, the memory form keeps the image.
template <class Render> int32_t RasterBlock(ZVHANDLE hBlock, double xMin, double yMin, double xMax, double yMax,
                                            int32_t imgW, int32_t imgH, Render&& render)
{
    ZvDbBlock* block = apiCheckBlock(hBlock);
    if (!block)
        return 0;
    CGeRect rect{xMin, yMin, xMax, yMax};
    if (!RasterFrame(*block, rect, imgW, imgH))
        return 0;
    // Events are off while rendering, unlike in printing. The window lives until render has
    // returned, so render must keep no reference to it.
    ApiBlockWindow temporary(*block, imgW, imgH, true);
    ZvWindow& window = temporary.Window();
    window.ZoomRect(rect, true);
    // The last argument is the drawing units per pixel, taken from the width: 200 units over 800
    // pixels give 0.25.
    return render(window, rect, (rect.right - rect.left) / imgW);
}

} // namespace

extern "C" ZVAPI int32_t ZVCALL zvPrintSetup(uintptr_t hWnd)
{
    return apiGuard(0, [&] {
        YqWindowHandle owner = nullptr;
        // The range is tested before narrowing; otherwise a wide system handle could lose its
        // upper bits and match an engine window by chance.
        const ZvWindow* window =
            hWnd <= std::numeric_limits<ZVHANDLE>::max() ? apiFindWindow(static_cast<ApiHandle>(hWnd)) : nullptr;
        if (window) {
            apiState().errorCode = 0;
            owner = window->view;
        } else {
            // The code is stored before the system-window test, so a host that passes a plain
            // system window gets the dialog and also this error code.
            apiState().errorCode = CAD_ERR_OBJTYPE;
            if (apiIsSystemWindow(hWnd))
                owner = reinterpret_cast<YqWindowHandle>(hWnd);
        }
        if (!owner)
            return 0;
        return wndPrintSetup(owner, wndPrinterSetup()) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPrintLayout(ZVHANDLE hBlock)
{
    return apiGuard(0, [&] {
        ZvDbBlock* block = apiCheckBlock(hBlock);
        if (!block || !block->IsPaperLayout())
            return 0;
        // Only the rectangle is set here; scale and offsets remain those of the page.
        return PrintWithPage(*block, [](ZvPrintParams& params, const ZvDbPage& page) {
            wndLayoutPrintArea(page, params.rect, wndPrinterSetup());
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPrintBlock(ZVHANDLE hBlock, double X, double Y, double W, double H, double Scale,
                                             double PapLef, double PapTop)
{
    return apiGuard(0, [&] {
        ZvDbBlock* block = apiCheckBlock(hBlock);
        // Written as a negated comparison so that a NaN scale is refused along with zero and
        // negative ones; the second test refuses infinity.
        if (!block || !(Scale > 0.0) || !std::isfinite(Scale))
            return 0;
        return PrintWithPage(*block, [&](ZvPrintParams& params, const ZvDbPage&) {
            // W and H may be negative: X = 10 with W = -4 gives left 6 and right 10.
            params.rect = {std::min(X, X + W), std::min(Y, Y + H), std::max(X, X + W), std::max(Y, Y + H)};
            params.scale = Scale;
            params.offsetX = PapLef;
            params.offsetY = PapTop;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvBlockRasterize(ZVHANDLE hBlock, const ZVCHAR* szFileName, double Xmin, double Ymin,
                                                 double Xmax, double Ymax, int32_t ImgW, int32_t ImgH)
{
    return apiGuard(0, [&] {
        // The name gets its own string first, so it does not depend on the host's pointer or on
        // engine buffers during the render.
        const std::u16string fileName(apiText(szFileName));
        return RasterBlock(hBlock, Xmin, Ymin, Xmax, Ymax, ImgW, ImgH,
                           [&](ZvWindow& window, const CGeRect& rect, double size) {
                               return fileName.empty() || !window.RasterizeToFile(rect, fileName, false, false, size)
                                          ? 0
                                          : 1;
                           });
    });
}

// Meant to be called twice: with a null pMem it returns the size in bytes, then with a buffer it
// fills it. No buffer size is passed, so pMem must have room for the size returned for the same
// arguments. Each call renders the image again.
extern "C" ZVAPI int32_t ZVCALL zvBlockRasterizeMem(ZVHANDLE hBlock, void* pMem, double Xmin, double Ymin,
                                                    double Xmax, double Ymax, int32_t ImgW, int32_t ImgH)
{
    return apiGuard(0, [&] {
        return RasterBlock(hBlock, Xmin, Ymin, Xmax, Ymax, ImgW, ImgH,
                           [&](ZvWindow& window, const CGeRect& rect, double size) -> int32_t {
                               CYqDib image;
                               if (!window.RasterizeRect(rect, image, false, size))
                                   return 0;
                               // An empty span makes this a measuring pass; the same image is then
                               // written below into a span of exactly that size.
                               const uint32_t bytes = image.SaveToMemory({}, false);
                               // A size above the int32_t range could not be returned as a
                               // positive number, so it counts as a failure.
                               if (bytes == 0 || bytes > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
                                   return 0;
                               if (pMem)
                                   image.SaveToMemory({static_cast<uint8_t*>(pMem), bytes}, false);
                               return static_cast<int32_t>(bytes);
                           });
    });
}
