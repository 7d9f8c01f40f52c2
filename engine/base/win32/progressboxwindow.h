// The progress box's Win32 window (class "ProgressBox"): a captioned pop-up over its owner that
// paints the box double-buffered and takes a left click in its top-left corner as a cancel.
#pragma once

#include "engine/base/progressbox.h"

#include "engine/base/win32/window_binding.h"

#include <windows.h>

class ProgressBoxWindow final : public ProgressView {
public:
    static constexpr const wchar_t* kClassName = L"ProgressBox";

    explicit ProgressBoxWindow(HINSTANCE newInstance = GetModuleHandleW(nullptr)) : instance(newInstance) {}
    ~ProgressBoxWindow() override;
    ProgressBoxWindow(const ProgressBoxWindow&) = delete;
    ProgressBoxWindow& operator=(const ProgressBoxWindow&) = delete;

    bool Open(ProgressBox& newBox, YqWindowHandle owner, std::u16string_view caption) override;
    bool IsOpen() const override { return window != nullptr; }
    YqWindowHandle Window() const override { return window; }
    void Paint(const ProgressBox& shown) override;
    void Close() override;

    HWND Hwnd() const { return window; }
    // Paints the box into a device context of the window's client size.
    void PaintInto(HDC target) const;

private:
    friend LRESULT CALLBACK yqBoundWindowProc<ProgressBoxWindow>(HWND, UINT, WPARAM, LPARAM);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnPaint();
    LRESULT OnNcHitTest(LPARAM lParam) const;
    LRESULT OnLButtonDown(LPARAM lParam);
    void OnNcDestroy();
    bool RegisterWindowClass() const;
    void DispatchPending();

    HINSTANCE instance;
    HWND window = nullptr;
    ProgressBox* box = nullptr;
};
