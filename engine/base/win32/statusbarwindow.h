// The status bar's Win32 child window (class "YQStatusBar"), painted double-buffered from the
// bar's cells, colours and font.
#pragma once

#include "engine/base/statusbar.h"

#include "engine/base/win32/window_binding.h"

#include <windows.h>

class StatusBarWindow final : public StatusBarView {
public:
    static constexpr const wchar_t* kClassName = L"YQStatusBar";

    explicit StatusBarWindow(HINSTANCE newInstance = GetModuleHandleW(nullptr)) : instance(newInstance) {}
    ~StatusBarWindow() override;
    StatusBarWindow(const StatusBarWindow&) = delete;
    StatusBarWindow& operator=(const StatusBarWindow&) = delete;

    YqColour ButtonFaceColour() const override { return GetSysColor(COLOR_BTNFACE); }
    YqWindowHandle Create(CYqStatusBar& newBar, YqWindowHandle parent) override;
    YqWindowHandle Window() const override { return window; }
    void Move(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void Invalidate() override;

    HWND Hwnd() const { return window; }
    // Paints the bar into a device context of at least the bar's size.
    void PaintInto(HDC target) const;

private:
    friend LRESULT CALLBACK yqBoundWindowProc<StatusBarWindow>(HWND, UINT, WPARAM, LPARAM);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnPaint();
    void OnNcDestroy();
    bool RegisterWindowClass() const;

    HINSTANCE instance;
    HWND window = nullptr;
    CYqStatusBar* bar = nullptr;
};
