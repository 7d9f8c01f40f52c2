// CYqDib on Windows: drawing into a device context, the device-dependent bitmap, stretching and
// the clipboard's global memory block.
#include "engine/base/yqdib.h"

#include "engine/base/win32/gdi_raii.h"
#include "engine/base/win32/yqgdi.h"
#include "engine/base/yqdib_draw.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Header and palette in one block, as the DIB functions take them.
struct DibInfo {
    // The header must stay first with the palette right behind it: the struct's address is passed
    // to GDI as a BITMAPINFO pointer, and GDI looks for the colour table directly after the
    // header.
    BITMAPINFOHEADER header;
    RGBQUAD palette[kDibPaletteMax];
};

// Builds the Windows header field by field and copies the palette, but not the pixels. Callers
// pass the bits separately, so a caller that passes other bits has to adjust the header to match,
// as Draw does.
DibInfo InfoOf(const CYqDib& dib)
{
    DibInfo info{};
    const YqBitmapInfoHeader& h = dib.header;
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = h.biWidth;
    // The sign is kept: a negative height tells GDI that the top row comes first in memory.
    info.header.biHeight = h.biHeight;
    info.header.biPlanes = 1;
    info.header.biBitCount = h.biBitCount;
    info.header.biCompression = BI_RGB;
    info.header.biSizeImage = h.biSizeImage;
    info.header.biXPelsPerMeter = h.biXPelsPerMeter;
    info.header.biYPelsPerMeter = h.biYPelsPerMeter;
    info.header.biClrUsed = h.biClrUsed;
    info.header.biClrImportant = h.biClrImportant;
    // Every entry is filled whatever biClrUsed says, because a count of 0 makes GDI assume the
    // full palette of the bit depth.
    for (size_t i = 0; i < kDibPaletteMax; ++i)
        info.palette[i] = {dib.palette[i].blue, dib.palette[i].green, dib.palette[i].red, 0};
    return info;
}

bool StretchBits(HDC dc, const YqDibDrawPlan& plan, const DibInfo& info, const void* bits, int sourceW, int sourceH)
{
    const int done = StretchDIBits(dc, plan.x, plan.y, plan.width, plan.height, 0, 0, sourceW, sourceH, bits,
                                   reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY);
    // The result is a count of scan lines, with 0 for failure. GDI_ERROR is an unsigned constant,
    // hence the cast before comparing.
    return done != 0 && done != static_cast<int>(GDI_ERROR);
}

// Modes 1 and 2 go through a device-dependent bitmap; false when that way fails.
bool BlendBits(HDC dc, const YqDibDrawPlan& plan, const DibInfo& info, const void* bits, int sourceW, int sourceH,
               uint32_t transparent)
{
    // CBM_INIT makes GDI fill the new bitmap from the bits, converting them to the format of dc.
    GdiBitmap bitmap(CreateDIBitmap(dc, &info.header, CBM_INIT, bits, reinterpret_cast<const BITMAPINFO*>(&info),
                                    DIB_RGB_COLORS));
    MemoryDc memory(dc);
    if (!bitmap || !memory.Get())
        return false;
    // Declared last so that it is destroyed first, while the memory context and the bitmap both
    // still exist.
    const SelectedObject selected(memory.Get(), bitmap.Get());
    if (plan.mode == kDibDrawTransparent)
        return yqTransparentBlt(dc, plan.x, plan.y, plan.width, plan.height, memory.Get(), sourceW, sourceH,
                                transparent) != 0;
    BLENDFUNCTION blend{AC_SRC_OVER, 0, plan.constantAlpha, static_cast<BYTE>(plan.pixelAlpha ? AC_SRC_ALPHA : 0)};
    return yqAlphaBlend(dc, plan.x, plan.y, plan.width, plan.height, memory.Get(), 0, 0, sourceW, sourceH, blend) != 0;
}

} // namespace

// The image held before is dropped ahead of any check, so a null or unlockable block loses it too.
// The block is only locked and unlocked here, never freed; it stays the caller's.
bool CYqDib::LoadFromGlobal(void* global)
{
    Free();
    if (!global)
        return false;
    const HGLOBAL block = static_cast<HGLOBAL>(global);
    const void* bytes = GlobalLock(block);
    if (!bytes)
        return false;
    // GlobalSize may exceed the size asked for at allocation, so the span can end in surplus
    // bytes. The result is held in a local so that the block is unlocked on success and failure
    // alike.
    const bool loaded = LoadFromInfoBlock({static_cast<const uint8_t*>(bytes), GlobalSize(block)});
    GlobalUnlock(block);
    return loaded;
}

// The result is an HBITMAP that the caller owns and must release with DeleteObject; null for an
// empty image or when GDI fails.
void* CYqDib::MakeBitmap(void* dc) const
{
    if (Empty())
        return nullptr;
    const DibInfo info = InfoOf(*this);
    HBITMAP bitmap = CreateDIBitmap(static_cast<HDC>(dc), &info.header, CBM_INIT, pixels.get(),
                                    reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS);
    // GDI only stores this size with the bitmap, for GetBitmapDimensionEx to give back. The height
    // member is used because header.biHeight is negative for a top-down image.
    if (bitmap)
        SetBitmapDimensionEx(bitmap, header.biWidth, static_cast<int>(height), nullptr);
    return bitmap;
}

// Fills the target from its origin. The parameter is called h because height is the image's own
// member.
bool CYqDib::StretchTo(void* dc, int32_t width, int32_t h) const
{
    if (Empty() || width <= 0 || h <= 0)
        return false;
    const DibInfo info = InfoOf(*this);
    // The source part is never larger than the target, so a small image is enlarged while a large
    // one is cropped, not shrunk. A 100 by 50 image drawn to 200 by 30 uses a 100 by 30 part,
    // stretched to double width.
    const int sourceW = std::min<int>(width, header.biWidth);
    const int sourceH = std::min<int>(h, static_cast<int>(height));
    const int done = StretchDIBits(static_cast<HDC>(dc), 0, 0, width, h, 0, 0, sourceW, sourceH, pixels.get(),
                                   reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY);
    return done != 0 && done != static_cast<int>(GDI_ERROR);
}

// yqDibPlanDraw decides the target, the visible part and the mode; the rest carries that out. A
// partly visible image is first copied to a smaller one, so the drawing helpers can always start
// at source 0, 0.
bool CYqDib::Draw(const YqDibPlace& place) const
{
    YqDibDrawPlan plan;
    if (!yqDibPlanDraw(*this, place, plan))
        return false;
    const HDC dc = static_cast<HDC>(place.dc);
    DibInfo info = InfoOf(*this);
    const void* bits = pixels.get();
    // Lives outside the branch because bits may point into it until the last drawing call.
    std::vector<uint8_t> scratch;
    if (!plan.whole) {
        // The visible rows and columns, in the image's own row order.
        const uint32_t partStride = yqDibStride(header.biBitCount, plan.columns);
        scratch.assign(size_t(partStride) * plan.rows, 0);
        // Whole bytes only, so below 8 bits per pixel the first column has to start on a byte
        // boundary: at 1 bit, column 16 is byte 2.
        const size_t offset = size_t(plan.column) * header.biBitCount / 8;
        // Rounded up to take in a partly used last byte: 10 columns of 1 bit need 2 bytes.
        const size_t length = (size_t(plan.columns) * header.biBitCount + 7) / 8;
        for (uint32_t k = 0; k < plan.rows; ++k) {
            // Picture rows count from the top, memory rows as stored. For a bottom-up image of
            // height 100 with row 10 and rows 20, k = 0 takes picture row 29, which is memory row
            // 70, and k = 19 takes row 10, memory row 89.
            const uint32_t pictureRow = TopDown() ? plan.row + k : plan.row + plan.rows - 1 - k;
            const uint32_t memoryRow = TopDown() ? pictureRow : height - 1 - pictureRow;
            std::memcpy(scratch.data() + size_t(k) * partStride, Row(memoryRow) + offset, length);
        }
        // The header now has to describe the copied part, with the same row direction as the
        // image. A size of 0 is allowed for uncompressed bits.
        info.header.biWidth = static_cast<LONG>(plan.columns);
        info.header.biHeight = TopDown() ? -static_cast<LONG>(plan.rows) : static_cast<LONG>(plan.rows);
        info.header.biSizeImage = 0;
        bits = scratch.data();
    }
    const int sourceW = static_cast<int>(plan.columns);
    const int sourceH = static_cast<int>(plan.rows);
    // Shrinking then drops rows and columns instead of merging their colours. The mode stays set
    // on the caller's context.
    SetStretchBltMode(dc, COLORONCOLOR);
    // When blending fails, control falls through to the plain opaque copy, so the image still
    // appears.
    if (plan.mode == kDibDrawTransparent || plan.mode == kDibDrawBlend)
        if (BlendBits(dc, plan, info, bits, sourceW, sourceH, transparentColor))
            return true;
    return StretchBits(dc, plan, info, bits, sourceW, sourceH);
}
