// The image record exports: loading a record's picture from its file (or one the open dialog
// asks for), replacing its pixels by a bitmap the engine holds, copying a quadrilateral of another
// record, and pixel and palette access. A handle that is no image record gives 0 and leaves the
// error code.
#include "engine/api/api_drawing.h"
#include "engine/api/api_frame.h"
#include "engine/api/api_guard.h"
#include "engine/api/api_text.h"
#include "engine/window/wnd_window.h"
#include "engine/base/yqdialogs.h"
#include "engine/base/yqimagelib.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_kinds.h"
#include "engine/geometry/ge_dibquad.h"

#include <array>
#include <string>

namespace {

ZvDbImage* ImageOfHandle(ZVHANDLE hImage)
{
    return static_cast<ZvDbImage*>(apiFindRecord(hImage, kDbKindImage));
}

// The owner of the open dialog: a window of the system, an engine window's view, else the active
// window.
YqWindowRef ImageDialogOwner(uintptr_t hWnd)
{
    if (apiIsSystemWindow(hWnd))
        return hWnd;
    if (hWnd <= UINT32_MAX)
        if (const ZvWindow* window = apiFindWindow(static_cast<ApiHandle>(hWnd)); window && window->view)
            return reinterpret_cast<YqWindowRef>(window->view);
    return apiActiveWindow();
}

// The bitmap of an image record of the drawing at that address; a host's address is never
// followed otherwise.
const CYqDib* ImageHeldDib(ZvDbDrawing& drawing, uintptr_t address)
{
    for (ZvDbTableRecord* r = drawing.Images().FirstRecord(); r; r = r->NextRecord()) {
        const CYqDib* dib = static_cast<ZvDbImage*>(r)->Dib();
        if (dib && reinterpret_cast<uintptr_t>(dib) == address)
            return dib;
    }
    return nullptr;
}

template <class T> void ImageOut(T* out, T value)
{
    if (out)
        *out = value;
}

} // namespace

extern "C" ZVAPI int32_t ZVCALL zvImageLoad(ZVHANDLE hImage, const ZVCHAR* szFilename, uintptr_t hWnd)
{
    return apiGuard(0, [&] {
        ZvDbImage* image = ImageOfHandle(hImage);
        if (!image)
            return 0;
        std::u16string name(apiText(szFilename));
        if (name.empty()) {
            std::u16string folder;
            int32_t index = 1;
            if (!yqOpenFileDialog(folder, ImageDialogOwner(hWnd), yqImageOpenFilter(), u"", name, index) || name.empty())
                return 0;
        }
        image->SetFileName(name);
        return image->Load() ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvImageLoadDIB(ZVHANDLE hImage, uintptr_t hDib2)
{
    return apiGuard(0, [&] {
        ZvDbImage* image = ImageOfHandle(hImage);
        const CYqDib* dib = image ? ImageHeldDib(image->Drawing(), hDib2) : nullptr;
        return dib && image->LoadDib(*dib) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvImageCopyQuad(ZVHANDLE hImage, ZVHANDLE hImageSrc, int32_t W, int32_t H, double x0,
                                               double y0, double x1, double y1, double x2, double y2, double x3,
                                               double y3)
{
    return apiGuard(0, [&] {
        ZvDbImage* image = ImageOfHandle(hImage);
        const ZvDbImage* source = ImageOfHandle(hImageSrc);
        const CYqDib* from = source ? source->Dib() : nullptr;
        if (!image || !from || from->Empty() || W <= 0 || H <= 0 ||
            uint64_t{yqDibStride(24, static_cast<uint64_t>(W))} * static_cast<uint64_t>(H) > kImagePictureBytesMax)
            return 0;
        CYqDib made;
        if (!geDibCopyQuad(made, {{{x0, y0}, {x1, y1}, {x2, y2}, {x3, y3}}}, *from, static_cast<uint32_t>(W),
                           static_cast<uint32_t>(H)))
            return 0;
        return image->LoadDib(made) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvImageSetPixelRGB(ZVHANDLE hImage, int32_t X, int32_t Y, int32_t Red, int32_t Green,
                                                  int32_t Blue)
{
    return apiGuard(0, [&] {
        ZvDbImage* image = ImageOfHandle(hImage);
        return image && image->SetPixelRGB(X, Y, Red, Green, Blue) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvImageSetPixelI(ZVHANDLE hImage, int32_t X, int32_t Y, int32_t iColor)
{
    return apiGuard(0, [&] {
        ZvDbImage* image = ImageOfHandle(hImage);
        return image && iColor >= 0 && iColor <= 255 && image->SetPixelIndex(X, Y, static_cast<uint8_t>(iColor)) ? 1
                                                                                                             : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvImageGetPixelRGB(ZVHANDLE hImage, int32_t X, int32_t Y, int32_t* pRed,
                                                  int32_t* pGreen, int32_t* pBlue)
{
    return apiGuard(0, [&] {
        const ZvDbImage* image = ImageOfHandle(hImage);
        int32_t r = 0, g = 0, b = 0;
        if (!image || !image->GetPixelRGB(X, Y, r, g, b))
            return 0;
        ImageOut(pRed, r);
        ImageOut(pGreen, g);
        ImageOut(pBlue, b);
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvImageGetPixelI(ZVHANDLE hImage, int32_t X, int32_t Y, int32_t* piColor)
{
    return apiGuard(0, [&] {
        const ZvDbImage* image = ImageOfHandle(hImage);
        uint8_t index = 0;
        if (!image || !image->GetPixelIndex(X, Y, index))
            return 0;
        ImageOut(piColor, int32_t{index});
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvImageSetPalColor(ZVHANDLE hImage, int32_t iColor, int32_t Red, int32_t Green,
                                                  int32_t Blue)
{
    return apiGuard(0, [&] {
        ZvDbImage* image = ImageOfHandle(hImage);
        return image && image->SetPalColor(iColor, Red, Green, Blue) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvImageGetPalColor(ZVHANDLE hImage, int32_t iColor, int32_t* pRed, int32_t* pGreen,
                                                  int32_t* pBlue)
{
    return apiGuard(0, [&] {
        const ZvDbImage* image = ImageOfHandle(hImage);
        int32_t r = 0, g = 0, b = 0;
        if (!image || !image->GetPalColor(iColor, r, g, b))
            return 0;
        ImageOut(pRed, r);
        ImageOut(pGreen, g);
        ImageOut(pBlue, b);
        return 1;
    });
}
