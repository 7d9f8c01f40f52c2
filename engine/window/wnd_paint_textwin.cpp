// ZvWindow::PaintTextWin: a window text in the device font its text style names, either of a
// fixed pixel height or scaled with the view (only its box while the view moves or in previews).
#include "engine/window/wnd_window.h"

#include "engine/database/db_textstyle.h"
#include "engine/entities/ent_textwin.h"
#include "engine/geometry/ge_transform.h"
#include "engine/window/wnd_painters.h"

#include <array>
#include <cmath>

namespace {

constexpr int32_t kTextWinWeight = 400;
constexpr size_t kTextWinFaceMax = 31;

// The text alignment of each alignment code of a fixed-size text; any other code is baseline left.
int32_t TextWinAlign(int32_t code)
{
    switch (code) {
    case 1:
    case 4:
        return kWndTaBaseline | kWndTaCenter;
    case 2:
    case 5:
        return kWndTaBaseline | kWndTaRight;
    case 6:
        return kWndTaTop | kWndTaLeft;
    case 7:
        return kWndTaTop | kWndTaCenter;
    case 8:
        return kWndTaTop | kWndTaRight;
    default:
        return kWndTaBaseline | kWndTaLeft;
    }
}

// The font of a text `height` pixels high (before the style's cell-height ratio) at the angle.
WndFontSpec TextWinFont(const ZvDbTextWin& text, double height, double angle)
{
    const ZvDbTextStyle* style = text.Style();
    const double heightRatio = style && style->ttHeightRatio > 0.0 ? style->ttHeightRatio : 1.0;
    const double widthRatio = style ? style->ttWidthRatio : 1.0;
    WndFontSpec spec;
    spec.height = wndFontPixels(height / heightRatio + 0.5);
    const double widthFactor = text.EffWidth();
    if (widthFactor != 1.0)
        spec.width = wndFontPixels(widthFactor * spec.height * widthRatio + 0.5);
    spec.escapement = wndFontEscapement(angle);
    spec.weight = kTextWinWeight;
    if (style)
        spec.face = style->FontName().substr(0, kTextWinFaceMax);
    return spec;
}

// Puts the string with the font and alignment at the pixel in the current pen's colour, on a
// transparent background; everything set is put back.
void PutTextWin(WndCanvas& canvas, const WndFontSpec& font, int32_t align, const WndPixel& at, std::u16string_view text)
{
    const WndCanvasStateScope kept(canvas);
    canvas.SetBkTransparent(true);
    canvas.SetTextAlign(align);
    canvas.SetTextColor(canvas.CurrentPen().spec.colour);
    canvas.SelectFont(canvas.MakeFont(font));
    canvas.PutText(at.x, at.y, text);
}

} // namespace

void ZvWindow::PaintTextWin(WndCanvas& canvas, const ZvDbTextWin& text, int32_t mode, const CGeXform* xform)
{
    if (text.IsPixelSized()) {
        CGePoint at = text.Position();
        geXformPoint(at, xform);
        PutTextWin(canvas, TextWinFont(text, std::fabs(text.Height()), text.Angle()), TextWinAlign(text.Align()),
                   DrwToPixel(at), text.Text());
        return;
    }

    std::array<CGePoint, 4> corners = text.Box();
    for (CGePoint& corner : corners)
        geXformPoint(corner, xform);
    const bool boxOnly = Panning() || mode != 0;
    if (paint.selected || boxOnly) {
        const std::array<WndPixel, 5> outline{DrwToPixel(corners[0]), DrwToPixel(corners[1]), DrwToPixel(corners[2]),
                                              DrwToPixel(corners[3]), DrwToPixel(corners[0])};
        canvas.Polyline(outline);
        if (boxOnly)
            return;
    }

    CGePoint insertion = text.BoxOrigin();
    double angle = text.Angle();
    double height = text.EffHeight();
    if (xform) {
        insertion = corners[0];
        angle = std::atan2(corners[1].y - corners[0].y, corners[1].x - corners[0].x);
        height = geDistance(corners[0], corners[3]);
    }
    if (!(pixelSize > 0.0))
        return;
    const WndFontSpec font = TextWinFont(text, height / pixelSize, angle);
    // A text too small for one pixel is not drawn in the device's default size.
    if (font.height < 1)
        return;
    PutTextWin(canvas, font, kWndTaBaseline | kWndTaLeft, DrwToPixel(insertion), text.Text());
}

void wndJoinTextWinPainter()
{
    wndRegisterTypePainter(kEntTypeTextWin, {[](ZvWindow& window, WndCanvas& canvas, ZvDbEntity& entity, int32_t mode,
                                                const CGeXform* xform) {
                                                 const auto* text = dynamic_cast<const ZvDbTextWin*>(&entity);
                                                 if (!text)
                                                     return false;
                                                 window.PaintTextWin(canvas, *text, mode, xform);
                                                 return true;
                                             },
                                             {}});
}
