// What the window and its commands paint into: a device context on Windows, a recording in the
// portable tests. Pixels are client pixels of the view.
//
// The canvas works as a device context does: a pen, a brush and a font are selected into it, the
// shapes draw with them, a path collects figures until it is filled or stroked, and a clip region
// limits every drawing. Pens, brushes, fonts and regions are objects the canvas makes; a selected
// pen or brush stays alive while it is selected, so letting go of one that is still selected
// never leaves the canvas with a dead object.
#pragma once

#include "engine/base/yqdib.h"
#include "engine/base/yqpixel.h"
#include "engine/window/wnd_coordspace.h"
#include "engine/window/wnd_draw_scratch.h"
#include "engine/window/wnd_platform.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct WndPixelRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0; // exclusive
    int32_t bottom = 0; // exclusive
    bool operator==(const WndPixelRect&) const = default;
};

// Pen styles, numbered as GDI numbers them.
inline constexpr int32_t kWndPsSolid = 0;
inline constexpr int32_t kWndPsDash = 1;
inline constexpr int32_t kWndPsDot = 2;
inline constexpr int32_t kWndPsDashDot = 3;
inline constexpr int32_t kWndPsDashDotDot = 4;
inline constexpr int32_t kWndPsNull = 5;

// Hatch patterns of a brush, numbered as GDI numbers them; kWndBrushSolid is a solid brush and
// kWndBrushHollow one that fills nothing.
inline constexpr int32_t kWndHsHorizontal = 0;
inline constexpr int32_t kWndHsVertical = 1;
inline constexpr int32_t kWndHsFDiagonal = 2;
inline constexpr int32_t kWndHsBDiagonal = 3;
inline constexpr int32_t kWndHsCross = 4;
inline constexpr int32_t kWndHsDiagCross = 5;
inline constexpr int32_t kWndBrushSolid = -1;
inline constexpr int32_t kWndBrushHollow = -2;

// The widest pen, the largest shape and the farthest coordinate a canvas is asked to draw: what
// GDI draws (the pixel conversions hold their results within the same range).
inline constexpr int32_t kWndPenWidthMax = kWndPixelLimit;

struct WndPenSpec {
    int32_t style = kWndPsSolid;
    int32_t width = 1;
    YqColour colour = 0;
    bool operator==(const WndPenSpec&) const = default;
};

struct WndBrushSpec {
    int32_t hatch = kWndBrushSolid;
    YqColour colour = 0;
    bool operator==(const WndBrushSpec&) const = default;
};

// A font as CreateFontW takes it; an empty face with height 0 is the system's default GUI font.
struct WndFontSpec {
    int32_t height = 0;
    int32_t width = 0;
    // Tenths of a degree, counter-clockwise.
    int32_t escapement = 0;
    int32_t weight = 0;
    bool italic = false;
    bool underline = false;
    std::u16string face;
    bool operator==(const WndFontSpec&) const = default;
    bool IsDefaultGui() const { return face.empty() && height == 0; }
};

// Objects a canvas makes. The canvas that made one is the only one it may be selected into.
// A device context's own kinds derive from these and carry the GDI object.
class WndPen {
public:
    explicit WndPen(const WndPenSpec& s) : spec(s) {}
    virtual ~WndPen() = default;
    WndPen(const WndPen&) = delete;
    WndPen& operator=(const WndPen&) = delete;
    const WndPenSpec spec;
};

class WndBrush {
public:
    explicit WndBrush(const WndBrushSpec& s) : spec(s) {}
    virtual ~WndBrush() = default;
    WndBrush(const WndBrush&) = delete;
    WndBrush& operator=(const WndBrush&) = delete;
    const WndBrushSpec spec;
};

class WndFont {
public:
    explicit WndFont(WndFontSpec s) : spec(std::move(s)) {}
    virtual ~WndFont() = default;
    WndFont(const WndFont&) = delete;
    WndFont& operator=(const WndFont&) = delete;
    const WndFontSpec spec;
};

// A clip region: the polygons (even-odd filled) it was made of, as a recording reads it back.
class WndRegion {
public:
    virtual ~WndRegion() = default;
    WndRegion() = default;
    WndRegion(const WndRegion&) = delete;
    WndRegion& operator=(const WndRegion&) = delete;
    std::vector<std::vector<WndPixel>> figures;
};

// A 32-bit top-down surface of the canvas's kind that translucent fills paint into and blend
// from: each pixel 0x00RRGGBB (blue in the lowest byte, as a DIB keeps it).
class WndSurface {
public:
    virtual ~WndSurface() = default;
    WndSurface() = default;
    WndSurface(const WndSurface&) = delete;
    WndSurface& operator=(const WndSurface&) = delete;
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    virtual std::span<uint32_t> Pixels() = 0;
};

// A pen or brush as a device context takes it: widths within 1..kWndPenWidthMax, known styles
// and hatches (others solid).
WndPenSpec wndHeldPen(WndPenSpec spec);
WndBrushSpec wndHeldBrush(WndBrushSpec spec);

// The hatch of the fill kinds 1..6 that fillings and host brushes share (backward diagonal, cross,
// diagonal cross, forward diagonal, horizontal, vertical); kWndBrushSolid for any other kind.
int32_t wndHatchOfFillKind(int32_t kind);

// Where a text lies around the pixel it is put at, as GDI's text alignment takes it: one
// horizontal and one vertical choice added together.
inline constexpr int32_t kWndTaLeft = 0;
inline constexpr int32_t kWndTaRight = 2;
inline constexpr int32_t kWndTaCenter = 6;
inline constexpr int32_t kWndTaTop = 0;
inline constexpr int32_t kWndTaBottom = 8;
inline constexpr int32_t kWndTaBaseline = 24;

// The kinds of the points GetPath gives back, as GDI marks them.
inline constexpr uint8_t kWndPtCloseFigure = 0x01;
inline constexpr uint8_t kWndPtLineTo = 0x02;
inline constexpr uint8_t kWndPtMoveTo = 0x06;

class WndCanvas {
public:
    virtual ~WndCanvas() = default;
    WndCanvas() = default;
    WndCanvas(const WndCanvas&) = delete;
    WndCanvas& operator=(const WndCanvas&) = delete;

    // Drawing with a colour of its own, whatever is selected.
    virtual void FillRect(const WndPixelRect& rect, YqColour colour) = 0;
    // A line of that width in pixels, both ends drawn.
    virtual void Line(const WndPixel& a, const WndPixel& b, YqColour colour, int32_t width) = 0;
    // The outline of a rectangle; inverting it (NOT-XOR) twice leaves the pixels as they were.
    virtual void FrameRect(const WndPixelRect& rect, YqColour colour, bool invert) = 0;
    // The device context behind the canvas; null for a recording.
    virtual WndNativeHandle NativeDc() const = 0;
    // Window utilities: copies a screen-compatible bitmap of that size with its top left corner
    // at the pixel. A canvas that cannot copy bitmaps leaves it out.
    virtual void DrawBitmap(WndNativeHandle /*bitmap*/, int32_t /*width*/, int32_t /*height*/,
                            const WndPixel& /*at*/)
    {
    }
    // The same, leaving out the pixels of the key colour; a canvas that cannot leave them out
    // copies the bitmap whole.
    virtual void DrawBitmapKeyed(WndNativeHandle bitmap, int32_t width, int32_t height, const WndPixel& at,
                                 YqColour /*key*/)
    {
        DrawBitmap(bitmap, width, height, at);
    }

    // The client size the canvas paints (the back buffer's), for the routines that clip by it.
    virtual int32_t Width() const { return 0; }
    virtual int32_t Height() const { return 0; }

    // Objects. Widths are held within 1..kWndPenWidthMax and unknown hatches give a solid brush.
    virtual std::shared_ptr<WndPen> MakePen(const WndPenSpec& spec);
    virtual std::shared_ptr<WndBrush> MakeBrush(const WndBrushSpec& spec);
    virtual std::shared_ptr<WndFont> MakeFont(const WndFontSpec& spec);
    // Selecting answers the object that was selected before; null stands for the one the canvas
    // started with (a black pen, a white brush, the system font).
    virtual std::shared_ptr<WndPen> SelectPen(std::shared_ptr<WndPen> pen);
    virtual std::shared_ptr<WndBrush> SelectBrush(std::shared_ptr<WndBrush> brush);
    virtual std::shared_ptr<WndFont> SelectFont(std::shared_ptr<WndFont> font);
    const WndPen& CurrentPen() const;
    const WndBrush& CurrentBrush() const;
    // Null for the system font.
    const WndFont* CurrentFont() const { return fontSel.get(); }

    // Text and background: each answers the value before.
    virtual YqColour SetTextColor(YqColour colour);
    virtual YqColour SetBkColor(YqColour colour);
    YqColour TextColor() const { return textColour; }
    YqColour BkColor() const { return bkColour; }
    // Transparent: text and the gaps of styled pens and hatches leave the background.
    virtual bool SetBkTransparent(bool transparent);
    bool BkTransparent() const { return bkTransparent; }
    // The kWndTa* alignment of PutText; a canvas starts with top left.
    virtual int32_t SetTextAlign(int32_t align);
    int32_t TextAlign() const { return textAlign; }

    // What a canvas paints: here nothing; the recording and the device context override them.
    // Shapes in the selected pen (and brush where they fill).
    virtual void Polyline(std::span<const WndPixel> /*points*/) {}
    // Filled even-odd with the brush and outlined with the pen.
    virtual void Polygon(std::span<const WndPixel> /*points*/) {}
    // Right and bottom exclusive, as GDI takes them.
    virtual void Ellipse(const WndPixelRect& /*box*/) {}
    // The arc of the ellipse in the box counter-clockwise from the ray towards start to the ray
    // towards end; equal rays give the whole ellipse.
    virtual void Arc(const WndPixelRect& /*box*/, const WndPixel& /*start*/, const WndPixel& /*end*/) {}
    virtual void SetPixel(int32_t /*x*/, int32_t /*y*/, YqColour /*colour*/) {}
    // A triangle shaded from its corners' greys (0 black .. 0xFFFF white), as GradientFill does.
    virtual void GradientTriangle(const std::array<WndPixel, 3>& /*corners*/, const std::array<uint16_t, 3>& /*greys*/) {}
    // The text placed at the pixel by the text alignment, in the selected font and the text colour.
    virtual void PutText(int32_t /*x*/, int32_t /*y*/, std::u16string_view /*text*/) {}
    virtual WndPixel TextExtent(std::u16string_view /*text*/) { return {}; }

    // Paths: between BeginPath and EndPath the shapes add figures instead of drawing.
    virtual void BeginPath() {}
    virtual void EndPath() {}
    virtual void FillPath() {}
    virtual void StrokeAndFillPath() {}
    virtual void StrokePath() {}
    // Copies the closed path's points and their kinds; the number of points, or -1 when there is
    // no closed path or it holds more than the room given (nothing copied then).
    virtual int32_t GetPath(std::span<WndPixel> /*points*/, std::span<uint8_t> /*kinds*/) { return -1; }
    // The closed path as a region; the path is gone afterwards. Null without a closed path.
    virtual std::unique_ptr<WndRegion> PathToRegion() { return nullptr; }

    // Clipping.
    virtual std::unique_ptr<WndRegion> MakePolygonRegion(std::span<const WndPixel> points);
    // The clip becomes its intersection with the region.
    virtual void IntersectClip(const WndRegion& /*region*/) {}
    // Null removes every clip.
    virtual void SelectClip(const WndRegion* /*region*/) {}

    // Blending: a surface of the size, or null; the whole surface is laid over the canvas at the
    // pixel with that constant alpha, where the clip lets it.
    virtual std::unique_ptr<WndSurface> MakeSurface(int32_t /*width*/, int32_t /*height*/) { return nullptr; }
    virtual void AlphaBlend(WndSurface& /*surface*/, int32_t /*x*/, int32_t /*y*/, uint8_t /*alpha*/) {}

    // A bitmap put down as CYqDib::Draw puts it (the place's device context is the canvas's).
    virtual bool DrawDib(const CYqDib& /*dib*/, const YqDibPlace& /*place*/) { return false; }

    // What the drawing routines convert into while they draw here: made at its first use, so a
    // canvas that the routines never draw on carries none.
    WndDrawScratch& Scratch()
    {
        if (!scratch)
            scratch = std::make_unique<WndDrawScratch>();
        return *scratch;
    }

private:
    friend class WndCanvasStateScope;

    std::unique_ptr<WndDrawScratch> scratch;

    std::shared_ptr<WndPen> penSel;
    std::shared_ptr<WndBrush> brushSel;
    std::shared_ptr<WndFont> fontSel;
    YqColour textColour = 0;
    YqColour bkColour = 0xFFFFFF;
    bool bkTransparent = false;
    int32_t textAlign = kWndTaLeft | kWndTaTop;
};

// Keeps what the canvas has selected (pen, brush, font) and its text settings (text and background
// colours, background mode, alignment), and puts them back at the end of the scope.
class WndCanvasStateScope {
public:
    explicit WndCanvasStateScope(WndCanvas& keptCanvas)
        : canvas(keptCanvas), pen(keptCanvas.penSel), brush(keptCanvas.brushSel), font(keptCanvas.fontSel),
          textColour(keptCanvas.textColour), bkColour(keptCanvas.bkColour), bkTransparent(keptCanvas.bkTransparent),
          textAlign(keptCanvas.textAlign)
    {
    }
    ~WndCanvasStateScope()
    {
        canvas.SetTextAlign(textAlign);
        canvas.SetBkTransparent(bkTransparent);
        canvas.SetBkColor(bkColour);
        canvas.SetTextColor(textColour);
        canvas.SelectFont(std::move(font));
        canvas.SelectBrush(std::move(brush));
        canvas.SelectPen(std::move(pen));
    }
    WndCanvasStateScope(const WndCanvasStateScope&) = delete;
    WndCanvasStateScope& operator=(const WndCanvasStateScope&) = delete;

private:
    WndCanvas& canvas;
    std::shared_ptr<WndPen> pen;
    std::shared_ptr<WndBrush> brush;
    std::shared_ptr<WndFont> font;
    YqColour textColour;
    YqColour bkColour;
    bool bkTransparent;
    int32_t textAlign;
};

// Selects a pen or a brush for the scope and puts back the one selected before at its end.
template <class T, std::shared_ptr<T> (WndCanvas::*Select)(std::shared_ptr<T>)>
class WndSelectScope {
public:
    WndSelectScope(WndCanvas& target, std::shared_ptr<T> object)
        : canvas(target), kept((target.*Select)(std::move(object)))
    {
    }
    ~WndSelectScope() { (canvas.*Select)(std::move(kept)); }
    WndSelectScope(const WndSelectScope&) = delete;
    WndSelectScope& operator=(const WndSelectScope&) = delete;

private:
    WndCanvas& canvas;
    std::shared_ptr<T> kept;
};
using WndPenScope = WndSelectScope<WndPen, &WndCanvas::SelectPen>;
using WndBrushScope = WndSelectScope<WndBrush, &WndCanvas::SelectBrush>;

// Keeps the background mode and puts it back at the end of the scope.
class WndBkModeScope {
public:
    explicit WndBkModeScope(WndCanvas& target) : canvas(target), kept(target.BkTransparent()) {}
    ~WndBkModeScope() { canvas.SetBkTransparent(kept); }
    WndBkModeScope(const WndBkModeScope&) = delete;
    WndBkModeScope& operator=(const WndBkModeScope&) = delete;

private:
    WndCanvas& canvas;
    bool kept;
};
