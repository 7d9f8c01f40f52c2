// The tab bar's Win32 child window (class "CYqTabsClass") with its tooltip: painted double-buffered,
// buttons redrawn in place, scroll timers, the mouse held from a press to its release.
#pragma once

#include "engine/base/tabbar.h"

#include "engine/base/win32/window_binding.h"

#include <windows.h>

class TabBarWindow final : public TabBarView {
public:
    static constexpr const wchar_t* kClassName = L"CYqTabsClass";

    explicit TabBarWindow(HINSTANCE newInstance = GetModuleHandleW(nullptr)) : instance(newInstance) {}
    ~TabBarWindow() override;
    TabBarWindow(const TabBarWindow&) = delete;
    TabBarWindow& operator=(const TabBarWindow&) = delete;

    int32_t TextWidth(std::u16string_view text, std::u16string_view face, int32_t height, bool bold) const override;
    YqWindowHandle Create(CYqCtrlTabs& newBar, YqWindowHandle parent, int32_t x, int32_t y, int32_t width,
                          int32_t height) override;
    YqWindowHandle Window() const override { return window; }
    void Move(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void Invalidate() override;
    void RedrawButtons(bool pressed) override;
    void StartTimer(uint32_t id, uint32_t milliseconds) override;
    void StopTimer(uint32_t id) override;
    void CaptureMouse() override;
    void ReleaseMouse() override;
    void UpdateTooltip() override;
    void TrackMouseLeave() override;

    HWND Hwnd() const { return window; }
    HWND Tooltip() const { return tooltip; }
    // Paints the whole bar into a device context of at least the bar's size.
    void PaintInto(HDC target) const;
    // Draws the buttons straight into a device context.
    void DrawButtons(HDC dc, bool pressed) const;

private:
    friend LRESULT CALLBACK yqBoundWindowProc<TabBarWindow>(HWND, UINT, WPARAM, LPARAM);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnNotify(LPARAM lParam);
    void DrawTabs(HDC dc) const;
    void DrawGlyph(HDC dc, int32_t button, bool canAct, int32_t x, int32_t y) const;
    void OnNcDestroy();

    HINSTANCE instance;
    HWND window = nullptr;
    HWND tooltip = nullptr;
    CYqCtrlTabs* bar = nullptr;
};
