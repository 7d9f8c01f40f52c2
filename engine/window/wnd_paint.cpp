// The base window's paint: every frame goes into the back buffer, a copy of its bits is kept for
// the overlays of the mouse moves, and the buffer is shown.
#include "engine/window/wnd_basewnd.h"

#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_layout.h"

namespace {

// The colours the machine emulator paints with, put back when the paint ends however it ends.
class PaintEmulatorColours {
public:
    PaintEmulatorColours(CBaseWnd& owner) : window(owner), keptBg(owner.ColorBg()), keptFore(owner.ColorFore())
    {
        if (!window.EmulatorMode())
            return;
        window.SetColorBg(kWndEmulatorBg);
        window.SetColorFore(kWndEmulatorFore);
        // This stays so after the paint.
        window.ShowArrowOnly();
    }
    ~PaintEmulatorColours()
    {
        if (!window.EmulatorMode())
            return;
        window.SetColorBg(keptBg);
        window.SetColorFore(keptFore);
    }
    PaintEmulatorColours(const PaintEmulatorColours&) = delete;
    PaintEmulatorColours& operator=(const PaintEmulatorColours&) = delete;

private:
    CBaseWnd& window;
    YqColour keptBg;
    YqColour keptFore;
};

// The command's paint context is set only while the command paints.
class PaintCommandContext {
public:
    PaintCommandContext(CBaseWnd& owner, const WndCanvas& canvas) : window(owner)
    {
        window.cmdPaintDc = canvas.NativeDc();
    }
    ~PaintCommandContext() { window.cmdPaintDc = nullptr; }
    PaintCommandContext(const PaintCommandContext&) = delete;
    PaintCommandContext& operator=(const PaintCommandContext&) = delete;

private:
    CBaseWnd& window;
};

// The blend surface of translucent fills lives while the drawing paints with blending on.
class PaintBlendSurface {
public:
    PaintBlendSurface(CBaseWnd& owner, WndCanvas& canvas) : window(owner)
    {
        if (window.alphaBlend)
            window.CreateBlendSurface(canvas);
    }
    ~PaintBlendSurface() { window.FreeBlendSurface(); }
    PaintBlendSurface(const PaintBlendSurface&) = delete;
    PaintBlendSurface& operator=(const PaintBlendSurface&) = delete;

private:
    CBaseWnd& window;
};

} // namespace

void CBaseWnd::WmPaint()
{
    WndPlatform& platform = wndPlatform();
    {
        const std::unique_ptr<WndPaintSession> paint = platform.BeginPaint(view, backBuffer.Get());
        WndCanvas* canvas = paint ? paint->Canvas() : nullptr;
        if (!canvas || viewWidth == 0 || viewHeight == 0)
            return;
        const auto width = static_cast<int32_t>(viewWidth);
        const auto height = static_cast<int32_t>(viewHeight);
        {
            const PaintEmulatorColours emulator(*this);
            // The background image is drawn with the base library's bitmaps once the painting
            // of images arrives; until then it shows as the background colour.
            canvas->FillRect({0, 0, width, height}, colorBg);

            const uint32_t start = platform.TickCount();
            {
                const PaintBlendSurface blend(*this, *canvas);
                PaintDrawing(*canvas, 0);
            }
            paintDuration = static_cast<int32_t>(platform.TickCount() - start);

            if (currentCmd) {
                const PaintCommandContext context(*this, *canvas);
                currentCmd->OnPaint(*canvas, CursorColour());
            } else {
                // The last measurements stay on the view while no command runs.
                if (distCmd)
                    distCmd->OnPaint(*canvas, CursorColour());
                if (areaCmd)
                    areaCmd->OnPaint(*canvas, CursorColour());
            }

            if (printPreview)
                PaintPreviewFrame(*canvas, true);
        }
        paint->CopyBits(bitmapInfo, bitsCopy);
        paint->ToScreen(width, height);
    }
    if (tabs)
        tabs->View().Invalidate();
    if (!mouseOutside)
        WmMouseMove(0, mousePos.x, mousePos.y, true);
}

void CBaseWnd::CreateBackBuffer()
{
    WndPlatform& platform = wndPlatform();
    const int32_t width = viewWidth == 0 ? kWndBackBufferWidthStart : static_cast<int32_t>(viewWidth);
    const int32_t height = viewHeight == 0 ? kWndBackBufferHeightStart : static_cast<int32_t>(viewHeight);

    backBuffer.Reset();
    overlayBitmap.Reset();
    bitsCopy.clear();
    bitsCopy.shrink_to_fit();
    bitmapInfo = WndBitmapInfo{};

    backBuffer.Reset(platform.CreateScreenBitmap(width, height));
    overlayBitmap.Reset(platform.CreateScreenBitmap(width, height));
    if (!backBuffer || !platform.ReadBitmapHeader(backBuffer.Get(), bitmapInfo))
        return;
    // The header may leave the image size out; the rows it describes decide, and a size that
    // does not fit is no copy at all.
    const size_t size = wndBitsSize(bitmapInfo);
    if (size != 0)
        bitsCopy.assign(size, 0);
}
