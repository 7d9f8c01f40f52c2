// An ECW picture stretched into a device context: a 24-bit bottom-up bitmap drawn with
// StretchDIBits, colour on colour, copied as it is.
#include "engine/annotations/ann_ecw_lib.h"

#include <windows.h>

bool annEcwStretchToDevice(void* deviceContext, const EcwPicture& picture)
{
    if (!deviceContext || picture.srcWidth == 0 || picture.srcHeight == 0 ||
        picture.bits.size() < size_t(picture.lineBytes) * picture.srcHeight)
        return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = LONG(picture.srcWidth);
    info.bmiHeader.biHeight = LONG(picture.srcHeight);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    const HDC dc = static_cast<HDC>(deviceContext);
    const int kept = SetStretchBltMode(dc, COLORONCOLOR);
    const int drawn = StretchDIBits(dc, picture.x, picture.y, picture.width, picture.height, 0, 0,
                                    int(picture.srcWidth), int(picture.srcHeight), picture.bits.data(), &info,
                                    DIB_RGB_COLORS, SRCCOPY);
    if (kept)
        SetStretchBltMode(dc, kept);
    return drawn > 0;
}
