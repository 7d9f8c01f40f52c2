// A canvas that hands what is painted into the magnifier on to a recording, and a window that
// records its Esc operation and its paintings of the drawing.
#pragma once

#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_canvas_record.h"

#include <vector>

// Hands every call on to a recording that outlives it (the magnifier's canvas goes after each
// painting).
class UtilForwardCanvas final : public WndCanvas {
public:
    explicit UtilForwardCanvas(WndRecordingCanvas& recordingTo) : to(recordingTo) {}
    void FillRect(const WndPixelRect& rect, YqColour colour) override { to.FillRect(rect, colour); }
    void Line(const WndPixel& a, const WndPixel& b, YqColour colour, int32_t width) override
    {
        to.Line(a, b, colour, width);
    }
    void FrameRect(const WndPixelRect& rect, YqColour colour, bool invert) override
    {
        to.FrameRect(rect, colour, invert);
    }
    WndNativeHandle NativeDc() const override { return nullptr; }

private:
    WndRecordingCanvas& to;
};

// What the drawing window's own slots saw.
struct UtilSlotLog {
    std::vector<bool> escapes;
    struct Painting {
        WndCanvas* canvas;
        CGeRect visible;
        double pixelSize;
        uint32_t viewWidth;
    };
    std::vector<Painting> paintings;
};

class UtilWindow final : public ZvWindow {
public:
    UtilWindow(uint32_t flags, UtilSlotLog& slotLog)
        : ZvWindow(wndTestParent(), nullptr, 10, 20, 400, 300, flags), log(slotLog)
    {
    }
    void OnEscape(bool esc) override { log.escapes.push_back(esc); }
    // Paints the magnifier as the window's painter does, which must not reach this again.
    void PaintDrawing(WndCanvas& canvas, int32_t /*mode*/) override
    {
        log.paintings.push_back({&canvas, visible, pixelSize, viewWidth});
        PaintMagnifier(canvas);
    }
    UtilSlotLog& log;
};
