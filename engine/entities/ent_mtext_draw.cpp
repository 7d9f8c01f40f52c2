// ZvDbMText: placing the laid-out characters, regeneration of glyphs, fraction bars and over- and
// underlines, extents, the contour, the wrap frame and the hit test.
#include "engine/entities/ent_mtext.h"

#include "engine/base/yqlist.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_state.h"
#include "engine/database/db_textstyle.h"
#include "engine/entities/ent_text.h"
#include "engine/fonts/yqfont.h"
#include "engine/fonts/yqglyph.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_rect.h"
#include "engine/geometry/ge_state.h"
#include "engine/geometry/ge_transform.h"

#include <array>

namespace {

// The glyph of a record; the placeholder with its inner mark for one without font.
const CYqGlyph& MTextGlyphOf(const ZvMTextChar& r)
{
    // A font that has no glyph for the code falls through to the placeholder as well, so the
    // callers always get a glyph to work with.
    if (r.font)
        if (const CYqGlyph* g = r.font->GetGlyph(r.code, true))
            return *g;
    // Built on first use and kept for the life of the program, so the returned reference stays
    // valid.
    static const CYqGlyph placeholder = [] {
        CYqGlyph g;
        g.MakeMissing(true);
        return g;
    }();
    return placeholder;
}

} // namespace

// Turns a point of the block's own axes by cosA and sinA and moves it to the insertion point. With
// position (3, 4) and a quarter turn, the local point (2, 1) lands on (3 - 1, 4 + 2) = (2, 6).
// Both factors are cached, so they must be renewed whenever the angle changes.
CGePoint ZvDbMText::Placed(double x, double y) const
{
    return {position.x + x * cosA - y * sinA, position.y + x * sinA + y * cosA};
}

// Turns a laid-out record into the placement a glyph call takes. The insertion comes from cosA and
// sinA through Placed, while the glyph turns by the angle itself, so the three must agree or the
// letters would lean away from their line.
YqGlyphPlace ZvDbMText::PlaceOf(const ZvMTextChar& r, bool stacked, bool mirrored) const
{
    YqGlyphPlace place;
    place.insertion = Placed(r.x, r.y + (stacked ? r.stackOffset : 0.0));
    place.height = r.height;
    place.widthFactor = r.widthFactor;
    place.oblique = r.oblique;
    place.rotation = angle;
    // AlignLines has already negated the x of the records of a mirrored text; this flag concerns
    // the glyph shape alone.
    place.backward = mirrored && mirror;
    return place;
}

// The bar starts where both stack parts start and runs for boxWidth, which Layout set to the wider
// of the two, at the bar's own offset from the baseline.
void ZvDbMText::GetBarPoints(const ZvMTextChar& r, CGePoint& start, CGePoint& end) const
{
    start = Placed(r.x, r.y + r.stackOffset);
    end = Placed(r.x + r.boxWidth, r.y + r.stackOffset);
}

// Gives the corners from the bottom left up and round to the bottom right, relative to the
// alignment: column is align % 3 and row is align / 3, counted from the bottom. For align 4, width
// 20 and height 6, left is -10 and bottom is -3, so the frame is centred on the insertion point.
// Returns false with the corners untouched when there is no positive wrap width or the alignment
// is out of range.
bool ZvDbMText::GetWrapFrame(std::array<CGePoint, 4>& corners) const
{
    if (!(wrapWidth > 0.0) || align < 0 || align > 8)
        return false;
    const double w = wrapWidth;
    const double h = LaidOutHeight();
    const int32_t column = align % 3;
    const int32_t row = align / 3;
    const double left = column == 0 ? 0.0 : column == 1 ? -w / 2 : -w;
    const double bottom = row == 0 ? 0.0 : row == 1 ? -h / 2 : -h;
    const std::array<CGePoint, 4> local{{{left, bottom}, {left, bottom + h}, {left + w, bottom + h}, {left + w, bottom}}};
    for (size_t k = 0; k < local.size(); ++k) {
        // The mirroring has to come before the rotation, as it does for the records, or a turned
        // text and its frame would part.
        const double x = mirror ? -local[k].x : local[k].x;
        corners[k] = Placed(x, local[k].y);
    }
    return true;
}

// Takes the first contour point as the starting box and widens it by the others. When no character
// yields a contour, out keeps what the caller put in, which Update relies on.
void ZvDbMText::CalcExtents(CGeRect& out) const
{
    bool any = false;
    for (const ZvMTextChar& r : Chars()) {
        if (r.code < 33)
            continue;
        std::array<CGePoint, 4> box{};
        uint32_t count = 0;
        // Detail 0 asks for the simplified contour, whose points have to fit the four places of
        // box.
        if (!MTextGlyphOf(r).ContourToPoints(PlaceOf(r, true, true), 0, box, count, 0))
            continue;
        for (uint32_t k = 0; k < count; ++k) {
            if (!any) {
                out = {box[k].x, box[k].y, box[k].x, box[k].y};
                any = true;
            } else {
                geRectExtend(box[k], out);
            }
        }
    }
}

// Brings the derived data in line with the properties. Layout comes first because the extents are
// measured from the records it rebuilds.
void ZvDbMText::Update()
{
    Layout();
    flags &= ~kEntFlagClosed;
    if (style && style->Closed() && !style->Solid())
        flags |= kEntFlagClosed;
    // Starts from the present extents, so a text with nothing to measure keeps them instead of
    // getting an undefined box.
    CGeRect box = Extents();
    CalcExtents(box);
    SetExtents(box);
}

// Adds the drawing as separate polylines, moving the points through xform before or as they are
// stored. Regen comes here when there is no buffer or the text is too long for it.
void ZvDbMText::RegenItems(CYqList& items, const CGeXform* xform, int32_t level) const
{
    const bool solid = style && style->Solid();
    const double barWidth = BaseHeight() * kMTextBarWidth;
    const auto segment = [&](CGePoint a, CGePoint b) {
        geXformPoint(a, xform);
        geXformPoint(b, xform);
        gePlineListAddSegment(items, a, b);
    };
    for (const ZvMTextChar& r : Chars()) {
        // Bars are handled ahead of the filter on low codes and without a glyph lookup, since
        // Layout gives their record no font.
        if (r.code == kMTextBarCode) {
            CGePoint a;
            CGePoint b;
            GetBarPoints(r, a, b);
            geXformPoint(a, xform);
            geXformPoint(b, xform);
            if (solid)
                gePlineListAddBand(items, a, b, barWidth);
            else
                gePlineListAddSegment(items, a, b);
            continue;
        }
        if (r.code < 32)
            continue;
        const YqGlyphPlace place = PlaceOf(r, true, true);
        const CYqGlyph& glyph = MTextGlyphOf(r);
        // A blank skips the outline but still reaches the line marks below, so an underline runs
        // on between words.
        if (r.code != u' ') {
            CGePolyline outline;
            // At level 0 one simplified outline stands for the character, and its over- and
            // underline are left out too.
            if (level == 0) {
                if (glyph.ContourToPolyline(place, 0, outline, 0)) {
                    outline.Transform(xform);
                    gePlineListAdd(items, outline, 0);
                }
                continue;
            }
            // The contours are asked for by index until the glyph has no further one.
            for (uint32_t i = 0; glyph.ContourToPolyline(place, i, outline, level); ++i) {
                if (xform)
                    for (CGeVertex* v = outline.FirstVertex(); v; v = v->NextVertex())
                        geXformPoint(v->point, xform);
                gePlineListAdd(items, outline, solid ? kTextSolidTag : 0);
            }
        }
        CGePoint a;
        CGePoint b;
        if (r.lineFlags & kMTextOverline) {
            glyph.OverlineSegment(a, b, place);
            segment(a, b);
        }
        if (r.lineFlags & kMTextUnderline) {
            glyph.UnderlineSegment(a, b, place);
            segment(a, b);
        }
    }
}

// Draws into the context's buffer when there is one and the text is short enough, otherwise into
// the item list. Without a style Layout makes no records, so there is nothing to draw.
void ZvDbMText::Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const
{
    if (!style)
        return;
    // The level is worked out once from the base height, so height codes inside the text do not
    // change it for single characters.
    const int32_t level = entTextDetailLevel(CurveResolution(), DrawingSettings().textResolution, BaseHeight(),
                                             entFontOutlineCapable(style->Font()), xform, context.step);
    CRegenBuffer* target = context.target;
    if (target && Chars().size() <= kTextRegenBufferMax) {
        const uint32_t mode = entTextRegenMode(*style, *this, *target);
        const double barWidth = BaseHeight() * kMTextBarWidth;
        for (const ZvMTextChar& r : Chars()) {
            if (r.code == kMTextBarCode) {
                CGePoint a;
                CGePoint b;
                GetBarPoints(r, a, b);
                if (style->Solid())
                    CRegenBuffer::AddWideSegment(context.target, a, b, barWidth);
                else
                    CRegenBuffer::AddSegment(context.target, a, b);
                continue;
            }
            if (r.code < 32)
                continue;
            const YqGlyphPlace place = PlaceOf(r, true, true);
            const CYqGlyph& glyph = MTextGlyphOf(r);
            if (r.code != u' ') {
                if (level == 0) {
                    CGePolyline box;
                    if (glyph.ContourToPolyline(place, 0, box, 0))
                        CRegenBuffer::AddPolyline(box, *target, kRegenClosed);
                    continue;
                }
                glyph.AddToPolyBuffer(context.target, place, mode, level);
            }
            CGePoint a;
            CGePoint b;
            if (r.lineFlags & kMTextOverline) {
                glyph.OverlineSegment(a, b, place);
                CRegenBuffer::AddSegment(context.target, a, b);
            }
            if (r.lineFlags & kMTextUnderline) {
                glyph.UnderlineSegment(a, b, place);
                CRegenBuffer::AddSegment(context.target, a, b);
            }
        }
        // The buffer is filled with untransformed points and moved once at the end; transforming a
        // point earlier would apply xform to it twice.
        if (xform)
            CRegenBuffer::Transform(context.target, xform);
        return;
    }
    RegenItems(items, xform, level);
}

// Returns the number of line items added, so 0 means that no character gave a contour.
int32_t ZvDbMText::GetPath(CYqList& items, CYqList*, const CGeXform* xform)
{
    int32_t made = 0;
    for (const ZvMTextChar& r : Chars()) {
        // Blanks, non-breaking spaces and fraction bars have no contour.
        if (r.code < 33 || !r.font)
            continue;
        const CYqGlyph& glyph = MTextGlyphOf(r);
        const YqGlyphPlace place = PlaceOf(r, false, false);
        CGePolyline outline;
        for (uint32_t i = 0; glyph.ContourToPolyline(place, i, outline, 1); ++i) {
            const CGeVertex* first = outline.FirstVertex();
            // An outline without vertices is passed over, and the search goes on with the next
            // contour of the same glyph.
            if (!first)
                continue;
            CGePoint a = first->point;
            CGePoint b = outline.IsClosed() ? first->point : outline.LastVertex()->point;
            geXformPoint(a, xform);
            geXformPoint(b, xform);
            geAddItemLine(a, b, items, 0);
            ++made;
        }
    }
    return made;
}

bool ZvDbMText::HitRect(const CGeRect& rect, bool crossing, bool, double step) const
{
    return entTextHitRect(*this, rect, crossing, step);
}
