// libFuzzer target of the paint exports: a host paints with any values into a drawing window,
// whose line-weight, zoom, print and pan settings change between the calls, and paints again
// after a paint has ended. No call may crash; every pen made is one a canvas draws (its width
// within 1..kWndPenWidthMax), and outside a paint nothing is made and nothing drawn.
//
// Input: steps of 18 bytes: the call (first byte), a small value (second byte), then two reals
// of 8 bytes each.
#include "engine/api/api_frame.h"
#include "engine/window/tests/wnd_basewnd_test_access.h"
#include "engine/window/wnd_canvas_record.h"
#include "engine/window/wnd_paint_objects.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

// One byte of call, one of small value and two reals: 1 + 1 + 8 + 8. A shorter tail of the input
// is ignored.
constexpr size_t kPaintFuzzStep = 18;
// Must match the switch below: cases 0 to 14, and 15 falls to the default that opens or ends the
// paint.
constexpr int kPaintFuzzCalls = 16;

void PaintFuzzCheck(bool ok)
{
    if (!ok)
        std::abort();
}

// A handle of 0 passes in either state, since a pen may be refused during a paint too. Any other
// handle must come from within a paint and lead to a pen whose width lies in the range.
void PaintFuzzPen(ZVHANDLE hPen, bool painting)
{
    PaintFuzzCheck(painting || hPen == 0);
    if (hPen == 0)
        return;
    const CPaintPen* pen = apiHandleGet<CPaintPen>(hPen);
    PaintFuzzCheck(pen != nullptr);
    PaintFuzzCheck(pen->pen->spec.width >= 1 && pen->pen->spec.width <= kWndPenWidthMax);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Only its address is used, as the parent window given to the engine.
    static int parentTag = 0;
    const ZVHANDLE hWnd = zvCreateWindow(&parentTag, CAD_WS_DEFAULT);
    ZvWindow* window = apiHandleGet<ZvWindow>(hWnd);
    if (!window)
        std::abort();
    const ZVHANDLE hImage = zvPaint_ImageAdd(1);
    // This setting is shared by the whole process and case 3 changes it, so it is kept here and
    // put back before returning; otherwise one input's result would depend on the inputs run
    // before it.
    const bool panLineWeights = wndState().panLineWeights;
    WndRecordingCanvas canvas(400, 300);
    // Optionals let the scopes be ended by hand, before the window they refer to is deleted.
    std::optional<WndPaintModeScope> modes;
    modes.emplace(*window);
    std::optional<WndHostPaintScope> scope;
    scope.emplace(*window, canvas);
    ZVHANDLE lastPen = 0;
    ZVHANDLE lastBrush = 0;
    for (size_t at = 0; at + kPaintFuzzStep <= size; at += kPaintFuzzStep) {
        const uint8_t* step = data + at;
        const int32_t small = static_cast<int8_t>(step[1]);
        double a = 0.0;
        double b = 0.0;
        int32_t word = 0;
        uint32_t colour = 0;
        // The word and the colour are the first four bytes of the two reals, so one step feeds
        // whole numbers and reals from the same input. Copying avoids unaligned reads, as the step
        // begins at any byte.
        std::memcpy(&a, step + 2, sizeof(a));
        std::memcpy(&b, step + 10, sizeof(b));
        std::memcpy(&word, step + 2, sizeof(word));
        std::memcpy(&colour, step + 10, sizeof(colour));
        // Taken before the call, because the default case changes it: a step that opens a paint is
        // still judged as outside one, so opening must draw nothing.
        const bool painting = scope.has_value();
        const size_t opsBefore = canvas.ops.size();
        switch (step[0] % kPaintFuzzCalls) {
        case 0:
            zvPropPutInt(hWnd, CAD_PROP_WND_LWMODE, small);
            break;
        case 1:
            zvPropPutFloat(hWnd, CAD_PROP_WND_LWSCALE, a);
            break;
        case 2:
            window->SetPixelSize(a);
            break;
        case 3:
            // Each low bit of the small value is one switch. With 5 (binary 0101), printing and
            // panLineWeights are on, while panning and scaleLineweights are off.
            modes->SetPrinting((small & 1) != 0);
            CBaseWndTestAccess::StorePanning(*window, (small & 2) != 0);
            wndState().panLineWeights = (small & 4) != 0;
            window->printParams.params.scaleLineweights = (small & 8) != 0;
            window->printParams.params.scale = a;
            break;
        case 4:
            // The handle is kept even after its paint has ended, so later steps also select pens
            // left over from an earlier paint. A refused create stores 0.
            lastPen = zvPaint_PenCreate(hWnd, word, colour, a, small);
            PaintFuzzPen(lastPen, painting);
            break;
        case 5:
            lastBrush = zvPaint_BrushCreate(hWnd, word, colour, small, static_cast<int32_t>(colour >> 8));
            PaintFuzzCheck(painting || lastBrush == 0);
            break;
        case 6:
            // Selecting by handle must answer 0 outside a paint. The selections by ID have no such
            // check on their result.
            PaintFuzzCheck(zvPaint_PenSelect(hWnd, lastPen) == 0 || painting);
            PaintFuzzCheck(zvPaint_BrushSelect(hWnd, lastBrush) == 0 || painting);
            zvPaint_PenSelectID(hWnd, small);
            zvPaint_BrushSelectID(hWnd, word);
            break;
        case 7:
            zvPaint_DrawLine(hWnd, a, b, b, a);
            break;
        case 8:
            zvPaint_DrawRect(hWnd, a, b, b, a);
            break;
        case 9:
            zvPaint_DrawRect2(hWnd, a, b, b, a);
            break;
        case 10:
            zvPaint_DrawPoint(hWnd, a, b, small, b);
            break;
        case 11:
            zvPaint_DrawXline(hWnd, a, b, b, small);
            break;
        case 12:
            window->MoveCursorTo({a, b});
            zvPaint_DrawPickBox(hWnd);
            break;
        case 13:
            zvPaint_DrawImage(hWnd, hImage, a, b, b, small, colour, 0);
            break;
        case 14:
            // A negative small value passes a pen's handle where an image's belongs, so handles of
            // the wrong kind are tried as well.
            zvPaint_DrawImage2(hWnd, small < 0 ? lastPen : hImage, a, a, b, b, small, colour, 0);
            break;
        default:
            if (scope)
                scope.reset();
            else
                scope.emplace(*window, canvas);
            break;
        }
        // The recorded operations may grow only if a paint was open when the step began.
        PaintFuzzCheck(painting || canvas.ops.size() == opsBefore);
    }
    // The paint scope was made last and goes first, then the modes; both were built on the window,
    // so they must end before it is deleted.
    scope.reset();
    modes.reset();
    wndState().panLineWeights = panLineWeights;
    wndPaintImagesFree();
    zvDeleteWindow(hWnd);
    return 0;
}
