// Test helpers for painting through the GDI canvas: reading pixels of a window's back buffer,
// counting colours in an area, and laying cells of a picture sheet out and saving the sheet as a
// BMP file in the build's picture folder.
#pragma once

#include "engine/base/win32/gdi_raii.h"
#include "engine/base/win32/tests/window_test_support.h"
#include "engine/window/wnd_basewnd.h"
#include "engine/window/wnd_canvas.h"
#include "engine/window/wnd_layout.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

// A pixel of the window's back buffer as the last paint copied it, or 0xFFFFFFFF outside it.
inline YqColour wndTestBackPixel(const CBaseWnd& window, const WndPixel& p)
{
    return wndBitsPixel(window.bitmapInfo, window.bitsCopy, p.x, p.y).value_or(0xFFFFFFFF);
}

// Pixels of that colour in the back buffer's area (right and bottom exclusive).
inline int wndTestBackCount(const CBaseWnd& window, YqColour colour, const WndPixelRect& area)
{
    int n = 0;
    for (int32_t y = area.top; y < area.bottom; ++y)
        for (int32_t x = area.left; x < area.right; ++x)
            n += wndTestBackPixel(window, {x, y}) == colour ? 1 : 0;
    return n;
}

// Whether any pixel within one of p (a rasterised line may round a pixel aside) has the colour.
inline bool wndTestBackNear(const CBaseWnd& window, const WndPixel& p, YqColour colour)
{
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
            if (wndTestBackPixel(window, {p.x + dx, p.y + dy}) == colour)
                return true;
    return false;
}

// The distinct colours of an area of a 32-bit canvas.
inline std::vector<COLORREF> wndTestColours(const TestCanvas& canvas, const WndPixelRect& area)
{
    std::vector<COLORREF> colours;
    for (int32_t y = area.top; y < area.bottom; ++y)
        for (int32_t x = area.left; x < area.right; ++x) {
            const COLORREF c = canvas.At(x, y);
            bool seen = false;
            for (const COLORREF k : colours)
                seen = seen || k == c;
            if (!seen)
                colours.push_back(c);
        }
    return colours;
}

// A picture sheet: a grid of equal cells on a 32-bit canvas, each framed, saved as a BMP file.
class WndTestSheet {
public:
    WndTestSheet(int32_t newColumns, int32_t newRows, int32_t newCell, COLORREF paper)
        : columns(newColumns), rows(newRows), cell(newCell), canvas(newColumns * newCell, newRows * newCell)
    {
        if (!canvas.Ok())
            return;
        const GdiBrush brush(CreateSolidBrush(paper));
        const RECT all{0, 0, Width(), Height()};
        ::FillRect(canvas.Dc(), &all, brush.Get());
    }

    bool Ok() const { return canvas.Ok(); }
    HDC Dc() const { return canvas.Dc(); }
    const TestCanvas& Pixels() const { return canvas; }
    int32_t Width() const { return columns * cell; }
    int32_t Height() const { return rows * cell; }
    // The cell's area inside a margin, counted row by row.
    WndPixelRect Cell(int32_t index, int32_t margin = 4) const
    {
        const int32_t left = index % columns * cell;
        const int32_t top = index / columns * cell;
        return {left + margin, top + margin, left + cell - margin, top + cell - margin};
    }

    // Written bottom-up in 24 bits, as viewers expect.
    bool Save(const std::filesystem::path& file) const
    {
        if (!canvas.Ok())
            return false;
        const int width = Width();
        const int height = Height();
        BITMAPINFOHEADER header{};
        header.biSize = sizeof header;
        header.biWidth = width;
        header.biHeight = height;
        header.biPlanes = 1;
        header.biBitCount = 24;
        const int stride = (width * 3 + 3) / 4 * 4;
        header.biSizeImage = static_cast<DWORD>(stride * height);
        std::vector<uint8_t> bytes(header.biSizeImage, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const COLORREF c = canvas.At(x, y);
                uint8_t* at = &bytes[static_cast<size_t>((height - 1 - y) * stride + x * 3)];
                at[0] = GetBValue(c);
                at[1] = GetGValue(c);
                at[2] = GetRValue(c);
            }
        BITMAPFILEHEADER fileHeader{};
        fileHeader.bfType = 0x4D42;
        fileHeader.bfOffBits = sizeof fileHeader + sizeof header;
        fileHeader.bfSize = fileHeader.bfOffBits + header.biSizeImage;

        std::error_code ignored;
        std::filesystem::create_directories(file.parent_path(), ignored);
        FILE* out = _wfopen(file.wstring().c_str(), L"wb");
        if (!out)
            return false;
        const bool written = fwrite(&fileHeader, sizeof fileHeader, 1, out) == 1 &&
                             fwrite(&header, sizeof header, 1, out) == 1 &&
                             fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
        return fclose(out) == 0 && written;
    }

private:
    int32_t columns;
    int32_t rows;
    int32_t cell;
    TestCanvas canvas;
};
