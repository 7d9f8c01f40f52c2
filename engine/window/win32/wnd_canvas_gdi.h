// The canvas over a GDI device context: what the window and its commands paint with on Windows.
#pragma once

#include "engine/window/wnd_canvas.h"

#include <windows.h>

// Pens, brushes and fonts it makes own their GDI objects; selecting one selects its GDI object
// into the device context (null, or an object of another canvas kind, the object the context had
// when the canvas was made). The destructor puts those starting objects back.
class WndGdiCanvas : public WndCanvas {
public:
    // The device context and the client size it paints.
    WndGdiCanvas(HDC target, int32_t width, int32_t height);
    ~WndGdiCanvas() override;
    WndGdiCanvas(const WndGdiCanvas&) = delete;
    WndGdiCanvas& operator=(const WndGdiCanvas&) = delete;

    void FillRect(const WndPixelRect& rect, YqColour colour) override;
    void Line(const WndPixel& a, const WndPixel& b, YqColour colour, int32_t width) override;
    void FrameRect(const WndPixelRect& rect, YqColour colour, bool invert) override;
    WndNativeHandle NativeDc() const override { return dc; }
    // Window utilities: copies a screen-compatible bitmap.
    void DrawBitmap(WndNativeHandle bitmap, int32_t width, int32_t height, const WndPixel& at) override;
    void DrawBitmapKeyed(WndNativeHandle bitmap, int32_t width, int32_t height, const WndPixel& at,
                         YqColour key) override;

    int32_t Width() const override { return clientWidth; }
    int32_t Height() const override { return clientHeight; }

    std::shared_ptr<WndPen> MakePen(const WndPenSpec& spec) override;
    std::shared_ptr<WndBrush> MakeBrush(const WndBrushSpec& spec) override;
    std::shared_ptr<WndFont> MakeFont(const WndFontSpec& spec) override;
    std::shared_ptr<WndPen> SelectPen(std::shared_ptr<WndPen> pen) override;
    std::shared_ptr<WndBrush> SelectBrush(std::shared_ptr<WndBrush> brush) override;
    std::shared_ptr<WndFont> SelectFont(std::shared_ptr<WndFont> font) override;

    YqColour SetTextColor(YqColour colour) override;
    YqColour SetBkColor(YqColour colour) override;
    bool SetBkTransparent(bool transparent) override;
    int32_t SetTextAlign(int32_t align) override;

    void Polyline(std::span<const WndPixel> points) override;
    void Polygon(std::span<const WndPixel> points) override;
    void Ellipse(const WndPixelRect& box) override;
    void Arc(const WndPixelRect& box, const WndPixel& start, const WndPixel& end) override;
    void SetPixel(int32_t x, int32_t y, YqColour colour) override;
    void GradientTriangle(const std::array<WndPixel, 3>& corners, const std::array<uint16_t, 3>& greys) override;
    void PutText(int32_t x, int32_t y, std::u16string_view text) override;
    WndPixel TextExtent(std::u16string_view text) override;

    void BeginPath() override;
    void EndPath() override;
    void FillPath() override;
    void StrokeAndFillPath() override;
    void StrokePath() override;
    // Curves in the path are flattened to lines first, so every point is a move or a line.
    int32_t GetPath(std::span<WndPixel> points, std::span<uint8_t> kinds) override;
    std::unique_ptr<WndRegion> PathToRegion() override;

    std::unique_ptr<WndRegion> MakePolygonRegion(std::span<const WndPixel> points) override;
    void IntersectClip(const WndRegion& region) override;
    void SelectClip(const WndRegion* region) override;

    std::unique_ptr<WndSurface> MakeSurface(int32_t width, int32_t height) override;
    void AlphaBlend(WndSurface& surface, int32_t x, int32_t y, uint8_t alpha) override;

    bool DrawDib(const CYqDib& dib, const YqDibPlace& place) override;

private:
    // Copies the bitmap, leaving out the key colour when one is given and the system can.
    void CopyBitmap(WndNativeHandle bitmap, int32_t width, int32_t height, const WndPixel& at, const YqColour* key);

    HDC dc;
    int32_t clientWidth;
    int32_t clientHeight;
    // What the context held when the canvas was made.
    HGDIOBJ startPen;
    HGDIOBJ startBrush;
    HGDIOBJ startFont;
};
