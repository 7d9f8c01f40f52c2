// ZvDbAttrib: the layout of its alignments, the extents, regeneration and the hit test; the
// glyph walk, level of detail and regen mode are those of the single-line text.
#include "engine/entities/ent_attrib.h"

#include "engine/base/yqlist.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_state.h"
#include "engine/database/db_textstyle.h"
#include "engine/entities/ent_text.h"
#include "engine/entities/ent_text_walk.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_distance.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_rect.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_state.h"
#include "engine/geometry/ge_transform.h"

#include <array>

namespace {

// The sum of the advances of the display string at height h and width factor w, no spacing.
double AttribAdvanceSum(CYqFont& font, std::u16string_view display, double h, double w)
{
    // Only height and width factor are set here; rotation, slant and the mirror flags keep their
    // defaults, so the pen's x alone can serve as the width.
    YqGlyphPlace place;
    place.height = h;
    place.widthFactor = w;
    double width = 0.0;
    // A character without a glyph adds nothing, and an empty string returns 0, which Layout tests
    // for before it divides.
    for (const char16_t c : display)
        if (const CYqGlyph* glyph = font.GetGlyph(c, true)) {
            CGePoint pen;
            glyph->NextPosition(place, nullptr, pen);
            width = pen.x;
            // Each glyph starts where the last one ended, so the pen already holds the running
            // total and width needs no adding up.
            place.insertion = pen;
        }
    return width;
}

} // namespace

YqGlyphPlace ZvDbAttrib::FirstPlace() const
{
    // CalcExtents and Regen both start from this place, so the box and the drawn text agree. It
    // reads startPoint, height, width factor and angle, which Layout may change; after such a
    // change Layout has to run first.
    YqGlyphPlace place;
    place.insertion = startPoint;
    place.height = EffHeight();
    place.widthFactor = EffWidth();
    place.rotation = angle;
    place.oblique = EffOblique();
    place.upsideDown = IsUpsideDown();
    place.backward = IsBackward();
    return place;
}

void ZvDbAttrib::Layout()
{
    // Without a tag nothing is laid out, even for an attribute of a reference, which shows its
    // value. That is why Load and CopyFrom store the tag before the value.
    if (tag.empty() || !style)
        return;
    const double h = EffHeight();
    const double w = EffWidth();
    const std::u16string& display = DisplayText();
    CYqFont& font = style->Font();
    // For the fitted alignments both points are input and the angle follows from them; for the
    // others the angle is input and the second point is the result.
    if (IsFitAligned()) {
        startPoint = position;
        angle = geAngle(position, secondPoint);
        const double d = geDistance(position, secondPoint);
        // An empty display string measures nothing: the stored height or width factor stays.
        if (align == kTextAlignAligned) {
            // The width factor is kept and the height is solved for. Measured at height 1, a text
            // 4 long between points 10 apart gets height 10 / 4 = 2.5.
            const double w1 = AttribAdvanceSum(font, display, 1.0, w);
            if (w1 > 0.0)
                height = d / w1;
        } else {
            // Here the height is kept and the width factor gives way: a text 8 long at factor 1
            // between points 10 apart gets 10 / 8 = 1.25.
            const double w1 = AttribAdvanceSum(font, display, h, 1.0);
            if (w1 > 0.0)
                widthScale = d / w1;
        }
        laidOutLength = d;
        return;
    }
    const double width = AttribAdvanceSum(font, display, h, w);
    CGePoint start = position;
    // The code packs column and row: align 5 is column 2, row 1, so the start moves by the full
    // width and half the height. Column 0 and row 0 move nothing.
    const int32_t column = align % 3;
    const int32_t row = align / 3;
    // A mirrored text runs the other way from its start, so the shift changes sign: centred text 8
    // wide starts 4 left of the position, backward text 4 right of it.
    const double sx = IsBackward() ? 1.0 : -1.0;
    const double sy = IsUpsideDown() ? 1.0 : -1.0;
    if (column == 1)
        start.x += sx * width / 2;
    else if (column == 2)
        start.x += sx * width;
    if (row == 1)
        start.y += sy * h / 2;
    else if (row == 2)
        start.y += sy * h;
    // The shift was worked out for unrotated text; turning the start about the position keeps the
    // position as the anchor at every angle.
    geRotatePoint(start, position, angle);
    // The second point becomes the start plus the width along the angle, so a value stored earlier
    // is overwritten for these alignments.
    CGePoint end{width, 0.0};
    geRotatePoint(end, {0.0, 0.0}, angle);
    startPoint = start;
    secondPoint = start + end;
    laidOutLength = width;
}

void ZvDbAttrib::CalcExtents(CGeRect& out) const
{
    out = {};
    bool any = false;
    if (style)
        entWalkTextGlyphs(style->Font(), DisplayText(), FirstPlace(),
                          [&](char16_t, const CYqGlyph& glyph, const YqGlyphPlace& place) {
                              std::array<CGePoint, 4> box{};
                              uint32_t count = 0;
                              if (!glyph.ContourToPoints(place, 0, box, count, 0))
                                  return;
                              for (uint32_t k = 0; k < count; ++k) {
                                  // The first corner sets the rectangle outright, so the cleared
                                  // value of out never counts towards the box.
                                  if (!any)
                                      out = {box[k].x, box[k].y, box[k].x, box[k].y};
                                  else
                                      geRectExtend(box[k], out);
                                  any = true;
                              }
                          });
    // With no style or no outline, as for an empty text, a box about the position sized by the
    // effective height stands in.
    if (!any)
        out = geRectFromCentre(position, EffHeight(), EffHeight());
}

void ZvDbAttrib::Update()
{
    if (!style)
        return;
    // The layout must come before CalcExtents, which places the glyphs from the start point,
    // height and angle set here.
    Layout();
    // Cleared first, so that the flag also goes away when the style is no longer closed or has
    // become solid.
    flags &= ~kEntFlagClosed;
    if (style->Closed() && !style->Solid())
        flags |= kEntFlagClosed;
    CGeRect box;
    CalcExtents(box);
    SetExtents(box);
}

void ZvDbAttrib::Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const
{
    if (!style)
        return;
    const ZvDbDrawing* drw = GetDrawing();
    const int32_t drawingResolution = drw ? drw->settings.textResolution : dbState().settings.textResolution;
    const int32_t level =
        entTextDetailLevel(CurveResolution(), drawingResolution, EffHeight(), entFontOutlineCapable(style->Font()), xform, context.step);
    const std::u16string& display = DisplayText();
    CRegenBuffer* target = context.target;
    if (target && display.size() <= kTextRegenBufferMax) {
        const uint32_t regenMode = entTextRegenMode(*style, *this, *target);
        entWalkTextGlyphs(style->Font(), display, FirstPlace(), [&](char16_t c, const CYqGlyph& glyph, const YqGlyphPlace& place) {
            if (c != u' ')
                glyph.AddToPolyBuffer(context.target, place, regenMode, level);
        });
        // The glyphs were added untransformed; the transform is applied once to the target after
        // the walk.
        if (xform)
            CRegenBuffer::Transform(context.target, xform);
        return;
    }
    // Longer texts are drawn as display items, and the painter's buffer is left alone.
    const int32_t itemTag = style->Solid() ? kTextSolidTag : 0;
    entWalkTextGlyphs(style->Font(), display, FirstPlace(), [&](char16_t c, const CYqGlyph& glyph, const YqGlyphPlace& place) {
        if (c == u' ')
            return;
        CGePolyline outline;
        // At level 0 only contour 0 is added, with tag 0 even for a solid style.
        if (level == 0) {
            if (glyph.ContourToPolyline(place, 0, outline, 0)) {
                outline.Transform(xform);
                gePlineListAdd(items, outline, 0);
            }
            return;
        }
        // The contours are asked for by index until one is missing, so their number need not be
        // known.
        for (uint32_t i = 0; glyph.ContourToPolyline(place, i, outline, level); ++i) {
            if (xform)
                for (CGeVertex* v = outline.FirstVertex(); v; v = v->NextVertex())
                    geXformPoint(v->point, xform);
            gePlineListAdd(items, outline, itemTag);
        }
    });
}

bool ZvDbAttrib::HitRect(const CGeRect& rect, bool crossing, bool, double step) const
{
    return entTextHitRect(*this, rect, crossing, step);
}
