// ZvDbText: glyph placement along the display string, the layout of the eleven alignments, the
// box and its corners, extents, the level of detail, regeneration, the contour and the hit test.
#include "engine/entities/ent_text.h"
#include "engine/entities/ent_text_walk.h"

#include "engine/base/yqlist.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_filling.h"
#include "engine/database/db_state.h"
#include "engine/database/db_textstyle.h"
#include "engine/fonts/fonts_state.h"
#include "engine/fonts/yqfont.h"
#include "engine/fonts/yqglyph.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_distance.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_rect.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_transform.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

// Pixel heights up to which a level holds: boxes only, then one segment per curve, and so on.
constexpr std::array<int, 6> kTextLevelSteps{8, 20, 50, 150, 450, 1000};
// Level 6 covers 1001 to 1500 pixels, the range between the last step and the limit; anything
// taller gets level 7.
constexpr int32_t kTextLevelTop = 7;
constexpr int32_t kTextLevelLimit = 1500;

// Mode bytes of glyphs in the regen buffer.
constexpr uint32_t kTextModeOpen = 0;
constexpr uint32_t kTextModeClosed = 1;
constexpr uint32_t kTextModeFilled = 7;
constexpr uint32_t kTextModeFilledOutline = 15;
constexpr uint32_t kTextModeSolid = 17;

// The x of the end of the last character's box, from a pen at the origin with rotation 0, no
// oblique and no mirrors.
double TextMeasure(CYqFont& font, std::u16string_view display, double h, double w, double gap)
{
    YqGlyphPlace place;
    place.height = h;
    place.widthFactor = w;
    place.gap = gap;
    // Each box end is already measured from the origin, because the insertion moves on with the
    // pen. The width is therefore overwritten and not summed, and it stays 0 when no character has
    // a glyph.
    double width = 0.0;
    for (const char16_t c : display) {
        const CYqGlyph* glyph = font.GetGlyph(c, true);
        if (!glyph)
            continue;
        CGePoint boxEnd;
        CGePoint pen;
        glyph->NextPosition(place, &boxEnd, pen);
        width = boxEnd.x;
        place.insertion = pen;
    }
    return width;
}

} // namespace

// Decides whether finer curve levels are worth choosing: other fonts stop at level 1 in the
// automatic choice.
bool entFontOutlineCapable(const CYqFont& font)
{
    return font.IsTrueType() || font.PointFlags();
}

// A resolution above 0 is the entity's own and wins, 0 takes the drawing's, and a negative one
// picks the level from the height in pixels. For example, 300 pixels exceed the steps 8, 20, 50
// and 150 but not 450, which gives level 4 for an outline font and level 1 for another.
int32_t entTextDetailLevel(int32_t resolution, int32_t drawingResolution, double height, bool outlineCapable,
                           const CGeXform* xform, double pixelSize)
{
    if (resolution > 0)
        return resolution;
    // Written as a negated comparison so that a NaN pixel size also falls back to the drawing's
    // resolution.
    if (resolution == 0 || !(pixelSize > 0.0))
        return drawingResolution;
    const int p = geStepCount(height, pixelSize, xform);
    if (p <= kTextLevelSteps[0])
        return 0;
    if (!outlineCapable || p <= kTextLevelSteps[1])
        return 1;
    for (size_t i = 2; i < kTextLevelSteps.size(); ++i)
        if (p <= kTextLevelSteps[i])
            return static_cast<int32_t>(i);
    return p <= kTextLevelLimit ? kTextLevelTop - 1 : kTextLevelTop;
}

// The tests run in order of precedence: an open style ignores solid and filling, and a solid style
// ignores the entity's filling. Besides returning the mode, the solid case sets plainOutline on
// the target, so call this only for a buffer that is about to receive the glyphs.
uint32_t entTextRegenMode(const ZvDbTextStyle& style, const ZvDbEntity& entity, CRegenBuffer& target)
{
    if (!style.Closed())
        return kTextModeOpen;
    if (style.Solid()) {
        target.plainOutline = true;
        return kTextModeSolid;
    }
    // With a solid filling, a lineweight of exactly 0 leaves out the outline; any other value
    // keeps it.
    if (entity.Filling() && entity.Filling()->fillKind == kFillTypeSolid)
        return entity.Lineweight() != 0 ? kTextModeFilledOutline : kTextModeFilled;
    return kTextModeClosed;
}

int32_t ZvDbText::DetailLevel(const CGeXform* xform, double step) const
{
    const int32_t drawingResolution = DrawingSettings().textResolution;
    // Without a style the font counts as not outline capable, which holds the automatic level at 1
    // or below.
    const bool outline = style && entFontOutlineCapable(style->Font());
    return entTextDetailLevel(CurveResolution(), drawingResolution, EffHeight(), outline, xform, step);
}

// The place of the first glyph, from which extents, drawing and path all start their walk. It
// relies on the start point, and for fitted texts on the height, width factor and angle, that
// Layout stored before.
YqGlyphPlace ZvDbText::FirstPlace() const
{
    YqGlyphPlace place;
    place.insertion = startPoint;
    place.height = EffHeight();
    place.widthFactor = EffWidth();
    place.rotation = angle;
    place.oblique = EffOblique();
    place.upsideDown = IsUpsideDown();
    place.backward = IsBackward();
    place.gap = charSpace;
    return place;
}

// Derives the start point and the width from the position and alignment. Fitted alignments work
// the other way round: both points are given, and the angle and one size follow from them. With no
// string or no style nothing is measured, and the earlier results stay.
void ZvDbText::Layout()
{
    if (text.empty() || !style)
        return;
    const double hE = EffHeight();
    const double wE = EffWidth();
    const std::u16string display = ExpandCodes();
    CYqFont& font = style->Font();
    if (IsFitAligned()) {
        startPoint = position;
        angle = geAngle(position, secondPoint);
        const double d = geDistance(position, secondPoint);
        // A display string that measures nothing keeps the stored height or width factor.
        if (align == kTextAlignAligned) {
            // Measured at height 1, the width says how many units one unit of height yields. With
            // the points 30 apart and a measure of 6, the height becomes 5.
            const double w = TextMeasure(font, display, 1.0, wE, charSpace);
            if (w > 0.0)
                height = d / w;
        } else {
            // Here the height is kept and the measure is taken at width factor 1: a distance of 30
            // over a measure of 12 gives a factor of 2.5.
            const double w = TextMeasure(font, display, hE, 1.0, charSpace);
            if (w > 0.0)
                widthScale = d / w;
        }
        laidOutWidth = d;
        return;
    }
    const double w = TextMeasure(font, display, hE, wE, charSpace);
    laidOutWidth = w;
    CGePoint start = position;
    // Alignments 0 to 8 form a grid of three columns (left, middle, right) and three rows (bottom,
    // middle, top). Alignment 7 is column 1 and row 2, so an unmirrored text 10 wide and 2 high
    // starts 5 to the left of the position and 2 below it.
    const int32_t column = align % 3;
    const int32_t row = align / 3;
    // A mirrored text runs the opposite way from its start point, so the shift that aligns it
    // changes sign too.
    const double sx = IsBackward() ? 1.0 : -1.0;
    const double sy = IsUpsideDown() ? 1.0 : -1.0;
    if (column == 1)
        start.x += sx * w / 2;
    else if (column == 2)
        start.x += sx * w;
    if (row == 1)
        start.y += sy * hE / 2;
    else if (row == 2)
        start.y += sy * hE;
    CGePoint end{w, 0.0};
    if (angle != 0.0) {
        // The shifts above were made along the text's own axes, so the start turns about the
        // position, which stays fixed. The end is still a mere offset and turns about the origin.
        geRotatePoint(start, position, angle);
        geRotatePoint(end, {0.0, 0.0}, angle);
    }
    startPoint = start;
    secondPoint = start + end;
}

// Corners 0 to 3 go round the box from the start point, up the side first, and 4 to 7 are the
// middles of its sides. An unrotated box 10 by 2 at the origin gives (0,0), (0,2), (10,2), (10,0),
// then (0,1), (5,2), (10,1), (5,0). Mirrors make a length negative, which sends the corner the
// opposite way.
void ZvDbText::GetBoxCorners(std::span<CGePoint, 8> corners) const
{
    const double w = IsBackward() ? -laidOutWidth : laidOutWidth;
    const double h = IsUpsideDown() ? -EffHeight() : EffHeight();
    corners[0] = startPoint;
    gePolarPoint(corners[0], angle + std::numbers::pi / 2, h, corners[1]);
    gePolarPoint(corners[1], angle, w, corners[2]);
    gePolarPoint(corners[0], angle, w, corners[3]);
    const auto middle = [](const CGePoint& a, const CGePoint& b) { return CGePoint{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
    corners[4] = middle(corners[0], corners[1]);
    corners[5] = middle(corners[1], corners[2]);
    corners[6] = middle(corners[2], corners[3]);
    corners[7] = middle(corners[0], corners[3]);
}

void ZvDbText::CalcExtents(CGeRect& out) const
{
    out = {};
    bool any = false;
    if (style) {
        entWalkTextGlyphs(style->Font(), ExpandCodes(), FirstPlace(),
                       [&](char16_t c, const CYqGlyph& glyph, const YqGlyphPlace& place) {
                           if (c == u' ')
                               return;
                           std::array<CGePoint, 4> box{};
                           uint32_t count = 0;
                           if (!glyph.ContourToPoints(place, 0, box, count, 0))
                               return;
                           for (uint32_t k = 0; k < count; ++k) {
                               // The first point sets the rectangle outright; extending the zeroed
                               // one would pull the drawing's origin into the extents.
                               if (!any) {
                                   out = {box[k].x, box[k].y, box[k].x, box[k].y};
                                   any = true;
                               } else {
                                   geRectExtend(box[k], out);
                               }
                           }
                       });
    }
    // A rectangle still at zero means that no glyph gave a box, as with an empty string or only
    // spaces. The text then gets a square around its position, so that its extents do not lie at
    // the origin.
    if (out.left == 0.0 && out.bottom == 0.0 && out.right == 0.0 && out.top == 0.0)
        out = geRectFromCentre(position, EffHeight(), EffHeight());
}

// Has to run after a change to anything the layout depends on. Layout comes before CalcExtents,
// because the glyph walk starts from the start point and sizes that it stores. A pixel-sized text
// skips both, and its extents shrink to the position.
void ZvDbText::Update()
{
    if (IsPixelSized()) {
        SetExtents(yqRectFromCorners(position, position));
        return;
    }
    Layout();
    flags &= ~kEntFlagClosed;
    if (style && style->Closed() && !style->Solid())
        flags |= kEntFlagClosed;
    CGeRect box;
    CalcExtents(box);
    SetExtents(box);
}

void ZvDbText::RegenItems(CYqList& items, const CGeXform* xform, const std::u16string& display, int32_t level) const
{
    const int32_t tag = style->Solid() ? kTextSolidTag : 0;
    entWalkTextGlyphs(style->Font(), display, FirstPlace(), [&](char16_t c, const CYqGlyph& glyph, const YqGlyphPlace& place) {
        if (c == u' ')
            return;
        CGePolyline outline;
        // At level 0 one box stands for each glyph, added with tag 0 even when the style is solid.
        if (level == 0) {
            if (glyph.ContourToPolyline(place, 0, outline, 0)) {
                outline.Transform(xform);
                gePlineListAdd(items, outline, 0);
            }
            return;
        }
        // The glyph itself ends the loop, by returning false for the first contour index it does
        // not have.
        for (uint32_t i = 0; glyph.ContourToPolyline(place, i, outline, level); ++i) {
            if (xform)
                for (CGeVertex* v = outline.FirstVertex(); v; v = v->NextVertex())
                    geXformPoint(v->point, xform);
            gePlineListAdd(items, outline, tag);
        }
    });
}

void ZvDbText::Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const
{
    if (IsPixelSized() || !style)
        return;
    const int32_t level = DetailLevel(xform, context.step);
    const std::u16string display = ExpandCodes();
    CRegenBuffer* target = context.target;
    // The mode is asked for only inside this branch, since entTextRegenMode may change the buffer.
    if (target && display.size() <= kTextRegenBufferMax) {
        const uint32_t mode = entTextRegenMode(*style, *this, *target);
        entWalkTextGlyphs(style->Font(), display, FirstPlace(), [&](char16_t c, const CYqGlyph& glyph, const YqGlyphPlace& place) {
            if (c != u' ')
                glyph.AddToPolyBuffer(context.target, place, mode, level);
        });
        // The glyphs enter the buffer untransformed, and the transform is applied once after the
        // last of them.
        if (xform)
            CRegenBuffer::Transform(context.target, xform);
        return;
    }
    // Longer texts are drawn as display items, and the painter's buffer is left alone.
    RegenItems(items, xform, display, level);
}

// Adds one line per contour, from its first point to its last, and returns the number of lines,
// not of characters. Level 1 is fixed, so the path does not depend on the view. A text without
// glyph outlines to offer yields a single line of zero length at its position.
int32_t ZvDbText::GetPath(CYqList& items, CYqList* points, const CGeXform* xform)
{
    if (IsPixelSized() || !style) {
        CGePoint at = position;
        geXformPoint(at, xform);
        geAddItemLine(at, at, items, 0);
        return 1;
    }
    // The collector is shared font state that the contour calls fill while it is set. The earlier
    // value is put back after the walk, so that later glyph work does not add to this caller's
    // list.
    CYqList*& collector = fontState().glyphPathPoints;
    CYqList* const saved = collector;
    collector = points;
    int32_t made = 0;
    entWalkTextGlyphs(style->Font(), ExpandCodes(), FirstPlace(), [&](char16_t c, const CYqGlyph& glyph, const YqGlyphPlace& place) {
        if (c == u' ')
            return;
        CGePolyline outline;
        for (uint32_t i = 0;; ++i) {
            // Remembers the end of the list before the contour adds its points, so that only the
            // new ones are transformed below and none twice.
            CYqObject* before = points ? points->Last() : nullptr;
            if (!glyph.ContourToPolyline(place, i, outline, 1))
                break;
            const CGeVertex* first = outline.FirstVertex();
            const CGeVertex* last = outline.LastVertex();
            if (!first)
                continue;
            CGePoint a = first->point;
            // A closed contour ends where it began, so its line has no length.
            CGePoint b = outline.IsClosed() ? first->point : last->point;
            geXformPoint(a, xform);
            geXformPoint(b, xform);
            geAddItemLine(a, b, items, 0);
            ++made;
            // The segment points go through the chain with the lines, so that both lie in the
            // same place; the middle's direction is taken again from its transformed ends.
            if (points && xform) {
                // No earlier last point means the list was empty, and the new points begin at its
                // head. They are taken in threes, as start, middle and end, and an incomplete
                // group stops the loop.
                CYqObject* o = before ? before->Next() : points->First();
                while (o) {
                    auto* start = static_cast<CItemPoint*>(o);
                    auto* mid = start->NextPoint();
                    auto* end = mid ? mid->NextPoint() : nullptr;
                    if (!end)
                        break;
                    geXformPoint(*start, xform);
                    geXformPoint(*mid, xform);
                    geXformPoint(*end, xform);
                    mid->parameter = geAngle(*start, *end);
                    o = end->Next();
                }
            }
        }
    });
    collector = saved;
    return made;
}

bool entTextHitRect(const ZvDbEntity& entity, const CGeRect& rect, bool crossing, double step)
{
    // The qualified call skips the virtual override; a plain HitRect would come back here through
    // ZvDbText::HitRect without end.
    if (entity.ZvDbEntity::HitRect(rect, false, false, step))
        return true;
    CGeRect common;
    // The extents are compared first, so that outlines are built only for a crossing selection
    // whose rectangle meets them.
    if (!crossing || !geRectIntersect(entity.Extents(), rect, common))
        return false;
    CYqList items;
    // With no target Regen takes its display item path, which gives polylines to test. The step is
    // the caller's, so the level of detail follows it. The list belongs to this function and is
    // destroyed before returning.
    entity.Regen(items, nullptr, {.target = nullptr, .step = step});
    const bool touched = gePlineListCrossesRect(items, rect);
    gePlineListDestroy(items);
    return touched;
}

bool ZvDbText::HitRect(const CGeRect& rect, bool crossing, bool, double step) const
{
    return entTextHitRect(*this, rect, crossing, step);
}

// Offers the position and not the start point, so a centred text snaps at its alignment point. No
// distance limit is applied here; the distance is only reported in the query.
bool ZvDbText::Osnap(ZvSnapQuery& query) const
{
    if (!(query.modes & kOsnapInsert))
        return false;
    query.resultMode = kOsnapInsert;
    query.resultPoint = position;
    query.resultDistance = geDistance(position, query.point);
    return true;
}
