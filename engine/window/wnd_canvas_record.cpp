// The recording canvas.
#include "engine/window/wnd_canvas_record.h"

void WndRecordingCanvas::FillRect(const WndPixelRect& rect, YqColour colour)
{
    WndCanvasOp op;
    op.kind = WndCanvasOpKind::FillRect;
    op.rect = rect;
    op.colour = colour;
    ops.push_back(op);
}

void WndRecordingCanvas::Line(const WndPixel& a, const WndPixel& b, YqColour colour, int32_t width)
{
    WndCanvasOp op;
    op.kind = WndCanvasOpKind::Line;
    op.a = a;
    op.b = b;
    op.colour = colour;
    op.width = width;
    ops.push_back(op);
}

void WndRecordingCanvas::FrameRect(const WndPixelRect& rect, YqColour colour, bool invert)
{
    WndCanvasOp op;
    op.kind = WndCanvasOpKind::FrameRect;
    op.rect = rect;
    op.colour = colour;
    op.invert = invert;
    ops.push_back(op);
}
