// A canvas that records what is painted into it instead of painting: the canvas of the stand-in
// platform, with which the portable tests read what the window and its commands paint. Every
// shape is recorded with the pen, brush, font, colours and path state it was drawn with.
#pragma once

#include "engine/window/wnd_canvas.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum class WndCanvasOpKind : uint8_t {
    FillRect,
    Line,
    FrameRect,
    Bitmap,
    MakePen,
    MakeBrush,
    MakeFont,
    Polyline,
    Polygon,
    Ellipse,
    Arc,
    Pixel,
    Text,
    BeginPath,
    EndPath,
    FillPath,
    StrokeAndFillPath,
    StrokePath,
    IntersectClip,
    SelectClip,
    AlphaBlend,
    Dib,
    GradientTriangle,
};

struct WndCanvasOp {
    WndCanvasOpKind kind = WndCanvasOpKind::FillRect;
    WndPixelRect rect;
    WndPixel a;
    WndPixel b;
    YqColour colour = 0;
    int32_t width = 0;
    bool invert = false;
    // A copied bitmap, put at rect. A drawn image (Dib) covers rect whole, its clip left out.
    WndNativeHandle bitmap = nullptr;

    // Shapes: their points (a polyline's, a polygon's, a clip region's first figure); a pixel or
    // a text at a.
    std::vector<WndPixel> points;
    std::u16string text;
    // What was selected and set when the op ran (for MakePen, MakeBrush and MakeFont: what
    // was made).
    WndPenSpec pen;
    WndBrushSpec brush;
    WndFontSpec font;
    YqColour textColour = 0;
    YqColour bkColour = 0;
    bool bkTransparent = false;
    int32_t textAlign = kWndTaLeft | kWndTaTop;
    // Drawn between BeginPath and EndPath: a figure of the path, not painted.
    bool inPath = false;
    // A clip region was selected.
    bool clipped = false;
    // AlphaBlend: the alpha, and the surface's first pixel (colour); SelectClip: whether a region
    // was given (invert is set for none).
    uint8_t alpha = 0;
    YqDibPlace place;
    int32_t figureCount = 0;
    // GradientTriangle: the corners' greys (its corners in points).
    std::array<uint16_t, 3> greys{};
};

class WndRecordingCanvas : public WndCanvas {
public:
    WndRecordingCanvas() = default;
    WndRecordingCanvas(int32_t width, int32_t height) : clientWidth(width), clientHeight(height) {}

    void FillRect(const WndPixelRect& rect, YqColour colour) override;
    void Line(const WndPixel& a, const WndPixel& b, YqColour colour, int32_t width) override;
    void FrameRect(const WndPixelRect& rect, YqColour colour, bool invert) override;
    WndNativeHandle NativeDc() const override { return nullptr; }
    void DrawBitmap(WndNativeHandle bitmap, int32_t width, int32_t height, const WndPixel& at) override;
    int32_t Width() const override { return clientWidth; }
    int32_t Height() const override { return clientHeight; }

    std::shared_ptr<WndPen> MakePen(const WndPenSpec& spec) override;
    std::shared_ptr<WndBrush> MakeBrush(const WndBrushSpec& spec) override;
    std::shared_ptr<WndFont> MakeFont(const WndFontSpec& spec) override;

    void Polyline(std::span<const WndPixel> points) override;
    void Polygon(std::span<const WndPixel> points) override;
    void Ellipse(const WndPixelRect& box) override;
    void Arc(const WndPixelRect& box, const WndPixel& start, const WndPixel& end) override;
    void SetPixel(int32_t x, int32_t y, YqColour colour) override;
    void GradientTriangle(const std::array<WndPixel, 3>& corners, const std::array<uint16_t, 3>& greys) override;
    void PutText(int32_t x, int32_t y, std::u16string_view text) override;
    // Eight pixels a character, sixteen high.
    WndPixel TextExtent(std::u16string_view text) override;

    void BeginPath() override;
    void EndPath() override;
    void FillPath() override;
    void StrokeAndFillPath() override;
    void StrokePath() override;
    int32_t GetPath(std::span<WndPixel> points, std::span<uint8_t> kinds) override;
    std::unique_ptr<WndRegion> PathToRegion() override;

    void IntersectClip(const WndRegion& region) override;
    void SelectClip(const WndRegion* region) override;

    std::unique_ptr<WndSurface> MakeSurface(int32_t width, int32_t height) override;
    void AlphaBlend(WndSurface& surface, int32_t x, int32_t y, uint8_t alpha) override;
    bool DrawDib(const CYqDib& dib, const YqDibPlace& place) override;

    // Reading the record back.
    size_t Count(WndCanvasOpKind kind) const;
    std::vector<const WndCanvasOp*> Of(WndCanvasOpKind kind) const;
    // Painted shapes only (not figures of a path).
    std::vector<const WndCanvasOp*> Painted(WndCanvasOpKind kind) const;
    bool PathOpen() const { return pathState == PathState::Open; }
    bool Clipped() const { return clipped; }

    std::vector<WndCanvasOp> ops;
    // Surfaces made fail while this is set.
    bool refuseSurfaces = false;

private:
    enum class PathState : uint8_t { None, Open, Closed };
    WndCanvasOp& Record(WndCanvasOpKind kind);
    void AddFigure(std::span<const WndPixel> points, bool closed);

    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    PathState pathState = PathState::None;
    struct Figure {
        std::vector<WndPixel> points;
        bool closed = false;
    };
    std::vector<Figure> path;
    bool clipped = false;
};
