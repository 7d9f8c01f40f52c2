// ZvDbDim's text: the glyph outlines of the measurement text at the level of detail its size on
// screen calls for, its frame and readable angle; and the output of a dimension's regeneration,
// as display items or into the current regeneration buffer, with lines broken at the text frame.
#include "engine/annotations/ann_dim.h"

#include "engine/database/db_dimstyle.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_settings.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_textstyle.h"
#include "engine/entities/ent_text.h"
#include "engine/fonts/yqfont.h"
#include "engine/fonts/yqglyph.h"
#include "engine/geometry/ge_distance.h"
#include "engine/geometry/ge_intersect.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_state.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace {

// A text angle within this of the upright limits is still turned to read left to right.
inline constexpr double kDimReadableSlack = 0.001;
// The frame a dimension line is broken at lies this share of the gap outside the text frame.
inline constexpr double kDimBreakOffset = 0.003;
// Polygon flags of filled arrowheads in a regeneration buffer.
inline constexpr uint8_t kDimFilledArrow = kRegenFirst | kRegenLast | kRegenFilled;

// A dimension style without a text style borrows the first record of the drawing's text style
// table. The result is null when there is no drawing either, so GlyphLevel and BuildText test it
// before use.
const ZvDbTextStyle* TextStyleOf(const ZvDbDimStyle& style, ZvDbDrawing* drw)
{
    if (style.TextStyle())
        return style.TextStyle();
    return drw ? static_cast<const ZvDbTextStyle*>(drw->TextStyles().FirstRecord()) : nullptr;
}

// The angle turned by pi unless the text already reads left to right.
double Readable(double angle)
{
    // The slack makes both vertical directions read the same way: pi/2 is kept, while 3pi/2 fails
    // both ranges and becomes 5pi/2, which is pi/2 again. An angle of exactly 0 also fails both,
    // so BuildText must not pass it in.
    if ((angle > 0.0 && angle < kGeHalfPi + kDimReadableSlack) ||
        (angle > 3.0 * kGeHalfPi + kDimReadableSlack && angle < kGeTwoPi - kDimReadableSlack))
        return angle;
    // The sum is not normalised and may pass 2pi, which does no harm to a rotation.
    return angle + kGePi;
}

} // namespace

// Level 0 tells BuildText to draw a plain box in place of glyphs; a higher level is handed to the
// font as the detail of the contours.
int32_t ZvDbDim::GlyphLevel(const ZvDbTextStyle* textStyle, double h, const CGeXform* xform, double step,
                            uint8_t modeValue) const
{
    if (modeValue >= 1 || !textStyle)
        return 0;
    const bool outline = entFontOutlineCapable(textStyle->Font());
    return entTextDetailLevel(CurveResolution(), DrawingSettings().textResolution, h, outline, xform, step);
}

// Lays the text out at the origin, centres it or lifts it, then turns it and moves it to the given
// point. Without a dimension style the height and gap are 0, and the result shrinks to a box of no
// size.
void ZvDbDim::BuildText(std::u16string_view text, const CGePoint& at, double angle, const CGeXform* xform,
                        double step, uint8_t modeValue, ZvDimText& out) const
{
    out.glyphs.Clear();
    out.asBox = false;
    out.glyphTag = 0;
    out.glyphFlags = 0;
    const ZvDbDimStyle* dimStyle = Style();
    const double h = dimStyle ? dimStyle->textHeight : 0.0;
    const double gap = dimStyle ? std::fabs(dimStyle->overallScale * dimStyle->textGap) : 0.0;
    // The sign of the text gap serves as a switch: a negative gap asks for a drawn frame, and its
    // absolute value is still the distance.
    const bool framed = dimStyle && dimStyle->textGap < 0.0;
    out.gap = gap;
    const ZvDbTextStyle* textStyle = dimStyle ? TextStyleOf(*dimStyle, GetDrawing()) : nullptr;

    const int32_t level = GlyphLevel(textStyle, h, xform, step, modeValue);
    if (CurveResolution() < 0 && step > 0.0 && textStyle && textStyle->Solid() && level > 0)
        out.glyphTag = kDimItemGlyphFill;

    // Laid out at the origin along +x; the box ends where the last glyph's ink ends.
    double pen = 0.0;
    double inkEnd = 0.0;
    if (textStyle) {
        CYqFont& font = textStyle->Font();
        CGePolyline contour;
        for (const char16_t c : text) {
            // A character the font has no glyph for is skipped whole and does not advance the pen.
            const CYqGlyph* glyph = font.GetGlyph(c, true);
            if (!glyph)
                continue;
            // A space moves the pen but leaves inkEnd alone, so trailing spaces do not widen the
            // frame. With height 2, glyph width 0.5 and advance 0.7, the text "1 " has its ink end
            // at 1.0, although the pen stands at 1.4 before the space is added.
            if (c != u' ') {
                if (level > 0) {
                    YqGlyphPlace place;
                    place.insertion = {pen, 0.0};
                    place.height = h;
                    // The contour index runs until the glyph reports no further contour; the one
                    // polyline is refilled on each pass and added to the list under the common
                    // tag.
                    for (uint32_t i = 0; glyph->ContourToPolyline(place, i, contour, level); ++i)
                        gePlineListAdd(out.glyphs, contour, out.glyphTag);
                }
                inkEnd = pen + glyph->width * h;
            }
            pen += glyph->advance * h;
        }
    }
    // The minimum and maximum below keep left, right, bottom and top in order even when a negative
    // height makes the width negative too.
    const double w = inkEnd;
    const double left = std::min(0.0, w);
    const double right = std::max(0.0, w);
    const double bottom = std::min(0.0, h);
    const double top = std::max(0.0, h);
    // The loop above measured the width at level 0 as well, so the box covers the same area as the
    // text it stands for.
    if (level == 0) {
        const std::array<CGePoint, 4> box{{{left, bottom}, {left, top}, {right, top}, {right, bottom}}};
        gePlineListAddPoints(out.glyphs, box, true, 0);
        out.asBox = true;
    }

    // By default the middle of the text lands on the origin. With a vertical placement the text is
    // lifted instead: for height 2.5 and gap 1 the text starts 1 above the origin and its frame at
    // 0, or, when framed, at 1.5 and 0.5.
    const double dx = -(left + right) / 2.0;
    double dy = -(bottom + top) / 2.0;
    if (dimStyle && dimStyle->textVertical != 0)
        dy = gap - bottom + (framed ? gap / 2.0 : 0.0);
    gePlineListMove(out.glyphs, dx, dy);
    out.frame = {{{left + dx - gap, bottom + dy - gap},
                  {left + dx - gap, top + dy + gap},
                  {right + dx + gap, top + dy + gap},
                  {right + dx + gap, bottom + dy - gap}}};
    // Taken before the turn, so it is the width along the text's own direction.
    out.frameWidth = right - left + 2.0 * gap;

    const double turn = angle == 0.0 ? 0.0 : Readable(angle);
    if (turn != 0.0) {
        gePlineListRotate(out.glyphs, {0.0, 0.0}, turn);
        for (CGePoint& p : out.frame)
            geRotatePoint(p, {0.0, 0.0}, turn);
    }
    // The move comes last because the turn above is about the origin; in the other order the text
    // would swing away from its point.
    gePlineListMove(out.glyphs, at.x, at.y);
    for (CGePoint& p : out.frame)
        p = p + at;

    if (out.asBox)
        out.glyphFlags = kRegenClosed;
    else if (textStyle && textStyle->Closed())
        out.glyphFlags = kRegenFilled;
}

// The output.

ZvDimOutput::ZvDimOutput(CYqList& items, const CGeXform* chain, const CRegenContext& context)
    : list(items), xform(chain), target(context.target), step(context.step), toBuffer(context.target != nullptr)
{
}

// Item lists have no mode and report 0, which leaves GlyphLevel free to choose real glyphs.
uint8_t ZvDimOutput::ModeValue() const
{
    return toBuffer ? target->mode : 0;
}

// Points for a buffer are stored untransformed, since Finish applies the transform to them later;
// points for the item list are transformed here. The other output methods keep the same division.
void ZvDimOutput::Point(const CGePoint& p)
{
    if (toBuffer) {
        CRegenBuffer::AddPoint(target, p);
        return;
    }
    CGePoint q = p;
    geXformPoint(q, xform);
    gePlineListAddPoint(list, q);
}

void ZvDimOutput::Segment(const CGePoint& a, const CGePoint& b)
{
    if (toBuffer) {
        CRegenBuffer::AddSegment(target, a, b);
        return;
    }
    CGePoint p = a;
    CGePoint q = b;
    geXformPoint(p, xform);
    geXformPoint(q, xform);
    gePlineListAddSegment(list, p, q);
}

void ZvDimOutput::Arrow(const ZvDbDimStyle& style, int32_t which, const CGePoint& tip, double angle)
{
    if (toBuffer) {
        std::array<CGePoint, kArrowOutlineMax> points{};
        int32_t count = 0;
        bool filled = false;
        // The count is capped at the array size, so the span cannot reach past the outline points.
        if (style.BuildArrowOutline(tip, which, points, count, filled, angle) && count > 0)
            target->AppendPolygon(
                std::span<const CGePoint>(points.data(), static_cast<size_t>(std::min(count, kArrowOutlineMax))),
                filled ? kDimFilledArrow : 0);
        return;
    }
    bool filled = false;
    if (!style.AddArrowOutline(which, tip, list, filled, angle))
        return;
    // AddArrowOutline has just appended the outline, so the list's last item is the arrowhead to
    // tag and transform.
    auto* item = static_cast<CItemPline*>(list.Last());
    item->tag = filled ? kDimItemFilled : 0;
    if (xform)
        item->Transform(xform);
}

void ZvDimOutput::Frame(const ZvDimText& text)
{
    if (toBuffer) {
        target->AppendPolygon(text.frame, kRegenClosed);
        return;
    }
    CItemPline* item = gePlineListAddPoints(list, text.frame, true, 0);
    if (item && xform)
        item->Transform(xform);
}

void ZvDimOutput::Glyphs(const ZvDimText& text)
{
    if (toBuffer) {
        CRegenBuffer::AddPlines(target, text.glyphFlags, text.glyphs);
        return;
    }
    // Remembers the end of the list before the copy, so that the loop below transforms just the
    // appended contours; a null end means the list was empty and the loop starts at its first
    // item.
    const CYqObject* before = list.Last();
    const auto* first = static_cast<const CItemPline*>(text.glyphs.First());
    // One tag is enough for the whole copy, because BuildText gives all contours of a text the
    // same one.
    gePlineListCopy(list, text.glyphs, false, first ? first->tag : 0);
    if (!xform)
        return;
    for (CYqObject* o = before ? before->Next() : list.First(); o; o = o->Next())
        static_cast<CItemPline*>(o)->Transform(xform);
}

int ZvDimText::Crossings(const CGePoint& start, const CGePoint& end,
                         std::span<CGePoint, kDimFrameCrossingsMax> hits) const
{
    CGePolyline outline;
    outline.SetPoints(frame, true);
    // The small offset keeps the broken line from touching the frame: a gap of 2 moves the outline
    // by 0.006.
    outline.Offset(kDimBreakOffset * gap);
    return geIntersectLinePoly(CGeLine{start, end}, outline, 0, hits);
}

void ZvDimOutput::Polyline(std::span<const CGePoint> points)
{
    if (toBuffer) {
        target->AppendPolygon(points, 0);
        return;
    }
    CItemPline* item = gePlineListAddPoints(list, points, false, 0);
    if (item && xform)
        item->Transform(xform);
}

// Draws a line with the part under the text left out. Without a crossing it is drawn whole.
void ZvDimOutput::BrokenPiece(const CGePoint& start, const CGePoint& end, const ZvDimText& text, bool bothSides)
{
    std::array<CGePoint, kDimFrameCrossingsMax> hits{};
    const int n = text.Crossings(start, end, hits);
    if (n <= 0) {
        Segment(start, end);
        return;
    }
    if (n == 1) {
        // A single crossing means one end lies within the text, so the piece towards the other end
        // is drawn. A start on the frame's edge counts as inside.
        if (gePointInPolygon(start, text.frame) != kGeOutside)
            Segment(hits[0], end);
        else
            Segment(start, hits[0]);
        return;
    }
    // The crossings come in no assumed order, so they are sorted by distance from the start. For a
    // line from 0 to 10 with hits at 7 and 3, the pieces are 0 to 3 and, with bothSides, 7 to 10.
    const bool firstNearer = geDistance(start, hits[0]) <= geDistance(start, hits[1]);
    const CGePoint& nearer = firstNearer ? hits[0] : hits[1];
    const CGePoint& farther = firstNearer ? hits[1] : hits[0];
    Segment(start, nearer);
    if (bothSides)
        Segment(farther, end);
}

// Call once, after the last output: it supplies the transform the buffer branches above left out,
// and a second call would apply it again. Items need nothing here.
void ZvDimOutput::Finish()
{
    if (toBuffer && xform)
        CRegenBuffer::Transform(target, xform);
}
