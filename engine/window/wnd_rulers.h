// The rulers beside a drawing window's view: their scale, marks and labels worked out from the
// view, their painting on a canvas, the plain frames shown while they are off, and the corner.
#pragma once

#include "engine/base/yqpixel.h"
#include "engine/window/wnd_canvas.h"

#include <cstdint>
#include <string>
#include <vector>

class CBaseWnd;

// The width of a ruler, the corner square at the top of the left ruler and the offsets of its
// marks across it, counted from its outer edge.
inline constexpr int32_t kWndRulerWidth = 19;
inline constexpr int32_t kWndRulerInner = 18;
inline constexpr int32_t kWndRulerMinorEnd = 13;
inline constexpr int32_t kWndRulerFifthEnd = 9;
inline constexpr int32_t kWndRulerDotFirst = 15;
inline constexpr int32_t kWndRulerDotSecond = 16;
inline constexpr int32_t kWndRulerCornerSize = 18;
inline constexpr int32_t kWndRulerCornerAt = 1;
inline constexpr int32_t kWndRulerFontHeight = 11;
// A horizontal scroll bar takes this much of the view's height.
inline constexpr int32_t kWndRulerHScrollHeight = 17;

// The scale: a major step spans at least this many pixels; it starts at 0.001 and is multiplied by
// 10 at most 7 times; a minor step is a tenth of it, labelled past 25 pixels (the fifth past 10)
// and dotted past 40.
inline constexpr double kWndRulerMajorPixels = 80.0;
inline constexpr double kWndRulerStepStart = 0.001;
inline constexpr int32_t kWndRulerStepPowers = 7;
inline constexpr double kWndRulerDecade = 10.0;
inline constexpr double kWndRulerMinorLabelPixels = 25.0;
inline constexpr double kWndRulerFifthLabelPixels = 10.0;
inline constexpr double kWndRulerDotPixels = 40.0;

inline constexpr YqColour kWndRulerBackground = yqRgb(240, 240, 240);
inline constexpr YqColour kWndRulerTickColour = yqRgb(255, 0, 0);
inline constexpr YqColour kWndRulerTextColour = 0;
inline constexpr YqColour kWndRulerDotColour = 0;
inline constexpr YqColour kWndRulerBorderColour = 0;
// The corner bitmap's white is left out.
inline constexpr YqColour kWndRulerCornerKey = yqRgb(255, 255, 255);

// The major step for the pixel size; 0 when even the largest step spans too few pixels (or the
// pixel size is no size).
double wndRulerMajorStep(double pixelSize);
// A ruler's label: three decimals, trailing zeros and then a trailing full stop removed.
std::u16string wndRulerLabel(double value);

enum class WndRulerMarkKind : uint8_t { Major, Minor, Fifth, Dot };

// One mark along a ruler: its value, its pixel along the ruler and its label (empty: none).
struct WndRulerMark {
    WndRulerMarkKind kind = WndRulerMarkKind::Major;
    double value = 0.0;
    int32_t pos = 0;
    std::u16string label;
};

// A ruler along one axis of the view: the values first .. last shown, the pixel size, the length
// in pixels, and where a value lies: base + trunc(direction * (value - reference) / pixel size
// + 0.5). The left ruler runs downwards (direction -1 from the visible top), the top ruler to
// the right (direction 1 from the visible left).
struct WndRulerAxis {
    double first = 0.0;
    double last = 0.0;
    double pixelSize = 1.0;
    double reference = 0.0;
    int32_t direction = 1;
    int32_t base = 0;
    int32_t length = 0;
};

int32_t wndRulerPos(const WndRulerAxis& axis, double value);
// The marks of a ruler. The majors are counted by index from floor(first / step), no more of them
// than the ruler's length can show, so a view far from the origin ends as any other.
std::vector<WndRulerMark> wndRulerMarks(const WndRulerAxis& axis);

// One ruler as it is painted: its bitmap's size, the axis, and the window's flags.
struct WndRulerSpec {
    bool vertical = false;
    int32_t width = 0;
    int32_t height = 0;
    WndRulerAxis axis;
    bool border = false;
    // Left ruler: the window has a tab strip (no border along the bottom); the corner bitmap.
    bool tabStrip = false;
    WndNativeHandle corner = nullptr;
};

// The left (vertical) or top ruler of a window, from its placement and view.
WndRulerSpec wndRulerSpecOf(const CBaseWnd& window, bool vertical);
// Paints the ruler into a canvas of its size.
void wndPaintRuler(WndCanvas& canvas, const WndRulerSpec& spec);
// A frame while the rulers are off: the area being repainted in the ruler background and the lines
// of its side (0 left, 1 top, 2 right, 3 bottom).
void wndPaintFrameArea(WndCanvas& canvas, const WndPixelRect& area, int32_t side);
// The hand cursor over the corner square, when a corner bitmap is set.
void wndRulerCornerCursor(CBaseWnd& window, int32_t row);
