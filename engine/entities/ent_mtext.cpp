// ZvDbMText: construction, copies, the reporting setters, snapshots, the change report, grips,
// transforms and the explode into one curved polyline per character.
#include "engine/entities/ent_mtext.h"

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
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

// Edits a multi-line text and tells the rest of the program what changed. Single setters check the
// value, store it and report it. Scale, Rotate and Mirror instead take a snapshot, write the
// fields directly and let NotifyChanged report the differences, unless the entity is quiet. The
// cosine and sine are kept beside the angle, so code that stores an angle has to renew both.
// Explode goes the other way, turning the laid-out characters into polylines in the same block.
// Values is the byte layout that the snapshots share.
struct ZvDbMText::Values {
    CGePoint position;
    double height = 0.0;
    double angle = 0.0;
    double widthScale = 0.0;
    double oblique = 0.0;
    uint8_t align = 0;
    uint8_t mirror = 0;
    // Fills the two single bytes above up to eight, so the doubles that follow are aligned and no
    // snapshot byte is left undefined.
    uint8_t pad[6] = {};
    double wrapWidth = 0.0;
    double lineSpace = 0.0;
    double charSpace = 0.0;
    double cosA = 1.0;
    double sinA = 0.0;
};

ZvDbMText::ZvDbMText(ZvDbBlock* ownerBlock, uint64_t entityId) : ZvDbEntity(kEntTypeMText, ownerBlock, entityId) {}

std::unique_ptr<ZvDbMText> ZvDbMText::Create(ZvDbBlock* ownerBlock)
{
    return std::make_unique<ZvDbMText>(ownerBlock);
}

ZvDbEntity* ZvDbMText::Clone(ZvDbBlock& target) const
{
    auto made = Create(&target);
    made->style = style;
    made->position = position;
    made->height = height;
    made->angle = angle;
    made->widthScale = widthScale;
    made->oblique = oblique;
    made->align = align;
    made->mirror = mirror;
    made->wrapWidth = wrapWidth;
    made->lineSpace = lineSpace;
    made->charSpace = charSpace;
    // Copied with the angle, since the fields are set directly and SetAngle does not run.
    made->cosA = cosA;
    made->sinA = sinA;
    auto* added = static_cast<ZvDbMText*>(target.AddEntity(std::move(made)));
    // The text goes in last, through the setter, when the style and sizes are in place and the
    // entity is in its block. If the block returns null, so does the clone.
    if (added)
        added->SetText(text);
    return added;
}

void ZvDbMText::VisitClassRecords(DbRecordVisitor& visitor)
{
    visitor.Slot(style);
}

bool ZvDbMText::Osnap(ZvSnapQuery& query) const
{
    return entNoSnap(query);
}

bool ZvDbMText::Offset(double distance, int32_t* counter, ZvDbEntity** first)
{
    return entNoOffset(distance, counter, first);
}

// Setters.

void ZvDbMText::SetPos(const CGePoint& p)
{
    SetX(p.x);
    SetY(p.y);
}

void ZvDbMText::SetX(double x)
{
    ChangeDouble(position.x, x, kMTextPropX);
}

void ZvDbMText::SetY(double y)
{
    ChangeDouble(position.y, y, kMTextPropY);
}

bool ZvDbMText::SetAlign(int32_t value)
{
    // Read before the base setter overwrites it. A refused value returns false; an equal one
    // returns true without a report.
    const int32_t old = align;
    if (!ZvMText::SetAlign(value))
        return false;
    if (old != value)
        ReportInt(kMTextPropAlign, old, value);
    return true;
}

bool ZvDbMText::SetWrapWidth(double value)
{
    // Written as a negated comparison so that NaN is refused along with negative widths; 0 is
    // accepted.
    if (!(value >= 0.0))
        return false;
    ChangeDouble(wrapWidth, value, kMTextPropWrapWidth);
    return true;
}

bool ZvDbMText::SetText(std::u16string_view value)
{
    std::u16string old = text;
    ZvMText::SetText(value);
    // Compares with the text as stored, not with the argument, so the report carries what the
    // entity really holds now.
    if (old != text)
        ReportStr(kMTextPropStr, old, text);
    return true;
}

bool ZvDbMText::SetStyle(ZvDbTextStyle* value)
{
    // A style from another drawing is refused, since the entity keeps a plain pointer to the
    // record.
    if (!value || &value->Drawing() != GetDrawing())
        return false;
    if (value == style)
        return true;
    // The report names styles by identifier, with 0 for no earlier style; the old one must be read
    // before the pointer changes.
    const uint64_t oldId = style ? style->id : 0;
    style = value;
    ReportIds(kMTextPropStyle, oldId, value->id);
    return true;
}

bool ZvDbMText::SetStyleBySerial(int32_t serial)
{
    ZvDbTextStyle* found = entTextStyleBySerial(*this, serial);
    return found && SetStyle(found);
}

bool ZvDbMText::SetStyleByName()
{
    ZvDbTextStyle* found = entTextStyleByResultName(*this);
    return found && SetStyle(found);
}

void ZvDbMText::SetAngle(double value)
{
    // Normalised before the comparison, so an input that comes down to the present angle changes
    // nothing and is not reported.
    const double a = geNormAngle(value);
    if (a == angle)
        return;
    const double old = angle;
    angle = a;
    // Renewed before the report, so that whatever the report reaches finds angle, cosine and sine
    // in step.
    cosA = std::cos(a);
    sinA = std::sin(a);
    ReportDouble(kMTextPropAngle, 0, old, a);
}

bool ZvDbMText::SetHeight(double value)
{
    if (!(value >= 0.0))
        return false;
    ChangeDouble(height, value, kMTextPropH);
    return true;
}

bool ZvDbMText::SetWidthScale(double value)
{
    // 0 is let through although it may lie outside the range; other values must be within the
    // limits, and NaN fails them.
    if (value != 0.0 && !(value >= kTextWidthMin && value <= kTextWidthMax))
        return false;
    ChangeDouble(widthScale, value, kMTextPropWScale);
    return true;
}

bool ZvDbMText::SetOblique(double value)
{
    if (!(std::fabs(value) <= kTextObliqueMax))
        return false;
    ChangeDouble(oblique, value, kMTextPropOblique);
    return true;
}

void ZvDbMText::SetMirror(bool on)
{
    if (mirror == on)
        return;
    mirror = on;
    // Equal values have already returned, so the old value must be the opposite of the new one.
    ReportBool(kMTextPropMirror, !on, on);
}

bool ZvDbMText::SetLineSpace(double value)
{
    if (!(value >= kMTextLineSpaceMin && value <= kMTextLineSpaceMax))
        return false;
    ChangeDouble(lineSpace, value, kMTextPropLineSpace);
    return true;
}

bool ZvDbMText::SetLineSpaceDist(double distance)
{
    if (height == 0.0)
        return false;
    // Turns a distance into a factor of the height: height 2.5 and distance 5 give 2 times
    // kMTextLineGap. The result still has to pass the limits of SetLineSpace.
    return SetLineSpace(distance / height * kMTextLineGap);
}

bool ZvDbMText::SetCharSpace(double value)
{
    if (!(value >= 0.0 && value <= kTextCharSpaceMax))
        return false;
    ChangeDouble(charSpace, value, kMTextPropCharSpace);
    return true;
}

bool ZvDbMText::SetResolution(int32_t value)
{
    if (value < kTextResolutionMin || value > kTextResolutionMax)
        return false;
    ChangeCurveResolution(value, kMTextPropResol);
    return true;
}

// Snapshots and the change report.

ZvDbMText::Values ZvDbMText::SnapshotValues() const
{
    Values v;
    v.position = position;
    v.height = height;
    v.angle = angle;
    v.widthScale = widthScale;
    v.oblique = oblique;
    v.align = static_cast<uint8_t>(align);
    v.mirror = mirror ? 1 : 0;
    v.wrapWidth = wrapWidth;
    v.lineSpace = lineSpace;
    v.charSpace = charSpace;
    v.cosA = cosA;
    v.sinA = sinA;
    return v;
}

bool ZvDbMText::SaveSnapshot(std::span<uint8_t> buffer) const
{
    // The parts add up to 16 + 32 + 8 + 24 + 16 = 96 bytes. A new field in Values stops the build
    // here until the constant, which also sizes the buffers of the transforms, is changed too.
    static_assert(sizeof(Values) == kMTextSnapshotSize);
    if (buffer.size() < static_cast<size_t>(kMTextSnapshotSize))
        return false;
    const Values v = SnapshotValues();
    std::memcpy(buffer.data(), &v, sizeof v);
    return true;
}

bool ZvDbMText::RestoreSnapshot(std::span<const uint8_t> buffer)
{
    if (buffer.size() < static_cast<size_t>(kMTextSnapshotSize))
        return false;
    Values v;
    // Copied into a local because the buffer is plain bytes and need not be aligned for doubles.
    // The fields are then set without reports, and cosine and sine come back with the angle
    // instead of being computed again.
    std::memcpy(&v, buffer.data(), sizeof v);
    position = v.position;
    height = v.height;
    angle = v.angle;
    widthScale = v.widthScale;
    oblique = v.oblique;
    align = v.align;
    mirror = v.mirror != 0;
    wrapWidth = v.wrapWidth;
    lineSpace = v.lineSpace;
    charSpace = v.charSpace;
    cosA = v.cosA;
    sinA = v.sinA;
    return true;
}

void ZvDbMText::NotifyChanged(std::span<const uint8_t> snapshot)
{
    if (snapshot.size() < static_cast<size_t>(kMTextSnapshotSize))
        return;
    Values old;
    std::memcpy(&old, snapshot.data(), sizeof old);
    const auto report = [this](int32_t propId, double before, double now) {
        if (before != now)
            ReportDouble(propId, 0, before, now);
    };
    // The order of the reports is fixed here. Other snapshot values, such as the width scale and
    // the oblique angle, are not compared, so a transform that changes one has to report it
    // itself, as Mirror does through SetMirror.
    report(kMTextPropX, old.position.x, position.x);
    report(kMTextPropY, old.position.y, position.y);
    report(kMTextPropH, old.height, height);
    report(kMTextPropWrapWidth, old.wrapWidth, wrapWidth);
    report(kMTextPropAngle, old.angle, angle);
}

// Transforms.

void ZvDbMText::Move(const CGePoint& vector)
{
    if (vector.x == 0.0 && vector.y == 0.0)
        return;
    // SetPos reports the change itself, so no snapshot is needed.
    SetPos(position + vector);
}

void ZvDbMText::Scale(const CGePoint& base, double sx, double sy)
{
    if (sx == 1.0 && sy == 1.0)
        return;
    std::array<uint8_t, kMTextSnapshotSize> before{};
    // The snapshot must be taken before the first field changes, or the report would find no
    // difference.
    SaveSnapshot(before);
    position = {base.x + sx * (position.x - base.x), base.y + sy * (position.y - base.y)};
    // Height and wrap width share one factor, the smaller size of the two: sx = 2 and sy = -3 give
    // 2. The signs act on the position alone, so a negative factor does not mirror the characters.
    const double f = std::min(std::fabs(sx), std::fabs(sy));
    wrapWidth *= f;
    // Starts from BaseHeight() and not from the field, and stores the result as the text's own
    // height.
    height = f * BaseHeight();
    if (!IsQuiet())
        NotifyChanged(before);
}

void ZvDbMText::Rotate(const CGePoint& base, double turn)
{
    if (turn == 0.0)
        return;
    std::array<uint8_t, kMTextSnapshotSize> before{};
    SaveSnapshot(before);
    // The position turns about the base and the text turns by the same amount, so the block moves
    // as one rigid piece.
    geRotatePoint(position, base, turn);
    angle = geNormAngle(angle + turn);
    cosA = std::cos(angle);
    sinA = std::sin(angle);
    if (!IsQuiet())
        NotifyChanged(before);
}

void ZvDbMText::Mirror(const CGePoint& p1, const CGePoint& p2)
{
    CGePoint direction;
    // A second point along the text direction, taken while the position is still the old one;
    // mirroring both points gives the mirrored direction.
    gePolarPoint(position, angle, kTextMirrorReach, direction);
    std::array<uint8_t, kMTextSnapshotSize> before{};
    SaveSnapshot(before);
    const CGeLine line{p1, p2};
    geMirrorPoint(position, line);
    geMirrorPoint(direction, line);
    // The half turn works together with the flipped mirror flag below. Across a vertical axis, a
    // text at angle 0 gets the direction pi, and adding pi brings it back to 0; one at pi/4 goes
    // to 3/4 pi and ends at 7/4 pi.
    angle = geNormAngle(geAngle(position, direction) + std::numbers::pi);
    cosA = std::cos(angle);
    sinA = std::sin(angle);
    SetMirror(!mirror);
    if (!IsQuiet())
        NotifyChanged(before);
}

// Grips.

bool ZvDbMText::GetGrip(int32_t n, ZvGrip& grip) const
{
    // The grip takes a pointer that is not const, while this method is const; nothing is changed
    // here.
    auto* self = const_cast<ZvDbMText*>(this);
    if (n == 0) {
        grip.Init(self, n, position, kGripPoint);
        return true;
    }
    if (n == 1) {
        grip.Init(self, n, position, kGripCenRot);
        grip.angle = angle;
        return true;
    }
    std::array<CGePoint, 4> frame{};
    // The frame is asked for only when n is a corner grip, and without a frame these grips do not
    // exist. Grip 4, for example, is frame[2], the right-top corner.
    if (n < 2 || n > kMTextGripLast || !GetWrapFrame(frame))
        return false;
    grip.Init(self, n, frame[static_cast<size_t>(n - 2)], kGripPoint);
    return true;
}

bool ZvDbMText::PutGrip(int32_t n, const CGePoint& point, double turn, int32_t)
{
    if (n == 0) {
        SetPos(point);
        return true;
    }
    if (n == 1) {
        SetAngle(turn);
        return true;
    }
    if (n < 2 || n > kMTextGripLast)
        return false;
    CGePoint p = point;
    // Turns the point back into the unrotated text, so that its x distance from the position runs
    // along the lines. At a quarter turn about (0, 0), the point (0, 8) gives a distance of 8.
    geRotatePoint(p, position, -angle);
    const double d = std::fabs(p.x - position.x);
    // The remainder tells where the insertion point lies across the frame: 0 at the left edge, 1
    // in the middle, 2 at the right edge. An align of 7 gives 1.
    const int32_t column = align % 3;
    // Grips 2 and 3 are the two left corners, 4 and 5 the right ones.
    const bool leftEdge = n <= 3;
    // With the insertion point in the middle both edges move, so a distance of 4 makes a width of
    // 8.
    if (column == 1)
        return SetWrapWidth(2 * d);
    // The edge at the insertion point does not move.
    if ((column == 2 && leftEdge) || (column == 0 && !leftEdge))
        return SetWrapWidth(d);
    return false;
}

// Explode.

bool ZvDbMText::Explode(int32_t* counter, ZvDbEntity** first)
{
    // Both outputs are optional and are cleared first, so a failed explode leaves 0 and null in
    // them.
    if (counter)
        *counter = 0;
    if (first)
        *first = nullptr;
    ZvDbBlock* home = Block();
    if (!home)
        return false;
    int32_t made = 0;
    for (const ZvMTextChar& r : Chars()) {
        // Codes up to 32 are control characters and the space, which have nothing to draw.
        if (r.code < 33 || !r.font)
            continue;
        const CYqGlyph* glyph = r.font->GetGlyph(r.code, true);
        // A single point makes no stroke, so such a glyph gets no polyline.
        if (!glyph || glyph->GetPointCount() <= 1)
            continue;
        const bool closed = r.font->Filled() || r.font->IsTrueType();
        ZvDbPolyline* piece = entAddPolyline(*home, kPlineFitLinQuad, closed, nullptr);
        // Pieces already added stay in the block and are still counted below.
        if (!piece)
            break;
        piece->CopyCommon(*this, true);
        // The piece is no longer text. Cleared after CopyCommon, so that nothing the copy brings
        // over can set the flag again.
        piece->flags &= ~kEntFlagText;
        // Includes the stacking offset and the mirror, so that fractions and mirrored texts keep
        // their place.
        const YqGlyphPlace place = PlaceOf(r, true, true);
        for (uint32_t i = 0; i < glyph->GetPointCount(); ++i) {
            CGePoint at;
            uint8_t onCurve = 1;
            glyph->GetPlacedPoint(place, i, at, onCurve);
            // Points on the curve pass 0 and points off it pass 1, so the polyline can tell the
            // glyph's control points from its corners.
            piece->AddVertex(at, onCurve ? 0.0 : 1.0, 0.0, 0.0);
        }
        piece->Update();
        // Complete, so that later edits record undo, and reported once, so that undoing the
        // explode removes it.
        piece->EndConstruction();
        if (made == 0 && first)
            *first = piece;
        ++made;
    }
    if (counter)
        *counter = made;
    // A text of spaces alone makes no piece and answers false. The text itself is not removed
    // here.
    return made > 0;
}
