// ZvDbArcText: construction, copies, the reporting setters, snapshots, the change report, grips,
// transforms and the explode into quadratic polylines.
#include "engine/entities/ent_arctext.h"

#include "engine/runtime/api_state.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_record_walk.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_textstyle.h"
#include "engine/entities/ent_pline.h"
#include "engine/entities/ent_shared.h"
#include "engine/entities/ent_text.h"
#include "engine/fonts/yqfont.h"
#include "engine/fonts/yqglyph.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_distance.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

// Keeps a text that runs along a circle, given by a centre, a radius and the angle of its anchor,
// and turns it into polylines on explode. Simple setters check their value and report the change
// themselves. Scale, Rotate and Mirror write the fields directly instead: they save the five
// values below as raw bytes, change the geometry, and let NotifyChanged report the differences
// unless the entity is quiet. Values outside this snapshot, such as the direction, need a report
// of their own.
struct ZvDbArcText::Values {
    double x = 0.0;
    double y = 0.0;
    double radius = 0.0;
    double angle = 0.0;
    double height = 0.0;
};

ZvDbArcText::ZvDbArcText(ZvDbBlock* ownerBlock, uint64_t entityId) : ZvDbEntity(kEntTypeArcText, ownerBlock, entityId) {}

std::unique_ptr<ZvDbArcText> ZvDbArcText::Create(ZvDbBlock* ownerBlock)
{
    return std::make_unique<ZvDbArcText>(ownerBlock);
}

// A stored height of 0 means the style's height: 0 with a style height of 2.5 gives 2.5. Without a
// style the stored 0 is returned.
double ZvDbArcText::EffHeight() const
{
    return height == 0.0 && style ? style->height : height;
}

// The width follows the same rule as the height, with 0 standing for the style's factor.
double ZvDbArcText::EffWidth() const
{
    return widthScale == 0.0 && style ? style->widthScale : widthScale;
}

CGePoint ZvDbArcText::GetAnglePoint() const
{
    CGePoint at;
    gePolarPoint(centre, angle, radius, at);
    return at;
}

// The copy is filled while detached and then handed over to the target block, so the local pointer
// is empty afterwards. The text follows through SetText once the add has succeeded; the style is
// shared, not duplicated.
ZvDbEntity* ZvDbArcText::Clone(ZvDbBlock& target) const
{
    auto made = Create(&target);
    made->style = style;
    made->centre = centre;
    made->radius = radius;
    made->angle = angle;
    made->clockwise = clockwise;
    made->height = height;
    made->widthScale = widthScale;
    made->charSpace = charSpace;
    made->align = align;
    auto* added = static_cast<ZvDbArcText*>(target.AddEntity(std::move(made)));
    if (added)
        added->SetText(text);
    return added;
}

void ZvDbArcText::VisitClassRecords(DbRecordVisitor& visitor)
{
    visitor.Slot(style);
}

bool ZvDbArcText::Offset(double distance, int32_t* counter, ZvDbEntity** first)
{
    return entNoOffset(distance, counter, first);
}

// Setters.

void ZvDbArcText::SetCenter(const CGePoint& p)
{
    const CGePoint old = centre;
    if (p == old)
        return;
    // The whole centre is stored before the first report, so a listener told about x already finds
    // the new y.
    centre = p;
    if (old.x != p.x)
        ReportDouble(kATextPropX, 0, old.x, p.x);
    if (old.y != p.y)
        ReportDouble(kATextPropY, 0, old.y, p.y);
}

void ZvDbArcText::SetCenterX(double x)
{
    SetCenter({x, centre.y});
}

void ZvDbArcText::SetCenterY(double y)
{
    SetCenter({centre.x, y});
}

bool ZvDbArcText::SetRadius(double r)
{
    // The negated comparison refuses NaN as well as small values, and the second test refuses
    // infinity.
    if (!(r > kATextRadiusMin) || !std::isfinite(r))
        return false;
    return ChangeDouble(radius, r, kATextPropR);
}

void ZvDbArcText::SetAngle(double a)
{
    ChangeDouble(angle, geNormAngle(a), kATextPropAngle);
}

void ZvDbArcText::SetClockwise(bool on)
{
    if (on == clockwise)
        return;
    clockwise = on;
    ReportBool(kATextPropCw, !on, on);
}

bool ZvDbArcText::SetAlign(int32_t value)
{
    // An unchanged value counts as a refusal here, unlike in SetText, which returns true for it.
    if (value < 0 || value > kATextAlignLast || value == align)
        return false;
    const int32_t old = align;
    align = value;
    ReportInt(kATextPropAlign, old, value);
    return true;
}

// Characters below 32, such as tabs and line breaks, are dropped, and the length limit counts what
// is kept: a tab between A and B leaves AB, which uses two places.
std::u16string ZvDbArcText::Filtered(std::u16string_view value)
{
    std::u16string taken;
    taken.reserve(std::min(value.size(), kATextStringMax));
    for (const char16_t c : value) {
        if (taken.size() >= kATextStringMax)
            break;
        if (c >= 32)
            taken.push_back(c);
    }
    return taken;
}

bool ZvDbArcText::SetText(std::u16string_view value)
{
    std::u16string taken = Filtered(value);
    // The filtered text is compared, so a value that differs by dropped characters alone causes no
    // report.
    if (taken != text) {
        std::u16string old = std::move(text);
        text = std::move(taken);
        ReportStr(kATextPropStr, old, text);
    }
    return true;
}

bool ZvDbArcText::SetStyle(ZvDbTextStyle* value)
{
    // A style must belong to the same drawing as the text, because the entity keeps a plain
    // pointer to the record.
    if (!value || &value->Drawing() != GetDrawing() || value == style)
        return false;
    const uint64_t oldId = style ? style->id : 0;
    style = value;
    ReportIds(kATextPropStyle, oldId, value->id);
    return true;
}

bool ZvDbArcText::SetStyleBySerial(int32_t serial)
{
    ZvDbTextStyle* found = entTextStyleBySerial(*this, serial);
    return found && SetStyle(found);
}

bool ZvDbArcText::SetStyleByName()
{
    ZvDbTextStyle* found = entTextStyleByResultName(*this);
    return found && SetStyle(found);
}

bool ZvDbArcText::SetHeight(double h)
{
    // Zero is allowed, as it selects the style's height.
    if (!(h >= 0.0) || !std::isfinite(h))
        return false;
    return ChangeDouble(height, h, kATextPropH);
}

bool ZvDbArcText::SetWidthScale(double f)
{
    // Zero passes as the mark for the style's factor; any other value must lie in the range, which
    // also keeps out NaN.
    if (f != 0.0 && !(f >= kATextWidthMin && f <= kATextWidthMax))
        return false;
    return ChangeDouble(widthScale, f, kATextPropWScale);
}

bool ZvDbArcText::SetCharSpace(double c)
{
    if (!(c >= 0.0 && c <= kATextCharSpaceMax))
        return false;
    return ChangeDouble(charSpace, c, kATextPropCharSpace);
}

bool ZvDbArcText::SetResolution(int32_t value)
{
    if (value < kTextResolutionMin || value > kTextResolutionMax)
        return false;
    ChangeCurveResolution(value, kATextPropResol);
    return true;
}

// Snapshots and the change report.

ZvDbArcText::Values ZvDbArcText::SnapshotValues() const
{
    // The order has to match the fields of Values, since they are filled by position.
    return {centre.x, centre.y, radius, angle, height};
}

bool ZvDbArcText::SaveSnapshot(std::span<uint8_t> buffer) const
{
    // Callers size their buffers by kATextSnapshotSize, so a new field in Values must stop the
    // build until that constant follows.
    static_assert(sizeof(Values) == kATextSnapshotSize);
    if (buffer.size() < sizeof(Values))
        return false;
    const Values v = SnapshotValues();
    std::memcpy(buffer.data(), &v, sizeof v);
    return true;
}

// The five values are put back without a report; a buffer that is too short leaves the entity
// unchanged.
bool ZvDbArcText::RestoreSnapshot(std::span<const uint8_t> buffer)
{
    if (buffer.size() < sizeof(Values))
        return false;
    Values v;
    std::memcpy(&v, buffer.data(), sizeof v);
    centre = {v.x, v.y};
    radius = v.radius;
    angle = v.angle;
    height = v.height;
    return true;
}

// Each value is compared with its snapshot and reported just if it differs, so a rotation about
// the text's own centre reports the angle and not the centre.
void ZvDbArcText::NotifyChanged(std::span<const uint8_t> snapshot)
{
    if (snapshot.size() < sizeof(Values))
        return;
    Values old;
    std::memcpy(&old, snapshot.data(), sizeof old);
    const auto report = [this](int32_t propId, double before, double now) {
        if (before != now)
            ReportDouble(propId, 0, before, now);
    };
    report(kATextPropX, old.x, centre.x);
    report(kATextPropY, old.y, centre.y);
    report(kATextPropR, old.radius, radius);
    report(kATextPropAngle, old.angle, angle);
    report(kATextPropH, old.height, height);
}

// Transforms.

void ZvDbArcText::Move(const CGePoint& vector)
{
    if (vector.x == 0.0 && vector.y == 0.0)
        return;
    SetCenter(centre + vector);
}

// The centre scales separately on each axis, but a circle has one radius, so radius and height
// take the smaller absolute factor. With base (0,0), sx 2 and sy -3, a centre (1,1) moves to
// (2,-3) and radius 5 becomes 10. A zero factor is ignored, as it would collapse the text.
void ZvDbArcText::Scale(const CGePoint& base, double sx, double sy)
{
    if (sx == 0.0 || sy == 0.0)
        return;
    std::array<uint8_t, kATextSnapshotSize> before{};
    SaveSnapshot(before);
    centre = {base.x + sx * (centre.x - base.x), base.y + sy * (centre.y - base.y)};
    const double f = std::min(std::fabs(sx), std::fabs(sy));
    radius *= f;
    // A style height becomes the entity's own.
    height = f * EffHeight();
    if (!IsQuiet())
        NotifyChanged(before);
}

void ZvDbArcText::Rotate(const CGePoint& base, double turn)
{
    std::array<uint8_t, kATextSnapshotSize> before{};
    SaveSnapshot(before);
    geRotatePoint(centre, base, turn);
    angle = geNormAngle(angle + turn);
    if (!IsQuiet())
        NotifyChanged(before);
}

void ZvDbArcText::Mirror(const CGePoint& p1, const CGePoint& p2)
{
    std::array<uint8_t, kATextSnapshotSize> before{};
    SaveSnapshot(before);
    // The anchor must be computed before the centre is mirrored, because it derives from it. The
    // new angle is then read from the two mirrored points: mirrored in a vertical line, 30 degrees
    // becomes 150.
    CGePoint at = GetAnglePoint();
    const CGeLine line{p1, p2};
    geMirrorPoint(centre, line);
    geMirrorPoint(at, line);
    angle = geAngle(centre, at);
    // The snapshot does not hold the direction, so the setter is used here to report its reversal.
    SetClockwise(!clockwise);
    if (!IsQuiet())
        NotifyChanged(before);
}

// Grips.

bool ZvDbArcText::GetGrip(int32_t n, ZvGrip& grip) const
{
    auto* self = const_cast<ZvDbArcText*>(this);
    switch (n) {
    case 0:
        grip.Init(self, n, centre, kGripPoint);
        return true;
    case 1:
        grip.Init(self, n, GetAnglePoint(), kGripPoint);
        return true;
    case 2:
        grip.Init(self, n, GetAnglePoint(), kGripAngle);
        grip.angle = angle;
        grip.base = centre;
        return true;
    case 3: {
        CGePoint at;
        // This grip lies one stored height beyond the anchor, along the radius: centre (0,0),
        // radius 10, angle 0 and height 2 put it at (12,0). PutGrip reverses this by taking the
        // distance from the anchor as the height.
        gePolarPoint(GetAnglePoint(), angle, height, at);
        grip.Init(self, n, at, kGripPoint);
        return true;
    }
    default:
        return false;
    }
}

// Grip 2 reads the turn and the other three read the point. Each handled grip ends in a single
// Update, while an unknown number returns before it.
bool ZvDbArcText::PutGrip(int32_t n, const CGePoint& point, double turn, int32_t)
{
    switch (n) {
    case 0:
        SetCenter(point);
        break;
    case 1:
        SetRadius(geDistance(centre, point));
        break;
    case 2:
        SetAngle(turn);
        break;
    case 3:
        SetHeight(geDistance(GetAnglePoint(), point));
        break;
    default:
        return false;
    }
    Update();
    return true;
}

// Explode.

bool ZvDbArcText::Explode(int32_t* counter, ZvDbEntity** first)
{
    // The outputs are cleared ahead of the refusals, so a caller finds 0 and null after each of
    // them.
    if (counter)
        *counter = 0;
    if (first)
        *first = nullptr;
    ZvDbBlock* home = Block();
    if (!home || !style || IsLocked() || style->FontKind() == kTStyleKindTrueType)
        return false;
    // A filled font gives closed outlines, any other font open strokes; the flag set on each piece
    // below follows the same choice.
    const bool closed = style->Font().Filled();
    int32_t made = 0;
    WalkPlaced(ExpandCodes(), [&](const CYqGlyph& glyph, const YqGlyphPlace& place) {
        uint32_t start = 0;
        for (const uint32_t n : glyph.contourCounts) {
            // The start advances before short contours are skipped, so later contours keep their
            // place. Counts of 4, 1 and 3 begin at 0, 4 and 5, and the single point yields no
            // polyline.
            const uint32_t from = start;
            start += n;
            if (n < 2)
                continue;
            ZvDbPolyline* piece = entAddPolyline(*home, kPlineFitLinQuad, closed, nullptr);
            if (!piece)
                return;
            piece->CopyCommon(*this, true);
            // CopyCommon brings the text's flags along, so the text mark is removed and the closed
            // state is set from the font alone.
            piece->flags &= ~(kEntFlagText | kEntFlagClosed);
            if (closed)
                piece->flags |= kEntFlagClosed;
            for (uint32_t i = from; i < from + n; ++i) {
                CGePoint p;
                uint8_t onCurve = 1;
                glyph.GetPlacedPoint(place, i, p, onCurve);
                // Control points carry the quadratic mark.
                piece->AddVertex(p, onCurve == 0 ? 1.0 : 0.0, 0.0, 0.0);
            }
            piece->Update();
            // Complete again, so that later edits record undo; reported here, once.
            piece->EndConstruction();
            if (made == 0 && first)
                *first = piece;
            ++made;
        }
    });
    if (counter)
        *counter = made;
    // Text whose glyphs offer no contour of two or more points makes nothing and counts as a
    // failure.
    return made > 0;
}
