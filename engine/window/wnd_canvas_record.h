// A canvas that records what is painted into it instead of painting: the canvas of the stand-in
// platform, with which the portable tests read what the window and its commands paint.
#pragma once

#include "engine/window/wnd_canvas.h"

#include <cstdint>
#include <vector>

enum class WndCanvasOpKind : uint8_t { FillRect, Line, FrameRect };

struct WndCanvasOp {
    WndCanvasOpKind kind = WndCanvasOpKind::FillRect;
    WndPixelRect rect;
    WndPixel a;
    WndPixel b;
    YqColour colour = 0;
    int32_t width = 0;
    bool invert = false;
};

class WndRecordingCanvas : public WndCanvas {
public:
    void FillRect(const WndPixelRect& rect, YqColour colour) override;
    void Line(const WndPixel& a, const WndPixel& b, YqColour colour, int32_t width) override;
    void FrameRect(const WndPixelRect& rect, YqColour colour, bool invert) override;
    WndNativeHandle NativeDc() const override { return nullptr; }

    std::vector<WndCanvasOp> ops;
};
