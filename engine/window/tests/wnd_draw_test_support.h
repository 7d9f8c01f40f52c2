// A drawing window with a known view and a recording canvas of its client size, for the tests of
// the drawing routines.
#pragma once

#include "engine/window/tests/wnd_view_test_support.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_canvas_record.h"
#include "engine/window/wnd_draw.h"

#include <memory>

class DrawFixture : public WindowFixture {
protected:
    DrawFixture() : window(MakeWindow()) { SetView(400, 300, 0.5, 0.0, 150.0); }

    // A client area of w by h pixels showing from left, top down at ps drawing units a pixel.
    void SetView(uint32_t w, uint32_t h, double ps, double left, double top)
    {
        wndTestEditView(*window, [&](WndViewState& v) {
            v.viewWidth = w;
            v.viewHeight = h;
            v.pixelSize = ps;
            v.left = left;
            v.top = top;
            v.originX = 0;
            v.originY = 0;
            v.visible = {left, top - h * ps, left + w * ps, top};
        });
        canvas = std::make_unique<WndRecordingCanvas>(static_cast<int32_t>(w), static_cast<int32_t>(h));
    }
    WndRecordingCanvas& Canvas() { return *canvas; }

    std::unique_ptr<ZvWindow> window;
    std::unique_ptr<WndRecordingCanvas> canvas;
};
