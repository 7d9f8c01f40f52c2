// The base library's marks on a canvas, from their one description in yqmarks.h.
#include "engine/window/wnd_draw_marks.h"

#include "engine/base/yqmarks.h"
#include "engine/window/wnd_draw.h"

#include <algorithm>
#include <array>

namespace {

// Every mark below passes its half size through here, so a negative one such as -3 is drawn as 0.
int32_t wndMarkHeld(int32_t half)
{
    return std::clamp(half, 0, kWndMarkHalfMax);
}

// Each stroke is a polyline of its own; a single run of four points would also join the end of the
// first stroke to the start of the second.
void wndMarkStrokes(WndCanvas& canvas, const std::array<YqMarkStroke, 2>& strokes)
{
    for (const YqMarkStroke& stroke : strokes) {
        const std::array<WndPixel, 2> line{WndPixel{stroke.from.x, stroke.from.y}, WndPixel{stroke.to.x, stroke.to.y}};
        canvas.Polyline(line);
    }
}

void wndMarkCorners(WndCanvas& canvas, const std::array<YqPixelPoint, 4>& c, bool filled)
{
    // The fifth point repeats the first because a polyline does not close itself; the filled
    // polygon does, so it takes just the first four.
    const std::array<WndPixel, 5> loop{WndPixel{c[0].x, c[0].y}, WndPixel{c[1].x, c[1].y}, WndPixel{c[2].x, c[2].y},
                                       WndPixel{c[3].x, c[3].y}, WndPixel{c[0].x, c[0].y}};
    if (filled)
        canvas.Polygon(std::span<const WndPixel>(loop.data(), 4));
    else
        canvas.Polyline(loop);
}

} // namespace

void wndMarkCross(WndCanvas& canvas, int32_t half, const WndPixel& at)
{
    wndMarkStrokes(canvas, yqCrossStrokes(wndMarkHeld(half), at.x, at.y));
}

void wndMarkXCross(WndCanvas& canvas, int32_t half, const WndPixel& at)
{
    wndMarkStrokes(canvas, yqXCrossStrokes(wndMarkHeld(half), at.x, at.y));
}

void wndMarkSquare(WndCanvas& canvas, int32_t half, bool filled, const WndPixel& at)
{
    const int32_t s = wndMarkHeld(half);
    // A half size of 0, or a negative one held to 0, becomes one pixel in the pen's colour, and
    // the filled flag then makes no difference.
    if (s == 0) {
        canvas.SetPixel(at.x, at.y, canvas.CurrentPen().spec.colour);
        return;
    }
    wndMarkCorners(canvas, yqSquareCorners(s, at.x, at.y), filled);
}

void wndMarkDiamond(WndCanvas& canvas, int32_t half, bool filled, const WndPixel& at)
{
    wndMarkCorners(canvas, yqDiamondCorners(wndMarkHeld(half), at.x, at.y), filled);
}

void wndMarkCircle(WndCanvas& canvas, int32_t half, bool filled, const WndPixel& at)
{
    const YqPixelRect b = yqCircleBox(wndMarkHeld(half), at.x, at.y);
    const WndPixelRect box{b.left, b.top, b.right, b.bottom};
    // An ellipse also paints its inside with the selected brush, so the unfilled circle is drawn
    // as an arc instead.
    if (filled) {
        canvas.Ellipse(box);
        return;
    }
    // Equal rays: the whole outline, unfilled.
    const WndPixel ray{b.right, at.y};
    canvas.Arc(box, ray, ray);
}
