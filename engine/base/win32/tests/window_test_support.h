// Test helpers for the engine's small windows: a plain top-level owner window, a 32-bit canvas
// to paint into and read back, and message pumping with a bound.
#pragma once

#include <windows.h>
// The window property calls are not used by the tests; their macro would rename the property
// operations of the entities and records in every header a batched test file includes after
// this one.
#undef GetProp

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <system_error>
#include <vector>

// A visible top-level window with the default window procedure; destroyed with the object.
class TestOwnerWindow {
public:
    TestOwnerWindow(int x, int y, int width, int height)
    {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
        wc.lpszClassName = L"ZvTestOwner";
        RegisterClassExW(&wc);
        window = CreateWindowExW(0, L"ZvTestOwner", L"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, width, height,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~TestOwnerWindow()
    {
        if (window && IsWindow(window))
            DestroyWindow(window);
    }
    TestOwnerWindow(const TestOwnerWindow&) = delete;
    TestOwnerWindow& operator=(const TestOwnerWindow&) = delete;

    HWND Get() const { return window; }
    void Destroy()
    {
        DestroyWindow(window);
        window = nullptr;
    }

private:
    HWND window = nullptr;
};

// The dialog box (class "#32770") among this thread's own windows holding a control of that id
// (any dialog box when the id is 0), or null. Another process holding activation does not matter.
inline HWND testThreadDialog(int controlId)
{
    struct Search {
        int controlId;
        HWND found;
    } search{controlId, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM param) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(param);
            wchar_t className[16] = {};
            GetClassNameW(window, className, 16);
            if (lstrcmpW(className, L"#32770") != 0 || (s.controlId && !GetDlgItem(window, s.controlId)))
                return TRUE;
            s.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A key pressed in a view, by one posted message. A real key press reaches only the window holding
// the keyboard focus, and windows refuse keys without it; with other programs' windows on the same
// display the focus may move away at any moment, also between two posted messages (the loop takes
// the display's focus change between them). So the key travels as one message to a message-only
// window of the thread, which hands the view the focus notice and the key at once when the loop
// takes it; nothing can come between them.
inline constexpr UINT kTestKeyCourierMessage = WM_APP + 0x3A0;

inline LRESULT CALLBACK testKeyCourierProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != kTestKeyCourierMessage)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    const auto view = reinterpret_cast<HWND>(lParam);
    if (IsWindow(view)) {
        SendMessageW(view, WM_SETFOCUS, 0, 0);
        SendMessageW(view, WM_KEYDOWN, wParam, 0);
        if (IsWindow(view))
            SendMessageW(view, WM_KEYUP, wParam, 0);
    }
    return 0;
}

// The thread's courier window, made when first needed.
inline HWND testKeyCourier()
{
    thread_local HWND courier = nullptr;
    if (courier && IsWindow(courier))
        return courier;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = testKeyCourierProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ZvTestKeyCourier";
    RegisterClassExW(&wc);
    courier = CreateWindowExW(0, L"ZvTestKeyCourier", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    return courier;
}

inline void testPostKey(HWND view, WPARAM key)
{
    PostMessageW(testKeyCourier(), kTestKeyCourierMessage, key, reinterpret_cast<LPARAM>(view));
}

// A picture of that size as a 24-bit BMP file, bottom-up as viewers expect, each pixel asked of
// at (a colour reference); its folder is made when missing.
inline bool testSaveBmp(const std::filesystem::path& file, int width, int height,
                        const std::function<COLORREF(int x, int y)>& at)
{
    if (width <= 0 || height <= 0)
        return false;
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
            const COLORREF c = at(x, y);
            uint8_t* pixel = &bytes[static_cast<size_t>((height - 1 - y) * stride + x * 3)];
            pixel[0] = GetBValue(c);
            pixel[1] = GetGValue(c);
            pixel[2] = GetRValue(c);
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

// A top-down 32-bit DIB selected into a memory DC.
class TestCanvas {
public:
    TestCanvas(int newWidth, int newHeight) : width(newWidth), height(newHeight)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc = CreateCompatibleDC(nullptr);
        void* raw = nullptr;
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &raw, nullptr, 0);
        bits = static_cast<uint32_t*>(raw);
        previous = SelectObject(dc, bitmap);
        for (int i = 0; i < width * height; ++i)
            bits[i] = 0x00123456;
    }
    ~TestCanvas()
    {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    TestCanvas(const TestCanvas&) = delete;
    TestCanvas& operator=(const TestCanvas&) = delete;

    HDC Dc() const { return dc; }
    bool Ok() const { return dc && bits; }
    // The pixel as a colour reference (red in the low byte).
    COLORREF At(int x, int y) const
    {
        GdiFlush();
        const uint32_t v = bits[y * width + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    int Count(COLORREF colour, int left, int top, int right, int bottom) const
    {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += At(x, y) == colour ? 1 : 0;
        return n;
    }
    // Written as a 24-bit BMP file (testSaveBmp).
    bool SaveBmp(const std::filesystem::path& file) const;
    // Pixels of any other colour, such as smoothed text on that background.
    int CountOther(COLORREF colour, int left, int top, int right, int bottom) const
    {
        return (right - left) * (bottom - top) - Count(colour, left, top, right, bottom);
    }

private:
    int width;
    int height;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    uint32_t* bits = nullptr;
};

// Dispatches every waiting message of the thread, a bounded number of times.
inline void PumpMessages()
{
    MSG msg;
    for (int n = 0; n < 1000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++n) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Gives a window the keyboard focus and answers whether it holds it. Test programs beside this one
// share the display and may hold the foreground: its top-level window is brought to the front, a
// few times if another program takes it back at once.
inline bool testTakeFocus(HWND window)
{
    for (int tries = 0; tries < 50 && GetFocus() != window; ++tries) {
        SetForegroundWindow(GetAncestor(window, GA_ROOT));
        SetFocus(window);
        PumpMessages();
        if (GetFocus() != window)
            Sleep(20);
    }
    return GetFocus() == window;
}

inline bool TestCanvas::SaveBmp(const std::filesystem::path& file) const
{
    return Ok() && testSaveBmp(file, width, height, [this](int x, int y) { return At(x, y); });
}
