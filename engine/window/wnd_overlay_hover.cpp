// The hover text a host shows over the view, and the paint layers the overlays lend the paint.
#include "engine/window/wnd_overlay.h"

#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_window.h"

#include <algorithm>
#include <array>

namespace {

// The alignment codes 1..8 as the canvas takes them; any other code is bottom-left.
constexpr std::array<int32_t, 9> kHoverAligns{
    kWndTaLeft | kWndTaBottom,       kWndTaCenter | kWndTaBottom,   kWndTaRight | kWndTaBottom,
    kWndTaLeft | kWndTaBaseline,     kWndTaCenter | kWndTaBaseline, kWndTaRight | kWndTaBaseline,
    kWndTaLeft | kWndTaTop,          kWndTaCenter | kWndTaTop,      kWndTaRight | kWndTaTop,
};

} // namespace

int32_t wndHoverAlign(int32_t code)
{
    // The range test comes before the cast, because a negative code turned into size_t would index
    // far past the table. Code 5 gives right and baseline; 0, 9 and -1 all give entry 0.
    return code >= 1 && code <= 8 ? kHoverAligns[static_cast<size_t>(code)] : kHoverAligns[0];
}

// Null and empty text both mean no hover text. The position and alignment are stored only with a
// real text, so clearing leaves the old ones behind, unread while text[0] is zero.
void ZvWindow::SetHoverText(const char16_t* text, int32_t x, int32_t y, int32_t align)
{
    std::u16string_view shown = text ? std::u16string_view(text) : std::u16string_view();
    if (shown.empty()) {
        // Nothing was shown, so nothing changes on the view and the redraw is spared.
        if (hover.text[0] == u'\0')
            return;
        hover.text.fill(u'\0');
        Redraw();
        return;
    }
    if (shown.size() > kWndHoverTextMax) {
        shown = shown.substr(0, kWndHoverTextMax);
        // Never half of a surrogate pair.
        if (shown.back() >= 0xD800 && shown.back() <= 0xDBFF)
            shown.remove_suffix(1);
    }
    // The whole buffer is zeroed before the copy, so a shorter text leaves no tail of a longer one
    // and the first zero marks the end.
    hover.text.fill(u'\0');
    std::copy(shown.begin(), shown.end(), hover.text.begin());
    hover.pos = {x, y};
    hover.align = static_cast<uint32_t>(wndHoverAlign(align));
    Redraw();
}

void ZvWindow::PaintHoverText(WndCanvas& canvas)
{
    if (hover.text[0] == u'\0')
        return;
    // The length is found by the first zero within the array's bounds, so a text that fills the
    // buffer to its end is still read correctly.
    const auto end = std::find(hover.text.begin(), hover.text.end(), u'\0');
    const WndCanvasStateScope kept(canvas);
    canvas.SelectFont(canvas.MakeFont({}));
    canvas.SetTextAlign(static_cast<int32_t>(hover.align));
    // The background is opaque so that the text stays readable over whatever the drawing has
    // painted beneath it.
    canvas.SetBkTransparent(false);
    canvas.SetTextColor(InfoText());
    canvas.SetBkColor(InfoBg());
    canvas.PutText(hover.pos.x, hover.pos.y,
                   std::u16string_view(hover.text.data(), static_cast<size_t>(end - hover.text.begin())));
}

void wndInstallOverlayLayers(WndHooks& hooks)
{
    WndPaintLayers& layers = hooks.paint;
    layers.paper = [](ZvWindow& window, WndCanvas& canvas) { return window.PaintPaper(canvas); };
    layers.gridLines = [](ZvWindow& window, WndCanvas& canvas) { window.PaintGridLines(canvas); };
    layers.snapArea = [](ZvWindow& window, WndCanvas& canvas) { window.PaintSnapRect(canvas); };
    // The node grid is optional, and the pointer is tested here because PaintNodeGrid receives it
    // dereferenced.
    layers.nodeGrid = [](ZvWindow& window, WndCanvas& canvas) {
        if (window.nodeGrid)
            window.PaintNodeGrid(canvas, *window.nodeGrid, window.nodeGridMode, window.nodeGridLine,
                                 window.nodeGridNode);
    };
    layers.captionBox = [](ZvWindow& window, WndCanvas& canvas, std::u16string_view text, const WndPixel& at) {
        wndDrawCaptionBox(canvas, window, at.x, at.y, true, text);
    };
    layers.gridDots = [](ZvWindow& window, WndCanvas& canvas) { window.PaintGridDots(canvas); };
    layers.hoverText = [](ZvWindow& window, WndCanvas& canvas) { window.PaintHoverText(canvas); };
}
