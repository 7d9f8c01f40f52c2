// The small drawing routines every painter of the window, the commands' rubber bands and the host
// paint interface use: drawing points to pixels, lines, polylines, circles and arcs, point
// symbols, construction lines clipped to the view, dotted pixel lines, arrow heads, multipolygons
// with their fills, translucent fills through the blend surface and bitmaps. They draw with the
// pen and brush selected in the canvas unless they say otherwise, and convert with the window's
// view.
#pragma once

#include "engine/base/yqdib.h"
#include "engine/base/yqpixel.h"
#include "engine/geometry/ge_values.h"
#include "engine/window/wnd_canvas.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <span>

class CBaseWnd;
class CCoordSpace;
class CGePolyline;
class CYqList;

// Segments of wndDrawArc per full circle of sweep.
inline constexpr int32_t kWndArcSegments = 64;
// Dotted pixel lines set every this many pixels.
inline constexpr int32_t kWndDotStep = 7;
// The vertex mark: its pen colour and brush colour.
inline constexpr YqColour kWndVertexPenColour = yqRgb(0, 250, 255);
inline constexpr YqColour kWndVertexBrushColour = yqRgb(255, 0, 0);
// Polylines of a multipolygon whose tag is below this get vertex marks.
inline constexpr int32_t kWndVertexMarkTagLimit = 1000;
// The placeholder grid of a bitmap draws a line every this many pixels.
inline constexpr int32_t kWndImageGridStep = 20;

// Point modes: bits 0..4 choose the mark, the bits above add figures; the beam marks are values
// of their own.
inline constexpr int32_t kWndPointPixel = 0;
inline constexpr int32_t kWndPointNone = 1;
inline constexpr int32_t kWndPointPlus = 2;
inline constexpr int32_t kWndPointX = 3;
inline constexpr int32_t kWndPointTick = 4;
inline constexpr int32_t kWndPointCircle = 32;
inline constexpr int32_t kWndPointSquare = 64;
inline constexpr int32_t kWndPointRhomb = 128;
inline constexpr int32_t kWndPointFilled = 256;
inline constexpr int32_t kWndPointBeam0 = 10000;
inline constexpr int32_t kWndPointBeam1 = 10001;
// A point of size 0 with pixel sizes on is this many pixels, with them off this share of the
// reference height.
inline constexpr double kWndPointDefaultPixels = 6.0;
inline constexpr double kWndPointDefaultPercent = 0.9;

// Beam colours in the order 0D, 1D, 2D, 0U, 1U, 2U.
inline constexpr std::array<YqColour, 6> kWndBeamColoursStart{0xFFD2D2, 0xFFD2D2, 0x0000FF,
                                                              0x0000FF, 0x00FF00, 0x00FF00};

// Engine-wide values of the drawing routines (wndState().draw): the point display settings and
// the cached angle of the dotted lines and arrows. What they convert into belongs to the canvas
// they draw on (WndCanvas::Scratch).
struct WndDrawShared {
    // CAD_PROP_G_PNTPIXSIZE: sizes 0 and below are pixels, not parts of the reference height.
    bool pointPixelSizes = false;
    // 0: the window's client height. The point-style dialog sets its preview's height here.
    int32_t pointRefHeight = 0;
    std::array<YqColour, 6> beamColours = kWndBeamColoursStart;
    // The last angle of the dotted lines and arrow heads, with its cosine and sine.
    double cachedAngle = std::nan("");
    double cachedCos = 1.0;
    double cachedSin = 0.0;
};

// Conversions and records.
WndPixel wndToPixel(double x, double y, const CCoordSpace& view);
void wndSegFromPoints(const CGePoint& p1, const CGePoint& p2, CGeLine& out);
void wndRectFromCorners(const CGePoint& p1, const CGePoint& p2, CGeRect& out);
void wndSetCircleRec(const CGePoint& centre, double radius, CGeCircle& out);
double wndSegLength(const CGeLine& seg);

// Lines and shapes, in drawing coordinates.
void wndDrawDot(CBaseWnd& window, WndCanvas& canvas, double x, double y);
void wndDrawLineXY(CBaseWnd& window, WndCanvas& canvas, double x1, double y1, double x2, double y2);
void wndDrawLine(CBaseWnd& window, WndCanvas& canvas, const CGePoint& p1, const CGePoint& p2);
void wndDrawRectXY(CBaseWnd& window, WndCanvas& canvas, double left, double bottom, double right, double top);
// The commands' rubber band: a rectangle given as xmin, ymin, xmax, ymax.
void wndDrawRect(const CGeRect& rect, WndCanvas& canvas, CBaseWnd& window);
void wndDrawDotLineXY(CBaseWnd& window, WndCanvas& canvas, double x1, double y1, double x2, double y2,
                      YqColour colour);
void wndDrawDotRectXY(CBaseWnd& window, WndCanvas& canvas, const CGePoint& c1, const CGePoint& c2, YqColour colour);
// A pixel at a, one every kWndDotStep pixels towards b, and b, where they lie on the client area.
void wndDotPixelLine(CBaseWnd& window, WndCanvas& canvas, const WndPixel& a, const WndPixel& b, YqColour colour);
// Two or more points: one polyline (the first repeated when closed); one point: a dot. At most
// kWndPointBufferMax points are drawn.
void wndDrawPolyline(CBaseWnd& window, WndCanvas& canvas, std::span<const CGePoint> points, bool closed);
void wndDrawArc(CBaseWnd& window, WndCanvas& canvas, const CGeArc& arc);
void wndDrawPie(CBaseWnd& window, WndCanvas& canvas, const CGeArc& arc, int32_t segmentsPerCircle);
// The closed outline of count points on the circle, at most kWndCircleSegmentsMax; a count below 3
// or a radius that is not finite draws nothing.
void wndDrawCircle(CBaseWnd& window, WndCanvas& canvas, const CGeCircle& circle, int32_t count);
void wndDrawCircleRec(CBaseWnd& window, WndCanvas& canvas, const CGeCircle& circle, double radius, int32_t count);
void wndDrawArrowHead(CBaseWnd& window, WndCanvas& canvas, double angle, double length, const CGePoint& point);
void wndDrawCross(CBaseWnd& window, WndCanvas& canvas, const CGePoint& point, int32_t half);
void wndDrawCrossAt(CBaseWnd& window, WndCanvas& canvas, const CGePoint& point, int32_t half);
void wndDrawPickMark(CBaseWnd& window, WndCanvas& canvas, const CGePoint& point, int32_t mode);
// A construction line (or a ray from the base point) clipped to the view; whether anything was
// drawn.
bool wndDrawXline(CBaseWnd& window, WndCanvas& canvas, const CGePoint& base, bool ray, double angle);
void wndDrawPoint(CBaseWnd& window, WndCanvas& canvas, const CGePoint& point, int32_t mode, double size);
// The half size in pixels of a point symbol of that size.
int32_t wndPointHalfSize(const CBaseWnd& window, double size);

// Point runs and multipolygons (CItemPline lists).
void wndDrawPtbuf(CBaseWnd& window, WndCanvas& canvas, std::span<const CGePoint> points, bool closed);
void wndDrawPtbuf(CBaseWnd& window, WndCanvas& canvas, const CGePolyline& polyline, bool closed);
void wndDrawMpgonLines(CBaseWnd& window, WndCanvas& canvas, const CYqList& plines);
// Filled with the host brush: opaque for a hatch, for full alpha and while the window has no blend
// surface; otherwise translucent through it.
void wndDrawMpgon(CBaseWnd& window, WndCanvas& canvas, const CYqList& plines, bool fill, bool border);
void wndDrawPtbufFilled(CBaseWnd& window, WndCanvas& canvas, std::span<const CGePoint> points);
// Converts the points to pixels into out, dropping a point whose x and y both lie within one
// pixel of the last kept one (the first is always kept), until out is full; the number kept.
int32_t wndConvertThin(const CCoordSpace& view, std::span<const CGePoint> points, std::span<WndPixel> out);
int32_t wndConvertThin(const CCoordSpace& view, const CGePolyline& polyline, std::span<WndPixel> out);
// The vertex marks of the pixels that lie on the screen (0..width - 1, 0..height - 1): a filled
// square of half size 2 in the vertex colours and, with the numbers switch, the index (first
// counts the first pixel) in black on white at (x + 3, y + 3). Pen, brush and colours are put
// back. The index after the last pixel.
int32_t wndMarkPixels(CBaseWnd& window, WndCanvas& canvas, std::span<const WndPixel> pixels, int32_t first);

// The canvas's current path filled with the colour at that alpha through the blend surface; the
// clip region given (or none) is selected back afterwards.
void wndFillPathTranslucent(YqColour colour, CBaseWnd& window, WndCanvas& canvas, const WndRegion* restore,
                            uint8_t alpha, bool border);

// A bitmap with its lower-left corner at the point, optionally clipped to an outline in drawing
// coordinates; a missing width or height follows from the other and the bitmap's aspect.
void wndDrawImage(CBaseWnd& window, WndCanvas& canvas, const CYqDib* bitmap, const CGePoint& corner,
                  std::span<const CGePoint> outline, const WndRegion* restore, double width, double height);
void wndDrawDibRect(const CGeRect& rect, const CYqDib& bitmap, CBaseWnd& window, WndCanvas& canvas);
void wndDrawGridInRect(WndCanvas& canvas, double width, double height, double angle, const CGePoint& centre,
                       CBaseWnd& window);

// Drawing primitives: limits and shared helpers.
// The largest half size of a mark, so that a mark about any pixel of the view stays within the
// coordinates a device context draws.
inline constexpr int32_t kWndMarkHalfMax = kWndPixelLimit / 2;
// A pixel count from a size a host or a file set: rounded (trunc(v + 0.5)) and held within
// 0..kWndPixelLimit; not a number gives 0.
int32_t wndHeldPixels(double pixels);
// Host brush kinds 1..6 are hatch brushes, which fill opaque whatever their alpha.
inline constexpr int32_t kWndHostHatchFirst = 1;
inline constexpr int32_t kWndHostHatchLast = 6;
// The cosine and sine of the angle, from the cache when the angle is the last one asked for.
void wndCachedCosSin(double angle, double& cosine, double& sine);
