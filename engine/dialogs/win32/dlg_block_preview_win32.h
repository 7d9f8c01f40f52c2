// The block preview of the block dialogs: a drawing window of its own inside an owner-drawn
// frame, frozen so that it only paints, showing one block zoomed to its extents with a margin.
#pragma once

#include "engine/window/wnd_window.h"

#include <windows.h>

#include <memory>

class DlgBlockPreview {
public:
    // Made inside the frame control of the dialog; the base-point mark and show-all switches as
    // given.
    void Create(HWND dialog, int frameId, bool baseMark, bool showAll);
    // Shows the block (none: an empty preview) and has the frame drawn again.
    void Show(ZvDbBlock* block);
    // The frame's WM_DRAWITEM: the window placed over the frame and zoomed; false for another item.
    bool Draw(const DRAWITEMSTRUCT& item);
    void Redraw() const;
    ZvWindow* Window() const { return window.get(); }
    // Destroys the preview's window (the dialog has closed).
    void Destroy() { window.reset(); }

private:
    HWND frame = nullptr;
    int id = 0;
    std::unique_ptr<ZvWindow> window;
};
