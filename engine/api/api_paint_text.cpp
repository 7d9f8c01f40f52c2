// The paint fonts a host opens and closes, and the texts it paints with them: at a point in the
// paint text settings and an alignment, fitted between two points, along a circle, and as the
// human-readable line of the last barcode. Glyphs are flattened as finely as their pixel height
// needs and drawn only where they meet the view.
#include "engine/api/api_engine.h"
#include "engine/api/api_guard.h"
#include "engine/api/api_paint.h"
#include "engine/api/api_ptbuf.h"
#include "engine/api/api_text.h"
#include "engine/barcodes/bc_barcode.h"
#include "engine/database/db_fonts.h"
#include "engine/database/db_state.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Pixel heights up to each bound give the glyph fineness of its row (segments per curve).
constexpr std::array<int32_t, 7> kPaintFinenessBounds{8, 20, 50, 150, 450, 1000, 1500};
// Alignment shifts of zvPaint_DrawText: shares of the width and of the height, codes 0 to 8.
constexpr std::array<double, 9> kPaintAlignWidth{0.0, 0.5, 1.0, 0.0, 0.5, 1.0, 0.0, 0.5, 1.0};
constexpr std::array<double, 9> kPaintAlignHeight{0.0, 0.0, 0.0, 0.5, 0.5, 0.5, 1.0, 1.0, 1.0};
// The arc text's width scale outside this range counts as 1.
constexpr double kPaintArcScaleMin = 0.1;
constexpr double kPaintArcScaleMax = 10.0;
// The EAN slots of the human-readable line: digits per group and groups.
constexpr int32_t kPaintEan13Slots = 6;
constexpr int32_t kPaintEan8Slots = 4;

// A paint font of the interface's list; null for any other handle.
CYqFont* PaintFont(ZVHANDLE hFont)
{
    CYqFont* font = apiHandleGet<CYqFont>(hFont);
    return font && font->family == kFontFamily && apiPaintObjects().fonts.Contains(font) ? font : nullptr;
}

// The window's paint font, or the engine's first built-in font; null when there is none.
CYqFont* FontOf(ZvWindow& window)
{
    if (window.paintFont)
        return window.paintFont;
    DbFontManager& fonts = dbState().fonts;
    return fonts.slotCount > 0 ? fonts.slots[0].get() : nullptr;
}

// A font that has nothing of its name gives every character as an empty glyph.
bool FontHasGlyphs(const CYqFont& font)
{
    return font.IsTrueType() || font.GlyphCount() > 0;
}

int32_t Fineness(const ZvWindow& window, double height)
{
    double pixelSize = window.View().pixelSize;
    if (window.Panning() && wndState().panPixelSize)
        pixelSize *= 3.0;
    const double pixels = pixelSize > 0.0 ? std::round(height / pixelSize) : 0.0;
    int32_t fineness = 0;
    for (const int32_t bound : kPaintFinenessBounds)
        fineness += pixels > bound ? 1 : 0;
    return fineness;
}

// Draws one glyph when it meets the view: filled for filled fonts at a fineness above 0 when the
// settings ask, else its contours as lines.
void DrawGlyph(ZvWindow& window, const CYqFont& font, const CYqGlyph& glyph, const YqGlyphPlace& place,
               int32_t fineness)
{
    CYqList polygons;
    apiGlyphPolygons(glyph, place, fineness, polygons);
    if (polygons.Empty())
        return;
    CGeRect box;
    gePlineListExtents(polygons, box);
    if (!apiPaintTouchesView(window, box))
        return;
    const ApiPaintTextValues& text = apiEngine().globals.text;
    if (font.Filled() && text.filled && fineness > 0)
        wndDrawMpgon(window, *window.paint.canvas, polygons, true, text.border);
    else
        wndDrawMpgonLines(window, *window.paint.canvas, polygons);
}

// Width and height of the text's glyph outlines laid out at angle 0 from the origin.
bool MeasureText(CYqFont& font, const ApiPaintTextValues& text, std::u16string_view s, double& w, double& h)
{
    YqGlyphPlace place = apiTextPlace(text, CGePoint{});
    place.rotation = 0.0;
    CYqList polygons;
    for (const char16_t c : s) {
        const CYqGlyph* glyph = font.GetGlyph(c, true);
        if (!glyph)
            continue;
        if (c != u' ')
            apiGlyphPolygons(*glyph, place, 1, polygons);
        glyph->NextPosition(place, nullptr, place.insertion);
    }
    if (polygons.Empty())
        return false;
    CGeRect box;
    gePlineListExtents(polygons, box);
    w = box.right - box.left;
    h = box.top - box.bottom;
    return true;
}

// The text from the pen position with the settings, each glyph drawn where it meets the view.
void DrawRun(ZvWindow& window, CYqFont& font, const ApiPaintTextValues& text, const CGePoint& at,
             std::u16string_view s)
{
    if (!FontHasGlyphs(font))
        return;
    const int32_t fineness = Fineness(window, text.height);
    YqGlyphPlace place = apiTextPlace(text, at);
    for (const char16_t c : s) {
        const CYqGlyph* glyph = font.GetGlyph(c, true);
        if (!glyph)
            continue;
        if (c != u' ')
            DrawGlyph(window, font, *glyph, place, fineness);
        glyph->NextPosition(place, nullptr, place.insertion);
    }
}

// The start of an aligned text: (x, y) moved back by the alignment's shares of its size, turned
// with the text.
CGePoint AlignedStart(CYqFont& font, const ApiPaintTextValues& text, const CGePoint& at, std::u16string_view s)
{
    if (text.align < 1 || text.align > 8)
        return at;
    double w = 0.0;
    double h = 0.0;
    if (!MeasureText(font, text, s, w, h))
        return at;
    const size_t a = static_cast<size_t>(text.align);
    CGePoint start{at.x - kPaintAlignWidth[a] * w, at.y - kPaintAlignHeight[a] * h};
    geRotatePoint(start, at, text.angle);
    return start;
}

// The text's advances at height h and width scale k: each character's share of the line and the
// whole length, the last character counting its glyph width.
double RunLength(CYqFont& font, std::u16string_view s, double unit, double spacing, std::vector<double>& advances)
{
    advances.clear();
    double length = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const CYqGlyph* glyph = font.GetGlyph(s[i], true);
        const double advance = glyph ? unit * (glyph->advance + spacing) : 0.0;
        advances.push_back(advance);
        length += i + 1 == s.size() && glyph ? unit * glyph->width : advance;
    }
    return length;
}

} // namespace

void apiGlyphPolygons(const CYqGlyph& glyph, const YqGlyphPlace& place, int32_t segments, CYqList& out)
{
    const uint32_t contours = segments > 0 ? glyph.ContourCount() : std::min(glyph.ContourCount(), 1u);
    for (uint32_t n = 0; n < contours; ++n) {
        auto polygon = std::make_unique<CItemPline>(0);
        if (glyph.ContourToPolyline(place, n, *polygon, segments) && polygon->Count() > 0)
            (void)out.Append(std::move(polygon));
    }
}

YqGlyphPlace apiTextPlace(const ApiPaintTextValues& text, const CGePoint& at)
{
    YqGlyphPlace place;
    place.insertion = at;
    place.height = text.height;
    place.widthFactor = text.widthFactor;
    place.rotation = text.angle;
    place.oblique = text.oblique;
    place.upsideDown = text.upsideDown;
    place.backward = text.backward;
    place.gap = text.spacing;
    return place;
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvPaint_FontOpenZV(const ZVCHAR* szFontName)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        auto font = std::make_unique<CYqFont>(0);
        const std::u16string_view name = apiText(szFontName);
        bool found = false;
        if (CYqFont* builtIn = dbFontFind(name)) {
            font->Copy(*builtIn);
            found = true;
        }
        if (!found) {
            if (const ZvAvaFont* entry = dbFontFindAvailable(kFontFilterVector, name))
                font->LoadFile(dbFontFolderFile(entry->fileName), true);
        }
        font->SetName(name);
        const CYqFont* listed = apiPaintObjects().fonts.Append(std::move(font));
        return listed ? listed->Handle() : ZVHANDLE{0};
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvPaint_FontOpenTT(const ZVCHAR* szFontName, int32_t bBold, int32_t bItalic)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        auto font = std::make_unique<CYqFont>(0);
        const std::u16string_view name = apiText(szFontName);
        font->bold = bBold != 0;
        font->italic = bItalic != 0;
        const ZvAvaFont* entry = dbFontFindAvailable(kFontFilterTrueType, name);
        if (!(entry && font->CreateTrueType(entry->faceName, entry->fileName)))
            font->CreateTrueType(name);
        const CYqFont* listed = apiPaintObjects().fonts.Append(std::move(font));
        return listed ? listed->Handle() : ZVHANDLE{0};
    });
}

// Every window that still paints with the font goes back to its default font first.
extern "C" ZVAPI int32_t ZVCALL zvPaint_FontClose(ZVHANDLE hFont)
{
    return apiGuard(0, [&] {
        CYqFont* font = PaintFont(hFont);
        if (!font)
            return 0;
        for (ZvWindow* window : wndState().liveWindows) {
            if (window->paintFont == font)
                window->paintFont = nullptr;
        }
        return apiPaintObjects().fonts.Delete(font) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_FontSelect(ZVHANDLE hZvWnd, ZVHANDLE hFont)
{
    return apiGuard(0, [&] {
        ZvWindow* window = apiPaintWindow(hZvWnd);
        CYqFont* font = window ? PaintFont(hFont) : nullptr;
        if (!font)
            return 0;
        window->paintFont = font;
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_DrawText(ZVHANDLE hZvWnd, double X, double Y, const ZVCHAR* szText)
{
    return apiGuard(0, [&] {
        ZvWindow* window = apiPaintWindow(hZvWnd);
        CYqFont* font = window ? FontOf(*window) : nullptr;
        if (!font)
            return 0;
        const ApiPaintTextValues& text = apiEngine().globals.text;
        const std::u16string_view s = apiText(szText);
        DrawRun(*window, *font, text, AlignedStart(*font, text, CGePoint{X, Y}, s), s);
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_DrawText2(ZVHANDLE hZvWnd, double X1, double Y1, double X2, double Y2,
                                                  int32_t Align, const ZVCHAR* szText)
{
    return apiGuard(0, [&] {
        ZvWindow* window = apiPaintWindow(hZvWnd);
        CYqFont* font = window ? FontOf(*window) : nullptr;
        const CGePoint p1{X1, Y1};
        const CGePoint p2{X2, Y2};
        const double length = geDistance(p1, p2);
        if (!font || (Align != CAD_TA_ALIGNED && Align != CAD_TA_FIT) || !(length > 0.0) || !std::isfinite(length))
            return 0;
        // The settings change for this call only.
        ApiPaintTextValues text = apiEngine().globals.text;
        const std::u16string_view s = apiText(szText);
        double w = 0.0;
        double h = 0.0;
        if (!MeasureText(*font, text, s, w, h) || !(w > 0.0) || !(h > 0.0))
            return 0;
        text.angle = geAngle(p1, p2);
        text.align = 0;
        if (Align == CAD_TA_ALIGNED)
            text.height *= length / w;
        else
            text.widthFactor *= length / w;
        DrawRun(*window, *font, text, p1, s);
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_DrawArcText(ZVHANDLE hZvWnd, const ZVCHAR* szText, double X, double Y,
                                                    double Rad, double Ang0, int32_t bCW, double H, double WScale,
                                                    int32_t Align)
{
    return apiGuard(0, [&] {
        ZvWindow* window = apiPaintWindow(hZvWnd);
        CYqFont* font = window ? FontOf(*window) : nullptr;
        if (!font || !(Rad > 0.0) || !(H > 0.0) || !std::isfinite(Rad) || !std::isfinite(H))
            return 0;
        if (!FontHasGlyphs(*font))
            return 1;
        const double scale = WScale >= kPaintArcScaleMin && WScale <= kPaintArcScaleMax ? WScale : 1.0;
        const ApiPaintTextValues& settings = apiEngine().globals.text;
        const std::u16string_view s = apiText(szText);
        const double unit = H * scale;
        std::vector<double> advances;
        const double length = RunLength(*font, s, unit, settings.spacing, advances);
        // Clockwise the feet stand on the circle and the tops point out; counterclockwise the feet
        // stand on the circle H further out and the tops point in.
        const bool cw = bCW != 0;
        const double radius = cw ? Rad : Rad + H;
        const double sense = cw ? -1.0 : 1.0;
        double start = Ang0;
        if (Align == 1)
            start -= sense * length / 2.0 / Rad;
        else if (Align == 2)
            start -= sense * length / Rad;
        YqGlyphPlace place = apiTextPlace(settings, CGePoint{X, Y});
        place.height = H;
        place.widthFactor = scale;
        place.backward = false;
        const int32_t fineness = Fineness(*window, H);
        double along = 0.0;
        for (size_t i = 0; i < s.size(); ++i) {
            const CYqGlyph* glyph = font->GetGlyph(s[i], true);
            const double at = start + sense * along / Rad;
            along += advances[i];
            if (!glyph || s[i] == u' ')
                continue;
            const double width = unit * glyph->width / radius;
            const double middle = at + sense * width / 2.0;
            CGePoint foot;
            gePolarPoint(CGePoint{X, Y}, at, radius, foot);
            gePolarPoint(foot, middle, radius * (1.0 - std::cos(width / 2.0)), place.insertion);
            place.rotation = middle + sense * kGeHalfPi;
            DrawGlyph(*window, *font, *glyph, place, fineness);
        }
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_DrawTextBC(ZVHANDLE hZvWnd, ZVHANDLE /*hMpgon*/, double Gap, double Height,
                                                   int32_t Align, const ZVCHAR* szText)
{
    return apiGuard(0, [&] {
        ZvWindow* window = apiPaintWindow(hZvWnd);
        CYqFont* font = window ? FontOf(*window) : nullptr;
        const ApiLastBarcode& last = apiPaintObjects().lastBarcode;
        if (!font || !(Height > 0.0) || Align < 0 || Align > 2)
            return 0;
        if (last.symbology < 0)
            return 1;
        const ApiPaintTextValues& settings = apiEngine().globals.text;
        const double angle = apiEngine().globals.barcode.angle;
        const bool ean = bcIsEan(last.symbology);
        ApiPaintTextValues text = settings;
        text.height = Height;
        text.angle = angle;
        text.align = 0;
        text.widthFactor = ean ? 1.0 : settings.widthFactor;
        // The baseline lies (Gap + 1) x Height below the reference line.
        CGePoint down;
        gePolarPoint(CGePoint{}, angle - kGeHalfPi, (Gap + 1.0) * Height, down);
        const std::u16string_view s = apiText(szText);
        std::vector<double> advances;
        const double unit = Height * text.widthFactor;
        if (!ean) {
            const double length = RunLength(*font, s, unit, text.spacing, advances);
            const CGePoint& a = last.refs[0];
            const CGePoint& b = last.refs[1];
            CGePoint start = a;
            if (Align == 1)
                gePolarPoint(geMidpoint(a, b), angle, -length / 2.0, start);
            else if (Align == 2)
                gePolarPoint(b, angle, -length, start);
            DrawRun(*window, *font, text, start + down, s);
            return 1;
        }
        // EAN: the digits one per slot of the groups, stretched so that a slot holds one digit.
        const int32_t slots = last.symbology == kBcEan13 ? kPaintEan13Slots : kPaintEan8Slots;
        const double slot = geDistance(last.refs[1], last.refs[2]) / slots;
        const double total = RunLength(*font, s, unit, text.spacing, advances);
        if (!(slot > 0.0) || !(total > 0.0))
            return 1;
        text.widthFactor *= slot * static_cast<double>(s.size()) / total;
        const double digitUnit = Height * text.widthFactor;
        const auto drawDigit = [&](char16_t c, const CGePoint& slotStart, double slotWidth, bool rightAligned) {
            const CYqGlyph* glyph = font->GetGlyph(c, true);
            if (!glyph)
                return;
            const double w = digitUnit * glyph->width;
            const double shift = rightAligned ? -w : (slotWidth - w) / 2.0;
            CGePoint at;
            gePolarPoint(slotStart, angle, shift, at);
            DrawRun(*window, *font, text, at + down, std::u16string_view(&c, 1));
        };
        size_t i = 0;
        if (last.symbology == kBcEan13 && i < s.size())
            drawDigit(s[i++], last.refs[0], 0.0, true);
        for (const size_t group : {size_t{1}, size_t{3}}) {
            for (int32_t k = 0; k < slots && i < s.size(); ++k, ++i) {
                CGePoint slotStart;
                gePolarPoint(last.refs[group], angle, k * slot, slotStart);
                drawDigit(s[i], slotStart, slot, false);
            }
        }
        return 1;
    });
}
