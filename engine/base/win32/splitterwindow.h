// The splitter bar (class "CYqCtrlDivClass"): a 3-pixel child window that the user drags to change
// a pane size of its parent, showing an inverted checkerboard on the screen while dragging.
#pragma once

#include "engine/base/splitterbar.h"

#include "engine/base/win32/gdi_raii.h"
#include "engine/base/win32/window_binding.h"

#include <windows.h>

#include <optional>

class CYqCtrlDiv {
public:
    static constexpr const wchar_t* kClassName = L"CYqCtrlDivClass";

    CYqCtrlDiv() = default;
    ~CYqCtrlDiv();
    CYqCtrlDiv(const CYqCtrlDiv&) = delete;
    CYqCtrlDiv& operator=(const CYqCtrlDiv&) = delete;

    // Returns the existing window, else makes the bar at 0,0 sized 100 x 100; the target is the
    // pane size a drag changes (not owned, may be null). Null when the window cannot be made.
    HWND Create(HINSTANCE instance, bool newVertical, HWND parent, int32_t* newTarget);
    // Vertical: 3 wide and length high; otherwise length wide and 3 high.
    void Resize(int32_t length, int32_t x, int32_t y);

    HWND Window() const { return window; }
    bool Vertical() const { return vertical; }
    bool Dragging() const { return dragging; }
    bool HoldsScreenDc() const { return screenDc.has_value(); }
    const YqPixelRect& Place() const { return place; }
    void SetEnabled(bool value) { enabled = value; }
    void SetGrow(bool value) { grow = value; }
    void SetEdgeLine(bool value) { edgeLine = value; }

    // Paints the bar into a device context of at least its size.
    void PaintInto(HDC target) const;

private:
    friend LRESULT CALLBACK yqBoundWindowProc<CYqCtrlDiv>(HWND, UINT, WPARAM, LPARAM);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnPaint();
    void OnLButtonDown(LPARAM lParam);
    void OnMouseMove(LPARAM lParam);
    void OnLButtonUp(LPARAM lParam);
    int32_t DistanceTo(LPARAM lParam) const;
    void InvertFeedback(int32_t left, int32_t top) const;
    // Erases the feedback, releases the screen and the capture; the target is not changed.
    void EndDrag();

    bool enabled = false;
    bool vertical = false;
    bool dragging = false;
    HWND parent = nullptr;
    HWND window = nullptr;
    YqPixelRect place{};
    HCURSOR cursor = nullptr;
    std::optional<WindowDc> screenDc;
    GdiBrush pattern;
    int32_t pressX = 0;
    int32_t pressY = 0;
    int32_t lastX = kSplitterNoFeedback;
    int32_t lastY = kSplitterNoFeedback;
    int32_t* target = nullptr;
    bool grow = true;
    bool edgeLine = false;
};
