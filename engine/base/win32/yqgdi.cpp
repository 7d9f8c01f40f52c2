// GDI helpers: the imaging library bound once by full path, bitmaps, marker shapes and frames.
#include "engine/base/win32/yqgdi.h"

#include "engine/base/base_state.h"
#include "engine/base/win32/gdi_raii.h"
#include "engine/base/win32/wide_cast.h"
#include "engine/base/yqdynlib.h"
#include "engine/base/yqmarks.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>

namespace {

using TransparentBltFn = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int, UINT);
using AlphaBlendFn = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);
using GradientFillFn = BOOL(WINAPI*)(HDC, TRIVERTEX*, ULONG, void*, ULONG, ULONG);

// The library of transparent and blended copies from the system folder, or null. A library of the
// same name in the program's or the current folder never stands in for it.
const CYqDynLib* ImagingLibrary()
{
    BaseState& state = baseState();
    // The flag is set before the attempt, so a failed load is remembered and not repeated by later
    // calls.
    if (!state.msimg32Tried) {
        state.msimg32Tried = true;
        const std::u16string path = yqSystemLibraryPath(u"msimg32.dll");
        if (!path.empty())
            state.msimg32.Open(path);
    }
    return state.msimg32.Loaded() ? &state.msimg32 : nullptr;
}

// Finds the colour of the selected pen, trying the plain pen layout first and the extended one
// second; black when neither can be read.
COLORREF PenColor(HDC dc)
{
    LOGPEN pen{};
    const HGDIOBJ current = GetCurrentObject(dc, OBJ_PEN);
    if (current && GetObjectW(current, sizeof pen, &pen) == sizeof pen)
        return pen.lopnColor;
    EXTLOGPEN extended{};
    // The answer only has to reach the style entries at the end of the structure, because the
    // colour lies before them.
    if (current && GetObjectW(current, sizeof extended, &extended) >= static_cast<int>(offsetof(EXTLOGPEN, elpNumEntries)))
        return extended.elpColor;
    return RGB(0, 0, 0);
}

// LineTo leaves out its end point, so stroke.to has to lie one step past the last pixel wanted.
// The context's current position is moved.
void MarkStrokes(HDC dc, const std::array<YqMarkStroke, 2>& strokes)
{
    for (const YqMarkStroke& stroke : strokes) {
        MoveToEx(dc, stroke.from.x, stroke.from.y, nullptr);
        LineTo(dc, stroke.to.x, stroke.to.y);
    }
}

// Keeps the order of the corners, since the outline and Polygon join them one after another.
std::array<POINT, 4> MarkCorners(const std::array<YqPixelPoint, 4>& corners)
{
    return {POINT{corners[0].x, corners[0].y}, POINT{corners[1].x, corners[1].y}, POINT{corners[2].x, corners[2].y},
            POINT{corners[3].x, corners[3].y}};
}

// Polyline neither closes nor fills a shape, so the first corner is repeated as a fifth point to
// draw the last side. The brush plays no part.
void ClosedOutline(HDC dc, const std::array<POINT, 4>& corners)
{
    const std::array<POINT, 5> loop{corners[0], corners[1], corners[2], corners[3], corners[0]};
    Polyline(dc, loop.data(), static_cast<int>(loop.size()));
}

} // namespace

int yqTransparentBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceWidth, int sourceHeight,
                     UINT transparent)
{
    const CYqDynLib* library = ImagingLibrary();
    // The library is kept, but the function is looked up on each call. Nothing checks the address
    // against the alias, so TransparentBltFn has to match the system's signature, calling
    // convention included.
    const auto function = library ? yqDynLibFunction<TransparentBltFn>(*library, "TransparentBlt") : nullptr;
    if (!function)
        return 0;
    return function(dest, x, y, width, height, source, 0, 0, sourceWidth, sourceHeight, transparent);
}

BOOL yqAlphaBlend(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                  int sourceWidth, int sourceHeight, BLENDFUNCTION blend)
{
    const CYqDynLib* library = ImagingLibrary();
    const auto function = library ? yqDynLibFunction<AlphaBlendFn>(*library, "AlphaBlend") : nullptr;
    if (!function)
        return FALSE;
    return function(dest, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, blend);
}

BOOL yqGradientFill(HDC dest, TRIVERTEX* vertices, ULONG vertexCount, void* mesh, ULONG meshCount, ULONG mode)
{
    const CYqDynLib* library = ImagingLibrary();
    const auto function = library ? yqDynLibFunction<GradientFillFn>(*library, "GradientFill") : nullptr;
    if (!function)
        return FALSE;
    return function(dest, vertices, vertexCount, mesh, meshCount, mode);
}

namespace {

// Draws without scaling between equal sizes, and leaves the bitmap with its owner.
bool DrawBitmap(HDC dest, HBITMAP bitmap, int x, int y, int width, int height, int32_t transparent)
{
    MemoryDc memory(dest);
    if (!memory.Get())
        return false;
    // GDI allows a bitmap in only one memory context at a time, so the selection has to end here;
    // the corner bitmap is drawn again from the same handle.
    const SelectedObject selected(memory.Get(), bitmap);
    // A failed transparent copy goes on to the plain one, which shows the transparent colour as it
    // is.
    if (transparent != kNoTransparentColor &&
        yqTransparentBlt(dest, x, y, width, height, memory.Get(), width, height, static_cast<UINT>(transparent)))
        return true;
    return BitBlt(dest, x, y, width, height, memory.Get(), 0, 0, SRCCOPY) != 0;
}

} // namespace

bool yqDrawBitmapRes(HDC dest, HINSTANCE module, int resourceId, int x, int y, int width, int height,
                     int32_t transparent)
{
    // Resource ids have 16 bits. Without this check 65537 would be cut to 1 and name a different
    // bitmap.
    if (resourceId <= 0 || resourceId > std::numeric_limits<WORD>::max())
        return false;
    // Zero width and height keep the resource's own size. The wrapper owns the handle, which is
    // needed only for this drawing.
    const GdiBitmap bitmap(static_cast<HBITMAP>(
        LoadImageW(module, MAKEINTRESOURCEW(resourceId), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR)));
    if (!bitmap)
        return false;
    return DrawBitmap(dest, bitmap.Get(), x, y, width, height, transparent);
}

// Only swaps the handle in the process-wide state and deletes nothing. The caller must keep the
// new bitmap alive while it is set, and decides what becomes of the returned one.
HBITMAP yqSetCornerBitmap(HBITMAP bitmap)
{
    void*& held = baseState().cornerBitmap;
    HBITMAP previous = static_cast<HBITMAP>(held);
    held = bitmap;
    return previous;
}

bool yqDrawCornerBitmap(HDC dest)
{
    const HBITMAP bitmap = static_cast<HBITMAP>(baseState().cornerBitmap);
    if (!bitmap)
        return false;
    // White is 0x00FFFFFF, which stays positive as int32_t and so cannot be mistaken for
    // kNoTransparentColor.
    return DrawBitmap(dest, bitmap, kCornerBitmapAt, kCornerBitmapAt, kCornerBitmapSize, kCornerBitmapSize,
                      static_cast<int32_t>(RGB(255, 255, 255)));
}

void yqDrawCross(int s, HDC dest, int x, int y)
{
    MarkStrokes(dest, yqCrossStrokes(s, x, y));
}

void yqDrawXCross(int s, HDC dest, int x, int y)
{
    MarkStrokes(dest, yqXCrossStrokes(s, x, y));
}

void yqDrawSquare(int s, HDC dest, bool filled, int x, int y)
{
    // A square of half size 0 shrinks to one point, for which a line would draw nothing, so the
    // pixel is set directly in the pen's colour.
    if (s == 0) {
        SetPixel(dest, x, y, PenColor(dest));
        return;
    }
    const std::array<POINT, 4> corners = MarkCorners(yqSquareCorners(s, x, y));
    // Polygon closes the shape itself and fills it with the current brush; the outline uses the
    // pen alone.
    if (filled)
        Polygon(dest, corners.data(), static_cast<int>(corners.size()));
    else
        ClosedOutline(dest, corners);
}

void yqDrawDiamond(int s, HDC dest, bool filled, int x, int y)
{
    const std::array<POINT, 4> corners = MarkCorners(yqDiamondCorners(s, x, y));
    if (filled)
        Polygon(dest, corners.data(), static_cast<int>(corners.size()));
    else
        ClosedOutline(dest, corners);
}

// Ellipse leaves out the right and bottom edges of its box, so yqCircleBox has to allow for that.
void yqDrawCircle(int s, HDC dest, int x, int y, bool filled)
{
    const YqPixelRect box = yqCircleBox(s, x, y);
    if (filled) {
        Ellipse(dest, box.left, box.top, box.right, box.bottom);
        return;
    }
    // Ellipse fills with whatever brush is selected, so an outline needs the null brush. It is a
    // stock object and needs no deleting.
    const SelectedObject hollow(dest, GetStockObject(NULL_BRUSH));
    Ellipse(dest, box.left, box.top, box.right, box.bottom);
}

// Draws on the right and bottom coordinates themselves, unlike GDI's Rectangle, which stops one
// pixel short: a rect from 0 to 10 covers pixels 0 to 10.
void yqDrawRectFrame(const RECT& rect, HDC dest)
{
    ClosedOutline(dest, {POINT{rect.left, rect.top}, POINT{rect.right, rect.top}, POINT{rect.right, rect.bottom},
                         POINT{rect.left, rect.bottom}});
}

// Adds a frame one pixel outside and one inside, which makes a band three pixels thick with a
// one-pixel pen. For 10, 10, 50, 30 the others are 9, 9, 51, 31 and 11, 11, 49, 29.
void yqDrawRectFrame3(const RECT& rect, HDC dest)
{
    yqDrawRectFrame(rect, dest);
    yqDrawRectFrame(RECT{rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1}, dest);
    yqDrawRectFrame(RECT{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1}, dest);
}

bool yqTextOut(std::u16string_view text, HDC dest, int x, int y)
{
    // GDI takes the length as an int, and a larger size would change its value in the cast. Since
    // the length is passed, the text needs no terminator.
    if (text.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        return false;
    return TextOutW(dest, x, y, yqW(text.data()), static_cast<int>(text.size())) != 0;
}

namespace {

// The code point that ends the text: a surrogate pair whole, a lone surrogate as it is.
UINT LastCodePoint(std::u16string_view text)
{
    // The text must not be empty; yqTextInkExtent returns before calling with an empty one.
    const char16_t last = text.back();
    if (last >= 0xDC00 && last <= 0xDFFF && text.size() > 1) {
        const char16_t lead = text[text.size() - 2];
        // Each half of a pair carries 10 bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        if (lead >= 0xD800 && lead <= 0xDBFF)
            return 0x10000u + ((static_cast<UINT>(lead) - 0xD800u) << 10) + (static_cast<UINT>(last) - 0xDC00u);
    }
    return last;
}

} // namespace

bool yqTextInkExtent(HDC dc, std::u16string_view text, SIZE& extent)
{
    if (text.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        return false;
    if (!GetTextExtentPoint32W(dc, yqW(text.data()), static_cast<int>(text.size()), &extent))
        return false;
    // No last glyph to widen for; the measured extent stands.
    if (text.empty())
        return true;
    // A synthesised italic reports its slant as the metric's overhang; a real face's glyph that
    // reaches past its advance has a negative right-side bearing.
    double overhang = 0.0;
    TEXTMETRICW metric{};
    if (GetTextMetricsW(dc, &metric) && metric.tmOverhang > 0)
        overhang = metric.tmOverhang;
    const UINT last = LastCodePoint(text);
    ABCFLOAT abc{};
    // The larger of the two overhangs is used, not their sum: an overhang of 2 and a bearing of
    // -3.4 give 3.4, rounded up to 4 pixels. A query that fails adds nothing.
    if (GetCharABCWidthsFloatW(dc, last, last, &abc) && -abc.abcfC > overhang)
        overhang = -abc.abcfC;
    const double widened = static_cast<double>(extent.cx) + std::ceil(overhang);
    // Compared as double before the cast, because converting a value outside LONG's range is
    // undefined.
    extent.cx = widened < std::numeric_limits<LONG>::max() ? static_cast<LONG>(widened) : std::numeric_limits<LONG>::max();
    return true;
}
