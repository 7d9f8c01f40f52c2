// CCadFrame: the ready-made frame window (class "ClassCADFrame") with its toolbar, drawing window
// and drawing, property pane and splitter, and status bar; its commands and its export walk.
#pragma once

#include "engine/api/api_cadframe.h"
#include "engine/base/win32/splitterwindow.h"
#include "engine/base/win32/toolbarwindow.h"
#include "engine/base/win32/window_binding.h"
#include "engine/runtime/api_handles.h"
#include "include/zorvik.h"

#include <windows.h>
// The window property calls are not used here; their macro would rename the property operations
// of the entities and records in every header included after this one.
#undef GetProp

#include <memory>
#include <string_view>

class CCadFrame {
public:
    static constexpr ApiHandleKind kHandleKind = ApiHandleKind::FrameWindow;
    using HandleClass = CCadFrame;
    static constexpr const wchar_t* kClassName = L"ClassCADFrame";

    explicit CCadFrame(int32_t creationFlags) : flags(creationFlags) {}
    // Frees every part that is left (drawing window, drawing, property window, status bar) and
    // the frame window when it still exists.
    ~CCadFrame();
    CCadFrame(const CCadFrame&) = delete;
    CCadFrame& operator=(const CCadFrame&) = delete;

    // The frame window and its parts in the parent; false, with whatever was made freed again,
    // when the frame window or its drawing window or drawing cannot be made.
    bool Create(HWND parent);
    // Lays the parts out in the frame window's client area.
    void Layout();
    // Runs a frame command: false when the frame does not handle it.
    bool RunCommand(int32_t command);
    // The save-changes question before the current drawing is given up: true when it may go.
    bool SaveChangesAllows();
    // A message box of the frame with the language text of the key; the focus goes back to the
    // drawing window.
    void ShowMessage(std::u16string_view key);

    bool IsValid() const { return validity == kCadFrameValidity; }
    ApiHandle Handle() const { return handleReg.Acquire(this); }
    void ReleaseHandle() { handleReg.Release(); }

    HWND Window() const { return window; }
    ZVHANDLE DrawingWindow() const { return drawingWindow; }
    ZVHANDLE Drawing() const { return drawing; }
    ZVHANDLE StatusBar() const { return statusBar; }
    ZVHANDLE PropWindow() const { return propWindow; }
    const CYqCtrlToolbar* Toolbar() const { return toolbar.get(); }
    const CYqCtrlDiv* Splitter() const { return splitter.get(); }
    int32_t PaneWidth() const { return paneWidth; }
    CadFrameExport& Export() { return exportWalk; }

private:
    friend LRESULT CALLBACK yqBoundWindowProc<CCadFrame>(HWND, UINT, WPARAM, LPARAM);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void MakeStatusBar();
    void MakePropWindow();
    void MakeToolbar();
    // The parts the frame window's destruction leaves behind.
    void FreeParts();

    uint32_t validity = kCadFrameValidity;
    int32_t flags;
    HWND window = nullptr;
    ZVHANDLE drawingWindow = 0;
    ZVHANDLE drawing = 0;
    ZVHANDLE propWindow = 0;
    ZVHANDLE statusBar = 0;
    int32_t paneWidth = kCadFramePaneWidth;
    std::unique_ptr<CYqCtrlDiv> splitter;
    YqToolButtonSet buttons;
    std::unique_ptr<CYqCtrlToolbar> toolbar;
    CadFrameExport exportWalk;
    mutable ApiHandleReg handleReg;
};

// The frame of a handle: null for 0, another kind or a frame no longer valid.
CCadFrame* apiFindFrame(ZVHANDLE hFrame);
// The frame's event procedure (status bar and help).
void ZVCALL apiFrameEventProc(ZVHANDLE hEvent);
