// ZvDbLeader: setters and reports, the landing and the text block's layout, the regeneration of
// leader line, arrowhead, frame and glyphs, snapshots, grips, transforms and the copy.
#include "engine/annotations/ann_leader.h"

#include "engine/database/db_block.h"
#include "engine/database/db_dimstyle.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_record_walk.h"
#include "engine/database/db_snapshot.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_textstyle.h"
#include "engine/fonts/yqfont.h"
#include "engine/fonts/yqglyph.h"
#include "engine/fonts/yqglyphplace.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_transform.h"

#include <array>
#include <cmath>

namespace {

// The snapshot: the arrow point, the landing's start and end, the text point, the landing
// distance and the leader angle.
struct LeaderSnap {
    CGePoint arrow;
    CGePoint landingStart;
    CGePoint landingEnd;
    CGePoint textPoint;
    double landingDistance;
    double leaderAngle;
};
// Four points of two doubles and two single doubles make 4 * 16 + 2 * 8 = 80 bytes.
// GetSnapshotSize() returns the constant, so a field added here without changing it stops the
// build.
static_assert(sizeof(LeaderSnap) == kLeaderSnapshotSize);
// The frame lies this much inside the gap so that a landing ending on it is not cut.
inline constexpr double kLeaderFrameInset = 0.0001;
// Alignment codes of the text block for each justification: middle centre, left, right.
constexpr std::array<int32_t, 3> kLeaderBlockAlign{4, 3, 5};

} // namespace

ZvDbLeader::ZvDbLeader(ZvDbBlock* ownerBlock, uint64_t entityId) : ZvDbDim(kEntTypeLeader, ownerBlock, entityId) {}

std::unique_ptr<ZvDbLeader> ZvDbLeader::Create(ZvDbBlock* ownerBlock)
{
    return std::make_unique<ZvDbLeader>(ownerBlock);
}

// The derived insertion, cosA and sinA are not copied, since UpdateDerived() computes them from
// the fields that are.
ZvDbEntity* ZvDbLeader::Clone(ZvDbBlock& target) const
{
    auto made = Create(&target);
    CopyDimTo(*made);
    made->ZvMText::style = ZvMText::style;
    // A text style belongs to the table of one drawing. A clone into another drawing takes the
    // matching or newly copied record there, so it holds no pointer into the source drawing.
    if (ZvMText::style && &target.Drawing() != GetDrawing())
        made->ZvMText::style = target.Drawing().TextStyles().FindOrCopy(ZvMText::style);
    made->height = height;
    made->angle = angle;
    made->widthScale = widthScale;
    made->oblique = oblique;
    made->align = align;
    made->mirror = mirror;
    made->wrapWidth = wrapWidth;
    made->lineSpace = lineSpace;
    made->charSpace = charSpace;
    made->arrow = arrow;
    made->textPoint = textPoint;
    made->justification = justification;
    made->landingStart = landingStart;
    made->landingEnd = landingEnd;
    made->landingDistance = landingDistance;
    made->leaderAngle = leaderAngle;
    // The qualified call goes to the text block's own setter and so passes by the leader's
    // SetText(), which would report a change.
    made->ZvMText::SetText(ZvMText::text);
    // The block takes ownership here; the returned pointer does not own the clone.
    return target.AddEntity(std::move(made));
}

void ZvDbLeader::VisitClassRecords(DbRecordVisitor& visitor)
{
    ZvDbDim::VisitClassRecords(visitor);
    visitor.Slot(ZvMText::style);
}

// Setters.

void ZvDbLeader::NotifyChanged(const Geometry& before)
{
    if (IsQuiet())
        return;
    // The three arrays run in parallel, and a coordinate is reported only if its own value
    // differs. Moving by (5, 0) with the arrow at (0, 0) and the text at (10, 5) reports the
    // arrow's x as 0 to 5 and the text's x as 10 to 15, and neither y.
    const std::array<int32_t, 4> ids{kLeaderPropApX, kLeaderPropApY, kLeaderPropTpX, kLeaderPropTpY};
    const std::array<double, 4> old{before.arrow.x, before.arrow.y, before.textPoint.x, before.textPoint.y};
    const std::array<double, 4> now{arrow.x, arrow.y, textPoint.x, textPoint.y};
    for (size_t i = 0; i < ids.size(); ++i)
        if (old[i] != now[i])
            ReportDouble(ids[i], 0, old[i], now[i]);
    if (before.landingDistance != landingDistance)
        ReportDouble(kLeaderPropLDist, 0, before.landingDistance, landingDistance);
}

void ZvDbLeader::SetArrowPoint(const CGePoint& p)
{
    if (p == arrow)
        return;
    // The old state must be taken before the assignment, because NotifyChanged() compares it with
    // the current fields. The landing and leader angle keep their old values until UpdateDerived()
    // runs.
    const Geometry before = Now();
    arrow = p;
    NotifyChanged(before);
}

void ZvDbLeader::SetTextPoint(const CGePoint& p)
{
    if (p == textPoint)
        return;
    const Geometry before = Now();
    textPoint = p;
    NotifyChanged(before);
}

bool ZvDbLeader::SetLandingDistance(double value)
{
    // Written as a negated comparison so that NaN, which fails every comparison, is refused along
    // with negative numbers. Zero is accepted and means no landing line.
    if (!(value >= 0.0) || !std::isfinite(value))
        return false;
    if (value != landingDistance) {
        const double old = landingDistance;
        landingDistance = value;
        ReportDouble(kLeaderPropLDist, 0, old, value);
    }
    return true;
}

void ZvDbLeader::SetLandingStart(const CGePoint& p)
{
    double d = 0.0;
    // Only the coordinate along the landing counts, measured outwards from landingEnd on the
    // arrow's side. For a horizontal landing with the arrow to the right and landingEnd.x = 20, a
    // point at x = 26 gives 6, while x = 15 gives -5 and is stored as 0. The side tests match
    // those in Landing(), ties included.
    if (VerticalLanding())
        d = arrow.y > textPoint.y ? p.y - landingEnd.y : landingEnd.y - p.y;
    else
        d = arrow.x > textPoint.x ? p.x - landingEnd.x : landingEnd.x - p.x;
    SetLandingDistance(d < 0.0 ? 0.0 : d);
}

bool ZvDbLeader::SetText(std::u16string_view value)
{
    // Comparing the stored strings rather than the argument means that a value the text block
    // reduces to what it already holds brings no report.
    std::u16string old = ZvMText::text;
    ZvMText::SetText(value);
    if (old != ZvMText::text)
        ReportStr(kLeaderPropText, old, ZvMText::text);
    return true;
}

bool ZvDbLeader::SetAlign(int32_t value)
{
    // The range is checked on the full integer, before the narrowing to uint8_t below, which would
    // turn 256 into 0 and pass it as centre.
    if (value < kLeaderJustCentre || value > kLeaderJustRight)
        return false;
    if (value != justification) {
        const int32_t old = justification;
        justification = static_cast<uint8_t>(value);
        ReportInt(kLeaderPropAlign, old, value);
    }
    return true;
}

bool ZvDbLeader::SetHorizontalLanding(bool horizontal)
{
    const bool was = !VerticalLanding();
    // Only the one bit changes: dimFlags of 0x300 made horizontal becomes 0x200 and keeps its
    // corner attachment.
    dimFlags = horizontal ? dimFlags & ~kLeaderFlagVertical : dimFlags | kLeaderFlagVertical;
    if (was != horizontal)
        ReportBool(kLeaderPropVert, was, horizontal);
    return true;
}

bool ZvDbLeader::SetCenterAttachment(bool centred)
{
    const bool was = !CornerAttachment();
    dimFlags = centred ? dimFlags & ~kLeaderFlagCorner : dimFlags | kLeaderFlagCorner;
    if (was != centred)
        ReportBool(kLeaderPropCorner, was, centred);
    return true;
}

void ZvDbLeader::SetOptionFlags(int32_t word)
{
    // A clear bit selects the horizontal landing or the centre attachment, so 0 gives both and 3
    // gives a vertical landing at a corner. Other bits are ignored, and each setter reports only a
    // real change.
    SetHorizontalLanding((word & 1) == 0);
    SetCenterAttachment((word & 2) == 0);
}

void ZvDbLeader::StoreCoord(int32_t which, double value)
{
    // The order of this list is the index that the property table's restorers pass in, so the two
    // must change together. An index outside it stores nothing, and the value is not checked.
    std::array<double*, 5> fields{&textPoint.x, &textPoint.y, &arrow.x, &arrow.y, &landingDistance};
    if (which >= 0 && which < static_cast<int32_t>(fields.size()))
        *fields[static_cast<size_t>(which)] = value;
}

// Update: the landing by side, direction and attachment, and the block centred on the text point.

void ZvDbLeader::Landing(double w, double h, double gap)
{
    const CGePoint& t = textPoint;
    const bool right = arrow.x > t.x;
    const bool above = arrow.y > t.y;
    // Both ends begin at the text point, so a coordinate not set below stays on the centre line of
    // the text.
    landingEnd = t;
    landingStart = t;
    if (!VerticalLanding()) {
        // With the text at (10, 10), w = 8, h = 4, gap = 1, a landing distance of 3 and the arrow
        // above right, the end lies at x = 15 and the start at x = 18. Corner attachment moves
        // both to y = 13.
        landingEnd.x = right ? t.x + w / 2.0 + gap : t.x - w / 2.0 - gap;
        landingStart.x = right ? landingEnd.x + landingDistance : landingEnd.x - landingDistance;
        if (CornerAttachment())
            landingStart.y = landingEnd.y = above ? t.y + h / 2.0 + gap : t.y - h / 2.0 - gap;
    } else {
        landingEnd.y = above ? t.y + h / 2.0 + gap : t.y - h / 2.0 - gap;
        landingStart.y = above ? landingEnd.y + landingDistance : landingEnd.y - landingDistance;
        if (CornerAttachment())
            landingStart.x = landingEnd.x = right ? t.x + w / 2.0 + gap : t.x - w / 2.0 - gap;
    }
    // Needs the final landingStart; Regen() uses this angle to place the arrowhead and to find
    // where the line leaves it.
    leaderAngle = geAngle(arrow, landingStart);
}

void ZvDbLeader::UpdateDerived()
{
    const ZvDbDimStyle* st = Style();
    // The sign of textGap only tells Regen() whether to draw the frame, so the distance is its
    // absolute value. An empty text has no gap.
    const double gap = st && !ZvMText::text.empty() ? std::fabs(st->textGap) : 0.0;
    double w = LaidOutWidth();
    // The landing and the shift need the block's width, which is known only after Layout(). The
    // first pass works with the width of the previous layout; if the new one differs, a second
    // pass repeats the work with it. With left justification, a width going from 0 to 40 changes
    // the shift from 0 to -20.
    for (int pass = 0; pass < 2; ++pass) {
        Landing(w, LaidOutHeight(), gap);
        cosA = std::cos(angle);
        sinA = std::sin(angle);
        if (st) {
            // The dimension style replaces the block's own height and text style at each update,
            // so values set on the block directly do not last while there is a style.
            height = st->textHeight;
            ZvMText::style = st->TextStyle();
        }
        if (!ZvMText::style && GetDrawing())
            ZvMText::style = static_cast<ZvDbTextStyle*>(GetDrawing()->TextStyles().FirstRecord());
        // The value indexes a table of three entries, so anything above the last code falls back
        // to centre.
        const uint8_t j = justification <= kLeaderJustRight ? justification : kLeaderJustCentre;
        ZvMText::SetAlign(kLeaderBlockAlign[j]);
        // The insertion goes to the block's left edge, centre or right edge, which keeps the block
        // centred on the text point: with x = 10 and w = 8 it is 6, 10 or 14.
        const double shift = j == kLeaderJustLeft ? -w / 2.0 : j == kLeaderJustRight ? w / 2.0 : 0.0;
        insertion = {textPoint.x + shift, textPoint.y};
        Layout();
        if (LaidOutWidth() == w)
            break;
        w = LaidOutWidth();
    }
}

// Regeneration: leader line, arrowhead, frame, glyphs.

void ZvDbLeader::BuildGlyphs(ZvDimText& out, const CGeXform* xform, double step, uint8_t modeValue) const
{
    out.glyphs.Clear();
    const int32_t level = GlyphLevel(ZvMText::style, height, xform, step, modeValue);
    out.asBox = level == 0;
    out.glyphFlags = out.asBox ? kRegenClosed : ZvMText::style && ZvMText::style->Closed() ? kRegenFilled : 0;
    for (const ZvMTextChar& r : Chars()) {
        if (r.code <= u' ' || !r.font)
            continue;
        const CYqGlyph* glyph = r.font->GetGlyph(r.code, true);
        if (!glyph)
            continue;
        YqGlyphPlace place;
        const double y = r.y + r.stackOffset;
        // The offset is turned by the text angle with the cosine and sine kept by UpdateDerived().
        // At 90 degrees, an offset of (3, 1) from (10, 10) lands at (9, 13). The stack offset was
        // added to y first, so it turns with the text.
        place.insertion = {insertion.x + r.x * cosA - y * sinA, insertion.y + r.x * sinA + y * cosA};
        place.height = r.height;
        place.widthFactor = r.widthFactor;
        place.oblique = r.oblique;
        place.rotation = angle;
        CGePolyline contour;
        // The loop ends when the glyph has no contour at index i. At level 0 only the first one is
        // taken, matching the asBox flag set above.
        for (uint32_t i = 0; glyph->ContourToPolyline(place, i, contour, level); ++i) {
            gePlineListAdd(out.glyphs, contour, 0);
            if (level == 0)
                break;
        }
    }
    // The frame is centred on the text point whatever the justification, and not turned.
    const double w = LaidOutWidth();
    const double h = LaidOutHeight();
    const ZvDbDimStyle* st = Style();
    const double m = st ? std::fabs(st->overallScale * st->textGap) - kLeaderFrameInset : 0.0;
    const double left = textPoint.x - w / 2.0;
    const double bottom = textPoint.y - h / 2.0;
    // The corners run bottom left, top left, top right, bottom right. With an overall scale of 1,
    // a textGap of -1.5 gives m = 1.4999, and a text 8 wide gets a frame 10.9998 wide.
    out.frame = {{{left - m, bottom - m}, {left - m, bottom + h + m}, {left + w + m, bottom + h + m},
                  {left + w + m, bottom - m}}};
    out.frameWidth = w + 2.0 * m;
    out.gap = m;
}

void ZvDbLeader::Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const
{
    const ZvDbDimStyle* st = Style();
    if (!st)
        return;
    ZvDimOutput out(items, xform, context);
    ZvDimText note;
    BuildGlyphs(note, xform, out.Step(), out.ModeValue());
    double size = 0.0;
    double setback = 0.0;
    st->GetArrowSize(kDimArrowLeader, size, setback);
    CGePoint start;
    // The line starts one arrow size away from the tip, so it does not run through the arrowhead.
    gePolarPoint(arrow, leaderAngle, size, start);
    // With no landing distance both landing ends coincide, and a single segment is enough.
    if (landingDistance > 0.0) {
        const std::array<CGePoint, 3> line{start, landingStart, landingEnd};
        out.Polyline(line);
    } else {
        out.Segment(start, landingStart);
    }
    out.Arrow(*st, kDimArrowLeader, arrow, leaderAngle);
    if (st->textGap < 0.0)
        out.Frame(note);
    out.Glyphs(note);
    out.Finish();
}

// Snapshots and grips.

bool ZvDbLeader::SaveSnapshot(std::span<uint8_t> buffer) const
{
    return dbSnapshotSave(LeaderSnap{arrow, landingStart, landingEnd, textPoint, landingDistance, leaderAngle},
                          buffer);
}

bool ZvDbLeader::RestoreSnapshot(std::span<const uint8_t> buffer)
{
    LeaderSnap v{};
    // The fields are assigned only after the whole buffer has been read, so a failed load leaves
    // the leader as it was.
    if (!dbSnapshotLoad(buffer, v))
        return false;
    arrow = v.arrow;
    landingStart = v.landingStart;
    landingEnd = v.landingEnd;
    textPoint = v.textPoint;
    landingDistance = v.landingDistance;
    leaderAngle = v.leaderAngle;
    return true;
}

bool ZvDbLeader::GetGrip(int32_t n, ZvGrip& grip) const
{
    // The order must match the kLeaderGrip constants that PutGrip() switches on: arrow 0, landing
    // 1, text 2.
    const std::array<const CGePoint*, 3> at{&arrow, &landingStart, &textPoint};
    if (n < 0 || n >= static_cast<int32_t>(at.size()))
        return false;
    grip.Init(const_cast<ZvDbLeader*>(this), n, *at[static_cast<size_t>(n)], kGripPoint);
    return true;
}

bool ZvDbLeader::PutGrip(int32_t n, const CGePoint& point, double, int32_t)
{
    switch (n) {
    case kLeaderGripArrow:
        SetArrowPoint(point);
        break;
    case kLeaderGripLanding:
        // Dragging this grip changes only the landing distance, so after Update() the grip sits on
        // the landing's own line, not necessarily under the dragged point.
        SetLandingStart(point);
        break;
    case kLeaderGripText:
        SetTextPoint(point);
        break;
    default:
        return false;
    }
    Update();
    return true;
}

// Transforms: the arrow and text points (with the landing, which the next Update derives again);
// every one is reported like Move.

template <class Fn> void ZvDbLeader::EachPoint(Fn&& fn)
{
    for (CGePoint* p : {&arrow, &textPoint, &landingStart, &landingEnd, &insertion})
        fn(*p);
}

void ZvDbLeader::Move(const CGePoint& vector)
{
    const Geometry before = Now();
    // All points shift alike, so the leader angle stays valid and is not computed again.
    EachPoint([&](CGePoint& p) { p = p + vector; });
    NotifyChanged(before);
}

void ZvDbLeader::Scale(const CGePoint& base, double sx, double sy)
{
    const Geometry before = Now();
    EachPoint([&](CGePoint& p) { p = {base.x + (p.x - base.x) * sx, base.y + (p.y - base.y) * sy}; });
    // The absolute value keeps the distance from going negative when the factor mirrors: 3 scaled
    // by -2 becomes 6.
    landingDistance *= std::fabs(sx);
    // Unequal factors change the direction: an arrow at (0, 0) with its landing start at (10, 10)
    // goes from 45 to about 26.6 degrees for sx = 2, sy = 1.
    leaderAngle = geAngle(arrow, landingStart);
    NotifyChanged(before);
}

void ZvDbLeader::Rotate(const CGePoint& base, double a)
{
    const Geometry before = Now();
    // Only the points turn; the text's own angle is left alone.
    EachPoint([&](CGePoint& p) { geRotatePoint(p, base, a); });
    leaderAngle = geAngle(arrow, landingStart);
    NotifyChanged(before);
}

void ZvDbLeader::Mirror(const CGePoint& p1, const CGePoint& p2)
{
    const Geometry before = Now();
    const CGeLine axis{p1, p2};
    EachPoint([&](CGePoint& p) { geMirrorPoint(p, axis); });
    leaderAngle = geAngle(arrow, landingStart);
    NotifyChanged(before);
}
