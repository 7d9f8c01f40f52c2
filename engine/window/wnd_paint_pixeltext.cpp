// ZvWindow::PaintPixelText: a text whose height is a number of pixels, in a device font.
#include "engine/window/wnd_window.h"

#include "engine/database/db_textstyle.h"
#include "engine/entities/ent_text.h"
#include "engine/geometry/ge_transform.h"
#include "engine/window/wnd_painters.h"

#include <array>

namespace {

// Heights down to this many pixels take the default GUI font unless the text is turned.
constexpr int32_t kPixelTextGuiFontLimit = -5;
constexpr int32_t kPixelTextWeight = 400;

// The text alignment of each alignment code; any other code is bottom left.
int32_t PixelTextAlign(int32_t code)
{
    // Indexed by the code in three rows (bottom, baseline, top) of left, centre, right: code 4 is
    // row 1, column 1, so baseline centre.
    static constexpr std::array<int32_t, 9> aligns{
        kWndTaBottom | kWndTaLeft,     kWndTaBottom | kWndTaCenter,   kWndTaBottom | kWndTaRight,
        kWndTaBaseline | kWndTaLeft,   kWndTaBaseline | kWndTaCenter, kWndTaBaseline | kWndTaRight,
        kWndTaTop | kWndTaLeft,        kWndTaTop | kWndTaCenter,      kWndTaTop | kWndTaRight};
    return code >= 0 && code < static_cast<int32_t>(aligns.size()) ? aligns[static_cast<size_t>(code)]
                                                                    : kWndTaBottom | kWndTaLeft;
}

} // namespace

// The colour comes from the canvas's current pen, so the caller selects the text's pen beforehand.
// The transform moves only the anchor point; height and angle are the text's own, even inside a
// scaled or turned block reference.
void ZvWindow::PaintPixelText(const ZvDbText& text, WndCanvas& canvas, const CGeXform* xform)
{
    const WndCanvasStateScope kept(canvas);
    canvas.SetBkTransparent(true);
    canvas.SetTextAlign(PixelTextAlign(text.Align()));
    canvas.SetTextColor(canvas.CurrentPen().spec.colour);

    // A height of zero stands for the style's height; without a style it stays zero.
    double height = text.Height();
    if (height == 0.0 && text.Style())
        height = text.Style()->height;
    const int32_t pixels = wndFontPixels(height);
    // Large heights are the more negative ones, hence the less-than: -12 gets a font of its own
    // size, while -5 or -3 with angle 0 takes the default font.
    const bool turnedOrLarge = text.Angle() != 0.0 || pixels < kPixelTextGuiFontLimit;
    if (turnedOrLarge) {
        WndFontSpec spec;
        spec.height = pixels;
        spec.escapement = wndFontEscapement(text.Angle());
        spec.weight = kPixelTextWeight;
        canvas.SelectFont(canvas.MakeFont(spec));
    } else {
        canvas.SelectFont(canvas.MakeFont(WndFontSpec{}));
    }

    CGePoint at = text.Position();
    geXformPoint(at, xform);
    // The offsets are added after the conversion to pixels, so they keep their length at any zoom.
    // Pixel y grows downwards, so a positive PixelDy lifts the text: pixel (200, 100) with offsets
    // 5 and 3 gives (205, 97).
    const WndPixel pixel = DrwToPixel(at);
    canvas.PutText(pixel.x + text.PixelDx(), pixel.y - text.PixelDy(), text.Text());
}

void wndJoinPixelTextPainter()
{
    wndRegisterTypePainter(kEntTypeText, {[](ZvWindow& window, WndCanvas& canvas, ZvDbEntity& entity, int32_t,
                                             const CGeXform* xform) {
                                              const auto* text = dynamic_cast<const ZvDbText*>(&entity);
                                              // False leaves a text that is not pixel-sized to the
                                              // generic painting.
                                              if (!text || !text->IsPixelSized())
                                                  return false;
                                              window.PaintPixelText(*text, canvas, xform);
                                              return true;
                                          },
                                          {}});
}
