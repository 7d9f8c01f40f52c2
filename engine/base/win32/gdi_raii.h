// Owners of GDI objects, device contexts and selections, copying deleted, and the back buffer
// that the engine's small windows paint into before copying to the screen.
#pragma once

#include <windows.h>

#include <utility>

template <class Handle> class GdiObject {
public:
    GdiObject() = default;
    explicit GdiObject(Handle newHandle) : handle(newHandle) {}
    ~GdiObject() { Reset(); }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    GdiObject(GdiObject&& other) noexcept : handle(std::exchange(other.handle, nullptr)) {}
    GdiObject& operator=(GdiObject&& other) noexcept
    {
        if (this != &other) {
            Reset();
            handle = std::exchange(other.handle, nullptr);
        }
        return *this;
    }

    Handle Get() const { return handle; }
    explicit operator bool() const { return handle != nullptr; }
    void Reset()
    {
        if (handle)
            DeleteObject(handle);
        handle = nullptr;
    }

private:
    Handle handle = nullptr;
};

using GdiPen = GdiObject<HPEN>;
using GdiBrush = GdiObject<HBRUSH>;
using GdiFont = GdiObject<HFONT>;
using GdiBitmap = GdiObject<HBITMAP>;

// Selects an object into a device context and puts the previous one back.
class SelectedObject {
public:
    SelectedObject(HDC newDc, HGDIOBJ object) : dc(newDc), previous(object ? SelectObject(newDc, object) : nullptr) {}
    ~SelectedObject()
    {
        if (previous && previous != HGDI_ERROR)
            SelectObject(dc, previous);
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC dc;
    HGDIOBJ previous;
};

// The device context of a window's client area.
class WindowDc {
public:
    explicit WindowDc(HWND newWindow) : window(newWindow), dc(GetDC(newWindow)) {}
    ~WindowDc()
    {
        if (dc)
            ReleaseDC(window, dc);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC Get() const { return dc; }
    explicit operator bool() const { return dc != nullptr; }

private:
    HWND window;
    HDC dc;
};

// BeginPaint and EndPaint of one WM_PAINT.
class PaintDc {
public:
    explicit PaintDc(HWND newWindow) : window(newWindow), dc(BeginPaint(newWindow, &paint)) {}
    ~PaintDc() { EndPaint(window, &paint); }
    PaintDc(const PaintDc&) = delete;
    PaintDc& operator=(const PaintDc&) = delete;
    HDC Get() const { return dc; }
    // The area being repainted.
    const RECT& Area() const { return paint.rcPaint; }

private:
    HWND window;
    PAINTSTRUCT paint{};
    HDC dc;
};

// A device context of the whole display, for measuring text and glyphs without a window.
class DisplayDc {
public:
    DisplayDc() : dc(CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr)) {}
    ~DisplayDc()
    {
        if (dc)
            DeleteDC(dc);
    }
    DisplayDc(const DisplayDc&) = delete;
    DisplayDc& operator=(const DisplayDc&) = delete;
    HDC Get() const { return dc; }

private:
    HDC dc;
};

class MemoryDc {
public:
    explicit MemoryDc(HDC compatible) : dc(CreateCompatibleDC(compatible)) {}
    ~MemoryDc()
    {
        if (dc)
            DeleteDC(dc);
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
    HDC Get() const { return dc; }

private:
    HDC dc;
};

// An off-screen bitmap of width x height compatible with the target; CopyTo puts it at 0,0.
class BackBuffer {
public:
    BackBuffer(HDC target, int newWidth, int newHeight)
        : width(newWidth), height(newHeight), memory(target),
          bitmap(memory.Get() && newWidth > 0 && newHeight > 0 ? CreateCompatibleBitmap(target, newWidth, newHeight)
                                                               : nullptr),
          selected(memory.Get(), bitmap.Get())
    {
    }
    BackBuffer(const BackBuffer&) = delete;
    BackBuffer& operator=(const BackBuffer&) = delete;

    explicit operator bool() const { return memory.Get() && bitmap; }
    HDC Dc() const { return memory.Get(); }
    bool CopyTo(HDC target) const { return BitBlt(target, 0, 0, width, height, memory.Get(), 0, 0, SRCCOPY) != 0; }

private:
    int width;
    int height;
    MemoryDc memory;
    GdiBitmap bitmap;
    SelectedObject selected; // released first, so the bitmap is free to be deleted
};
