// ZvDbArcText: the characters placed along the circle, the start and end angles, extents,
// regeneration with the preview circle, the contour and the hit test.
#include "engine/entities/ent_arctext.h"

#include "engine/runtime/api_state.h"
#include "engine/base/yqlist.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_state.h"
#include "engine/database/db_textstyle.h"
#include "engine/entities/ent_text.h"
#include "engine/fonts/yqfont.h"
#include "engine/fonts/yqglyph.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_rect.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_state.h"
#include "engine/geometry/ge_transform.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

// The preview circle is drawn with this many points.
constexpr int kATextPreviewPoints = 32;

} // namespace

// Clockwise letters stand on the circle itself. Counter-clockwise ones have their tops toward the
// centre, so their baseline lies on the outer edge of the ring: with radius 10 and height 2 it
// runs at 12 and the tops reach back to 10.
double ZvDbArcText::BaselineRadius() const
{
    return clockwise ? radius : radius + EffHeight();
}

// The angles, the extents, the contour and the drawing all start from this expanded string, so
// lengths measured in one agree with placements made in another.
std::u16string ZvDbArcText::ExpandCodes() const
{
    return entExpandTextCodes(text);
}

// Sums in the same units as the walk but without the factor k, which the callers multiply in.
// Without a style there is no font to measure with, and the length is 0.
double ZvDbArcText::AlignedLength(std::u16string_view display) const
{
    if (!style)
        return 0.0;
    CYqFont& font = style->Font();
    const double unit = EffHeight() * EffWidth();
    double length = 0.0;
    for (size_t i = 0; i < display.size(); ++i) {
        const CYqGlyph* glyph = font.GetGlyph(display[i], true);
        if (!glyph)
            continue;
        // The last character counts with its glyph width instead of its advance, so that the gap
        // after it does not push a centred or end-aligned text off its angle.
        double term = (i + 1 == display.size() ? glyph->width : glyph->advance) * unit;
        if (charSpace > 0.0)
            term += term * charSpace;
        length += term;
    }
    return length;
}

// The one place where characters meet the circle: extents, display and contour pass their own
// callback, so a change here moves all of them together. It needs a radius above zero, because
// both k and the angles divide by it.
void ZvDbArcText::WalkPlaced(const std::u16string& display, const PlacedFn& fn) const
{
    if (!style)
        return;
    CYqFont& font = style->Font();
    const double h = EffHeight();
    const double w = EffWidth();
    const double r = BaselineRadius();
    // Counter-clockwise the baseline is longer than the inner circle, and k stretches the advances
    // to match. With radius 10 and height 2, k is 1.2 and r is 12, so an advance of 1 turns the
    // text by 1.2 / 12 = 0.1 radians, just as it would at radius 10.
    const double k = clockwise ? 1.0 : (radius + h) / radius;
    // Clockwise reading lowers the angle as the text goes on, counter-clockwise reading raises it.
    const double s = clockwise ? -1.0 : 1.0;
    // The distance from the text's start to the entity's angle: nothing for a start alignment,
    // half the length when centred, the whole length when the text ends there.
    const double shift = align == 0 ? 0.0 : (align == 1 ? k * AlignedLength(display) / 2 : k * AlignedLength(display));
    // Keeps letters upright where they are normally read: at the top of the circle (pi/2)
    // clockwise text gets rotation 0, and so does counter-clockwise text at the bottom (-pi/2).
    const double turn = clockwise ? -std::numbers::pi / 2 : std::numbers::pi / 2;
    double d = 0.0;
    for (const char16_t c : display) {
        const CYqGlyph* glyph = font.GetGlyph(c, true);
        if (!glyph)
            continue;
        // A blank is not handed to the callback, but it still moves d forward below.
        if (c != u' ') {
            const double a0 = angle + s * (d - shift) / r;
            const double b = glyph->width * h * w;
            // The middle of the glyph sets its rotation, while a0 is the angle at which its left
            // edge starts.
            const double am = geNormAngle(angle + s * (b / 2 + d - shift) / r);
            // The baseline becomes the tangent of the circle at the character's middle.
            const double sagitta = r * (1.0 - std::cos(b / (2 * r)));
            // The chord under a glyph cuts inside the circle, so the insertion is pushed outward
            // by the sagitta. For r = 10 and a glyph 2 wide that is 10 * (1 - cos 0.1), about
            // 0.05.
            YqGlyphPlace place;
            place.insertion = {centre.x + r * std::cos(a0) + sagitta * std::cos(am),
                               centre.y + r * std::sin(a0) + sagitta * std::sin(am)};
            place.height = h;
            place.widthFactor = w;
            place.rotation = am + turn;
            fn(*glyph, place);
        }
        const double advance = glyph->advance * h * w * k;
        d += advance;
        if (charSpace > 0.0)
            d += advance * charSpace;
    }
}

// Undoes the shift of the walk: clockwise at radius 10, a centred text 5 long starts 0.25 radians
// above the angle and ends 0.25 below it. Going through cosine and sine brings the sum back into
// one turn.
double ZvDbArcText::GetStartAngle() const
{
    if (align == 0)
        return angle;
    const double h = EffHeight();
    const double k = clockwise ? 1.0 : (radius + h) / radius;
    const double s = clockwise ? -1.0 : 1.0;
    const double length = AlignedLength(ExpandCodes());
    const double shift = align == 1 ? k * length / 2 : k * length;
    const double t = angle - s * shift / BaselineRadius();
    return geVectorAngle({std::cos(t), std::sin(t)});
}

// Mirrors the start angle: the reach is what remains of the length after the alignment point, so
// an end-aligned text answers its own angle directly.
double ZvDbArcText::GetEndAngle() const
{
    if (align == kATextAlignLast)
        return angle;
    const double h = EffHeight();
    const double k = clockwise ? 1.0 : (radius + h) / radius;
    const double s = clockwise ? -1.0 : 1.0;
    const double length = AlignedLength(ExpandCodes());
    const double reach = align == 1 ? k * length / 2 : k * length;
    const double t = angle + s * reach / BaselineRadius();
    return geVectorAngle({std::cos(t), std::sin(t)});
}

// Joins the boxes of the placed glyphs, taken from contour 0 at level 0. The first corner has to
// set the rectangle, since extending the zero rectangle would pull the origin into the result.
void ZvDbArcText::CalcExtents(CGeRect& out) const
{
    out = {};
    bool any = false;
    WalkPlaced(ExpandCodes(), [&](const CYqGlyph& glyph, const YqGlyphPlace& place) {
        std::array<CGePoint, 4> box{};
        uint32_t count = 0;
        if (!glyph.ContourToPoints(place, 0, box, count, 0))
            return;
        for (uint32_t i = 0; i < count; ++i) {
            if (!any) {
                out = {box[i].x, box[i].y, box[i].x, box[i].y};
                any = true;
            } else {
                geRectExtend(box[i], out);
            }
        }
    });
    // A text that placed nothing, such as an empty or blank one, takes the bounds of its circle:
    // centre (3, 4) and radius 10 give -7, -6, 13, 14.
    if (out.left == 0.0 && out.bottom == 0.0 && out.right == 0.0 && out.top == 0.0)
        out = {centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius};
}

// The closed flag follows the style, so it is cleared before being set again; otherwise a change
// to an open or solid style would leave it behind.
void ZvDbArcText::Update()
{
    flags &= ~kEntFlagClosed;
    if (style && style->Closed() && !style->Solid())
        flags |= kEntFlagClosed;
    CGeRect box;
    CalcExtents(box);
    SetExtents(box);
}

bool ZvDbArcText::PreviewSelectionAllows() const
{
    const ZvDbBlock* home = Block();
    return home && (home->Selection().Count() == 0 || !home->Selection().WholeMode());
}

void ZvDbArcText::AddPreviewCircle(CYqList& items, const CGeXform* xform) const
{
    const CGeCircle circle{radius, centre};
    CGePolyline outline;
    circle.ToPolyline(kATextPreviewPoints, outline, false, 0.0);
    if (xform)
        for (CGeVertex* v = outline.FirstVertex(); v; v = v->NextVertex())
            geXformPoint(v->point, xform);
    gePlineListAdd(items, outline, 0);
}

// The style is used unchecked, so the caller must have made sure there is one.
void ZvDbArcText::RegenItems(CYqList& items, const CGeXform* xform, const std::u16string& display, int32_t level) const
{
    const int32_t tag = style->Solid() ? kTextSolidTag : 0;
    WalkPlaced(display, [&](const CYqGlyph& glyph, const YqGlyphPlace& place) {
        CGePolyline outline;
        for (uint32_t i = 0; glyph.ContourToPolyline(place, i, outline, level); ++i) {
            if (xform)
                for (CGeVertex* v = outline.FirstVertex(); v; v = v->NextVertex())
                    geXformPoint(v->point, xform);
            gePlineListAdd(items, outline, level == 0 ? 0 : tag);
            // Level 0 draws only the box.
            if (level == 0)
                break;
        }
    });
}

void ZvDbArcText::Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const
{
    if (!style)
        return;
    const ZvDbDrawing* drw = GetDrawing();
    const int32_t drawingResolution = drw ? drw->settings.textResolution : dbState().settings.textResolution;
    const int32_t level = entTextDetailLevel(CurveResolution(), drawingResolution, EffHeight(),
                                             entFontOutlineCapable(style->Font()), xform, context.step);
    const std::u16string display = ExpandCodes();
    CRegenBuffer* target = context.target;
    // Both conditions are needed for the buffer path; a longer text falls through to display items
    // even when a buffer was given.
    if (target && display.size() <= kTextRegenBufferMax) {
        const uint32_t mode = entTextRegenMode(*style, *this, *target);
        WalkPlaced(display, [&](const CYqGlyph& glyph, const YqGlyphPlace& place) { glyph.AddToPolyBuffer(context.target, place, mode, level); });
        if (apiState().wndGripDragPainting && PreviewSelectionAllows()) {
            std::array<CGePoint, kATextPreviewPoints + 1> ring{};
            const CGeCircle circle{radius, centre};
            const int n = circle.GetPoints(0.0, kATextPreviewPoints, ring, false);
            if (n > 0)
                target->AppendPolygon(std::span(ring).first(static_cast<size_t>(n)), 1);
        }
        // The transform runs over the buffer once the glyphs and the ring are in it, so both must
        // be appended untransformed and before this step.
        if (xform)
            CRegenBuffer::Transform(context.target, xform);
        return;
    }
    // Longer texts are drawn as display items, and the painter's buffer is left alone.
    RegenItems(items, xform, display, level);
    if (IsQuiet() && Block() && PreviewSelectionAllows())
        AddPreviewCircle(items, xform);
}

// Works at detail level 1 and returns the number of lines added; contours without vertices are not
// counted.
int32_t ZvDbArcText::GetPath(CYqList& items, CYqList*, const CGeXform* xform)
{
    int32_t made = 0;
    WalkPlaced(ExpandCodes(), [&](const CYqGlyph& glyph, const YqGlyphPlace& place) {
        CGePolyline outline;
        for (uint32_t i = 0; glyph.ContourToPolyline(place, i, outline, 1); ++i) {
            const CGeVertex* first = outline.FirstVertex();
            const CGeVertex* last = outline.LastVertex();
            if (!first)
                continue;
            CGePoint a = first->point;
            CGePoint b = outline.IsClosed() ? first->point : last->point;
            geXformPoint(a, xform);
            geXformPoint(b, xform);
            geAddItemLine(a, b, items, 0);
            ++made;
        }
    });
    return made;
}

bool ZvDbArcText::HitRect(const CGeRect& rect, bool crossing, bool, double step) const
{
    // Taken from display items, so that a text too long for the regen buffer is tested as well.
    return entTextHitRect(*this, rect, crossing, step);
}

bool ZvDbArcText::Osnap(ZvSnapQuery&) const
{
    return false;
}
