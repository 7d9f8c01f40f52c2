// Small GDI drawing helpers of the engine's windows: transparent copies through the system's
// imaging library, bitmap resources, the corner bitmap, marker shapes, frames and text. Shapes use
// the device context's current pen and brush; s is a half size in pixels.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>

// The corner bitmap's size and where it goes.
inline constexpr int kCornerBitmapSize = 18;
inline constexpr int kCornerBitmapAt = 1;
// yqDrawBitmapRes without a transparent colour.
inline constexpr int32_t kNoTransparentColor = -1;

// The system's transparent bit-block transfer from the source's origin; its library is loaded
// once, by its full path in the system folder. 0 when the library or the function is missing,
// otherwise the transfer's result.
int yqTransparentBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceWidth, int sourceHeight,
                     UINT transparent);
// The system's blended transfer through the same library; FALSE when it is missing.
BOOL yqAlphaBlend(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                  int sourceWidth, int sourceHeight, BLENDFUNCTION blend);
// The system's shaded fill of triangles through the same library; FALSE when it is missing.
BOOL yqGradientFill(HDC dest, TRIVERTEX* vertices, ULONG vertexCount, void* mesh, ULONG meshCount, ULONG mode);

// Loads the bitmap resource and draws it at x, y in the given size: transparent when the colour is
// not kNoTransparentColor, otherwise (or when that fails) by a plain copy. False when the bitmap
// cannot be loaded or drawn.
bool yqDrawBitmapRes(HDC dest, HINSTANCE module, int resourceId, int x, int y, int width, int height,
                     int32_t transparent);
// The process's corner bitmap (see yqSetCornerBitmap), 18 by 18 at (1, 1), white transparent;
// nothing when none is set.
bool yqDrawCornerBitmap(HDC dest);
// Sets the corner bitmap (not owned; null clears it) and returns the previous one.
HBITMAP yqSetCornerBitmap(HBITMAP bitmap);

void yqDrawCross(int s, HDC dest, int x, int y);
void yqDrawXCross(int s, HDC dest, int x, int y);
void yqDrawSquare(int s, HDC dest, bool filled, int x, int y);
void yqDrawDiamond(int s, HDC dest, bool filled, int x, int y);
void yqDrawCircle(int s, HDC dest, int x, int y, bool filled);
void yqDrawRectFrame(const RECT& rect, HDC dest);
void yqDrawRectFrame3(const RECT& rect, HDC dest);
bool yqTextOut(std::u16string_view text, HDC dest, int x, int y);
// The extent of the text in the context's font, widened by the ink its last glyph lays past its
// advance (the overhang of italics and of glyphs that lean out), so a box of this size from the
// text's start holds all its ink. False when the text is too long or the context cannot measure.
bool yqTextInkExtent(HDC dc, std::u16string_view text, SIZE& extent);
