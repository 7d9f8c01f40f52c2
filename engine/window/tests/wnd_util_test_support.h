// A canvas that records what the window utilities paint, and a window that records its Esc
// operation and its paintings of the drawing.
#pragma once

#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_canvas.h"

#include <vector>

struct UtilCanvasCall {
    enum Kind { Fill, Line, Frame, Bitmap } kind;
    WndPixel a;
    WndPixel b;
    YqColour colour = 0;
    WndNativeHandle bitmap = nullptr;
};

class UtilRecordingCanvas final : public WndCanvas {
public:
    void FillRect(const WndPixelRect& rect, YqColour colour) override
    {
        calls.push_back({UtilCanvasCall::Fill, {rect.left, rect.top}, {rect.right, rect.bottom}, colour, nullptr});
    }
    void Line(const WndPixel& a, const WndPixel& b, YqColour colour, int32_t /*width*/) override
    {
        calls.push_back({UtilCanvasCall::Line, a, b, colour, nullptr});
    }
    void FrameRect(const WndPixelRect& rect, YqColour colour, bool /*invert*/) override
    {
        calls.push_back({UtilCanvasCall::Frame, {rect.left, rect.top}, {rect.right, rect.bottom}, colour, nullptr});
    }
    WndNativeHandle NativeDc() const override { return nullptr; }
    void DrawBitmap(WndNativeHandle bitmap, int32_t width, int32_t height, const WndPixel& at) override
    {
        calls.push_back({UtilCanvasCall::Bitmap, at, {at.x + width, at.y + height}, 0, bitmap});
    }
    std::vector<UtilCanvasCall> calls;
};

// Hands every call on to a recording that outlives it (the magnifier's canvas goes after each
// painting).
class UtilForwardCanvas final : public WndCanvas {
public:
    explicit UtilForwardCanvas(UtilRecordingCanvas& recordingTo) : to(recordingTo) {}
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
    UtilRecordingCanvas& to;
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
