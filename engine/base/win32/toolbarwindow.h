// The toolbar (container class "CYqCtrlToolbar" around a "ToolbarWindow32" control): buttons chosen
// by command id from a button set with 16 x 16 bitmaps of the module's resources; a pressed button
// reaches the command target as WM_USER + 2.
#pragma once

#include "engine/base/toolbar.h"

#include "engine/base/win32/window_binding.h"

#include <windows.h>

inline constexpr UINT kToolbarCommandMessage = WM_USER + 2;

class CYqCtrlToolbar : public CYqToolbarButtons {
public:
    static constexpr const wchar_t* kClassName = L"CYqCtrlToolbar";

    explicit CYqCtrlToolbar(HINSTANCE newInstance = GetModuleHandleW(nullptr)) : instance(newInstance) {}
    ~CYqCtrlToolbar();
    CYqCtrlToolbar(const CYqCtrlToolbar&) = delete;
    CYqCtrlToolbar& operator=(const CYqCtrlToolbar&) = delete;

    // Makes the container and the control with the buttons added so far; null when a window
    // cannot be made.
    HWND Create(HWND parent);
    void Resize(int32_t width, int32_t height);
    // Puts a button of the set on the toolbar, with the engine-wide label option.
    bool AddButton(int32_t commandId);
    void PressButton(int32_t commandId, bool pressed);

    void SetCommandTarget(HWND target) { commandTarget = target; }
    HWND Window() const { return window; }
    HWND Toolbar() const { return toolbar; }
    int32_t LayoutHeight() const { return layoutHeight; }

    // Builds the set's image list from the bitmap resources of the module: greys become the button
    // face; false when a bitmap cannot be loaded or added.
    static bool MakeImageLists(HINSTANCE instance, YqToolButtonSet& set);

private:
    friend LRESULT CALLBACK yqBoundWindowProc<CYqCtrlToolbar>(HWND, UINT, WPARAM, LPARAM);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnNotify(LPARAM lParam);

    HINSTANCE instance;
    HWND window = nullptr;
    HWND toolbar = nullptr;
    HWND commandTarget = nullptr;
    int32_t layoutHeight = 0;
};
