// A window's picture as a 24-bit BMP file, for the pictures the tests keep of every window.
// Header only: the program's test driver, which links no library of ours, uses it too.
#pragma once

#include "app/shell/win32/ks_win32.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

// A 24-bit bottom-up picture's pixels as a BMP file.
inline bool ksWriteBmp(const BITMAPINFO& bmi, const std::vector<uint8_t>& bits, const std::wstring& file)
{
    BITMAPFILEHEADER header{};
    header.bfType = 0x4D42;
    header.bfOffBits = sizeof header + sizeof bmi.bmiHeader;
    header.bfSize = static_cast<DWORD>(header.bfOffBits + bits.size());
    std::ofstream out(file.c_str(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(reinterpret_cast<const char*>(&bmi.bmiHeader), sizeof bmi.bmiHeader);
    out.write(reinterpret_cast<const char*>(bits.data()), static_cast<std::streamsize>(bits.size()));
    return out.good();
}

// A memory bitmap of the screen's format, selected into its own device context, and the 24-bit
// bottom-up pixels read from it; everything given back when it goes.
struct KsCapture {
    KsCapture(int width, int height) : w(width), h(height)
    {
        bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
        bmi.bmiHeader.biWidth = w;
        bmi.bmiHeader.biHeight = h;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 24;
    }
    ~KsCapture()
    {
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
    }
    KsCapture(const KsCapture&) = delete;
    KsCapture& operator=(const KsCapture&) = delete;

    void Read() { GetDIBits(memory, bitmap, 0, static_cast<UINT>(h), bits.data(), &bmi, DIB_RGB_COLORS); }
    bool Write(const std::wstring& file) const { return ksWriteBmp(bmi, bits, file); }

    const int w;
    const int h;
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    BITMAPINFO bmi{};
    const size_t stride = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
    std::vector<uint8_t> bits = std::vector<uint8_t>(stride * static_cast<size_t>(h));
};

// Through PrintWindow; where that draws one colour only (Wine prints no child controls), the
// window's own surface after a full repaint, children included; last the screen's pixels.
inline bool ksSaveWindowPicture(HWND window, const std::wstring& file)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0)
        return false;
    KsCapture capture(w, h);
    // One colour over every pixel; the padding at the end of each row is no pixel.
    const auto uniform = [&] {
        capture.Read();
        const std::vector<uint8_t>& bits = capture.bits;
        for (size_t row = 0; row < static_cast<size_t>(h); ++row)
            for (size_t i = 0; i < static_cast<size_t>(w) * 3; ++i)
                if (bits[row * capture.stride + i] != bits[i % 3])
                    return false;
        return true;
    };
    bool drawn = PrintWindow(window, capture.memory, 0) && !uniform();
    if (!drawn) {
        RedrawWindow(window, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        const HDC own = GetWindowDC(window);
        drawn = own && BitBlt(capture.memory, 0, 0, w, h, own, 0, 0, SRCCOPY) && !uniform();
        if (own)
            ReleaseDC(window, own);
    }
    if (!drawn) {
        BitBlt(capture.memory, 0, 0, w, h, capture.screen, rect.left, rect.top, SRCCOPY);
        capture.Read();
    }
    return capture.Write(file);
}

// The screen's pixels in that rectangle, with every window that lies over it.
inline bool ksSaveScreenPicture(const RECT& rect, const std::wstring& file)
{
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0)
        return false;
    KsCapture capture(w, h);
    BitBlt(capture.memory, 0, 0, w, h, capture.screen, rect.left, rect.top, SRCCOPY);
    capture.Read();
    return capture.Write(file);
}
