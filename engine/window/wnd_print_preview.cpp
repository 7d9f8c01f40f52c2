// The print preview's frames over the picture: the paper, the printable area and the print area
// of the window's print parameters, with their caption; the preview's start and end, and the blink
// of timer 349.
#include "engine/base/yqlang.h"
#include "engine/window/wnd_basewnd.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_print.h"
#include "engine/window/wnd_timers.h"

#include <array>

namespace {

// The blink inverts the frames in a dark pen: a white one would leave every pixel as it is.
constexpr YqColour kPreviewBlinkColour = 0x000000;

struct PreviewFrame {
    CGeRect rect;
    WndPenSpec pen;
};

std::array<PreviewFrame, 3> PreviewFrames(const ZvPrintParams& params)
{
    std::array<PreviewFrame, 3> frames{};
    wndPreviewPaperRect(params, frames[0].rect);
    frames[0].pen = {kWndPsSolid, 3, 0x0000FF};
    wndPreviewPrintableRect(params, frames[1].rect);
    frames[1].pen = {kWndPsDot, 1, 0x00FF00};
    frames[2].rect = params.rect;
    frames[2].pen = {kWndPsSolid, 2, 0xFF0000};
    return frames;
}

} // namespace

void CBaseWnd::PaintPreviewFrame(WndCanvas& canvas, bool withText)
{
    const std::array<PreviewFrame, 3> shown = PreviewFrames(printParams.params);
    const WndCanvasStateScope kept(canvas);
    if (!withText) {
        // Each frame as wide as its pen, one inverted pixel ring at a time.
        for (const PreviewFrame& frame : shown) {
            const WndPixel lt = DrwToPixel(frame.rect.left, frame.rect.top);
            const WndPixel rb = DrwToPixel(frame.rect.right, frame.rect.bottom);
            const int32_t inner = frame.pen.width / 2;
            for (int32_t ring = 0; ring < frame.pen.width; ++ring) {
                const int32_t d = ring - inner;
                canvas.FrameRect({lt.x + d, lt.y + d, rb.x - d + 1, rb.y - d + 1}, kPreviewBlinkColour, true);
            }
        }
        return;
    }
    for (const PreviewFrame& frame : shown) {
        canvas.SelectPen(canvas.MakePen(frame.pen));
        canvas.SetBkTransparent(frame.pen.style != kWndPsSolid);
        wndDrawRect(frame.rect, canvas, *this);
    }
    canvas.SelectFont(nullptr);
    canvas.SetTextColor(0x000000);
    canvas.SetBkColor(0xFFFFFF);
    canvas.SetBkTransparent(false);
    canvas.SetTextAlign(kWndTaBottom | kWndTaCenter);
    const CGeRect& paper = shown[0].rect;
    const WndPixel at = DrwToPixel((paper.left + paper.right) / 2.0, paper.top);
    canvas.PutText(at.x, at.y - 5, yqLangText(u"PREVIEW_CAPTION"));
}

void CBaseWnd::StartPrintPreview()
{
    printPreview = true;
    if (HasView())
        wndPlatform().StartTimer(view, kWndTimerPreview, kWndTimerPreviewMs);
}

void CBaseWnd::EndPrintPreview()
{
    printPreview = false;
    if (HasView())
        wndPlatform().StopTimer(view, kWndTimerPreview);
}

void CBaseWnd::BlinkPreviewFrame()
{
    if (!printPreview || !HasView())
        return;
    blinkOn = !blinkOn;
    if (blinkOn)
        wndPlatform().ShowOverlay(*this, [this](WndCanvas& canvas) { PaintPreviewFrame(canvas, false); });
    else
        RestoreBackBuffer();
}
