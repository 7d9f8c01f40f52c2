// ZvDbText: construction, copies, the reporting setters, snapshots, the change report, grips,
// transforms and the explode into polylines.
#include "engine/entities/ent_text.h"

#include "engine/runtime/api_state.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_record_walk.h"
#include "engine/database/db_state.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_textstyle.h"
#include "engine/entities/ent_pline.h"
#include "engine/entities/ent_shared.h"
#include "engine/fonts/yqfont.h"
#include "engine/fonts/yqglyph.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Keeps the editable state of one line of text and changes it through setters that store and
// report, transforms that edit the fields directly, and grips that turn a dragged point into
// setter calls. A transform saves a byte snapshot in the Values layout before it touches a field,
// then hands it to NotifyChanged, which compares it with the current fields. Grip edits finish
// with Update, because the resizes measure against the box and width of the text. A height, width
// factor or oblique angle of 0 stands for the style's value, so sizing code reads the Eff methods.
// Explode walks the expanded string glyph by glyph and adds polylines to the owner block.
struct ZvDbText::Values {
    CGePoint position;
    CGePoint startPoint;
    CGePoint secondPoint;
    double height = 0.0;
    double angle = 0.0;
    double widthScale = 0.0;
    double oblique = 0.0;
    double charSpace = 0.0;
    uint8_t align = 0;
    uint8_t textFlags = 0;
    // Explicit and zeroed, so that no undefined bytes reach the snapshot: 11 doubles take 88
    // bytes, the two bytes and this pad fill 88 to 95, and the last double ends at 104.
    uint8_t pad[6] = {};
    double laidOutWidth = 0.0;
};

namespace {

// Distances of a point from the lines through the origin across and along the text.
double TextAcross(const CGePoint& p, const CGePoint& origin, double angle)
{
    return std::fabs((p.x - origin.x) * std::cos(angle) + (p.y - origin.y) * std::sin(angle));
}

// Projects the offset on the normal of the baseline, so it measures height: the point (3,4) at
// angle 0 gives 4.
double TextAlong(const CGePoint& p, const CGePoint& origin, double angle)
{
    return std::fabs(-(p.x - origin.x) * std::sin(angle) + (p.y - origin.y) * std::cos(angle));
}

} // namespace

ZvDbText::ZvDbText(ZvDbBlock* ownerBlock, uint64_t entityId) : ZvDbEntity(kEntTypeText, ownerBlock, entityId) {}

std::unique_ptr<ZvDbText> ZvDbText::Create(ZvDbBlock* ownerBlock)
{
    return std::make_unique<ZvDbText>(ownerBlock);
}

// Only these two alignments use the second point; the transforms and grip 1 ask here before they
// touch it.
bool ZvDbText::IsFitAligned() const
{
    return align == kTextAlignAligned || align == kTextAlignFit;
}

// Only an exact 0 falls back to the style. A negative height is a pixel size and passes through
// unchanged, and without a style the result is 0.
double ZvDbText::EffHeight() const
{
    return height == 0.0 && style ? style->height : height;
}

double ZvDbText::EffWidth() const
{
    return widthScale == 0.0 && style ? style->widthScale : widthScale;
}

double ZvDbText::EffOblique() const
{
    return oblique == 0.0 && style ? style->oblique : oblique;
}

ZvDbEntity* ZvDbText::Clone(ZvDbBlock& target) const
{
    auto made = Create(&target);
    made->style = style;
    made->position = position;
    made->startPoint = startPoint;
    made->secondPoint = secondPoint;
    made->height = height;
    made->angle = angle;
    made->widthScale = widthScale;
    made->oblique = oblique;
    made->charSpace = charSpace;
    made->align = align;
    made->textFlags = textFlags;
    // The block takes ownership here and made is empty afterwards, so the copy is reached only
    // through the returned pointer, which may be null.
    auto* added = static_cast<ZvDbText*>(target.AddEntity(std::move(made)));
    if (added)
        added->SetText(text);
    return added;
}

ZvDbTextStyle* entTextStyleBySerial(const ZvDbEntity& entity, int32_t serial)
{
    ZvDbDrawing* drw = entity.GetDrawing();
    if (!drw)
        return nullptr;
    // Walks the whole table, because a deleted record can still be linked in it and must not be
    // matched by its serial.
    for (ZvDbTableRecord* r = drw->TextStyles().FirstRecord(); r; r = r->NextRecord())
        if (r->Serial() == serial && !r->IsDeleted())
            return static_cast<ZvDbTextStyle*>(r);
    return nullptr;
}

ZvDbTextStyle* entTextStyleByResultName(const ZvDbEntity& entity)
{
    ZvDbDrawing* drw = entity.GetDrawing();
    return drw ? static_cast<ZvDbTextStyle*>(drw->TextStyles().FindByName(apiResultText())) : nullptr;
}

ZvDbTextStyle* entTextStyleById(const ZvDbEntity& entity, uint64_t id)
{
    ZvDbDrawing* drw = entity.GetDrawing();
    return drw ? static_cast<ZvDbTextStyle*>(drw->TextStyles().FindById(id)) : nullptr;
}

void ZvDbText::VisitClassRecords(DbRecordVisitor& visitor)
{
    visitor.Slot(style);
}

bool ZvDbText::Offset(double distance, int32_t* counter, ZvDbEntity** first)
{
    return entNoOffset(distance, counter, first);
}

// Setters.

void ZvDbText::ReportPoint(const CGePoint& before, const CGePoint& after, int32_t idX, int32_t idY)
{
    if (before.x != after.x)
        ReportDouble(idX, 0, before.x, after.x);
    if (before.y != after.y)
        ReportDouble(idY, 0, before.y, after.y);
}

void ZvDbText::SetPos(const CGePoint& p)
{
    const CGePoint old = position;
    if (p == old)
        return;
    // The start point moves by the same vector, which keeps the glyphs in step with the position
    // without a new layout: position (2,3) to (5,3) takes a start point of (1,3) to (4,3). It has
    // to happen while old still holds the former position.
    startPoint = startPoint + (p - old);
    position = p;
    ReportPoint(old, p, kTextPropX, kTextPropY);
}

void ZvDbText::SetX(double x)
{
    SetPos({x, position.y});
}

void ZvDbText::SetY(double y)
{
    SetPos({position.x, y});
}

void ZvDbText::SetFitPoint(const CGePoint& p)
{
    const CGePoint old = secondPoint;
    if (p == old)
        return;
    secondPoint = p;
    ReportPoint(old, p, kTextPropXFit, kTextPropYFit);
}

void ZvDbText::SetFitX(double x)
{
    SetFitPoint({x, secondPoint.y});
}

void ZvDbText::SetFitY(double y)
{
    SetFitPoint({secondPoint.x, y});
}

bool ZvDbText::SetAlign(int32_t value)
{
    // The range check comes first; setting the current alignment again succeeds without a report.
    if (!dbTextAlignValid(value))
        return false;
    if (value != align) {
        const int32_t old = align;
        align = value;
        ReportInt(kTextPropAlign, old, value);
    }
    return true;
}

std::u16string ZvDbText::Filtered(std::u16string_view value)
{
    std::u16string taken;
    taken.reserve(std::min(value.size(), kTextStringMax));
    for (const char16_t c : value) {
        // The limit counts the characters kept, not those read, so dropped control characters use
        // up no room: "a", a tab and "b" give "ab".
        if (taken.size() >= kTextStringMax)
            break;
        if (c >= 32)
            taken.push_back(c);
    }
    return taken;
}

bool ZvDbText::SetText(std::u16string_view value)
{
    std::u16string taken = Filtered(value);
    // Compares the filtered string, so input that differs only in dropped characters or beyond the
    // cut changes nothing and reports nothing.
    if (taken != text) {
        // The old string is moved out before the new one moves in, because the report needs both.
        std::u16string old = std::move(text);
        text = std::move(taken);
        ReportStr(kTextPropStr, old, text);
    }
    return true;
}

bool ZvDbText::SetStyle(ZvDbTextStyle* value)
{
    // The style is held as a plain pointer, so one from another drawing is refused: its lifetime
    // and ids belong to that drawing.
    if (!value || &value->Drawing() != GetDrawing())
        return false;
    if (value == style)
        return true;
    // Id 0 stands for no style in the report.
    const uint64_t oldId = style ? style->id : 0;
    style = value;
    // A TrueType face draws neither mirror.
    if (value->FontKind() == kTStyleKindTrueType) {
        SetUpsideDown(false);
        SetBackward(false);
    }
    ReportIds(kTextPropStyle, oldId, value->id);
    return true;
}

bool ZvDbText::SetStyleBySerial(int32_t serial)
{
    ZvDbTextStyle* found = entTextStyleBySerial(*this, serial);
    return found && SetStyle(found);
}

bool ZvDbText::SetStyleByName()
{
    ZvDbTextStyle* found = entTextStyleByResultName(*this);
    if (!found)
        return false;
    return SetStyle(found);
}

void ZvDbText::SetAngle(double value)
{
    ChangeDouble(angle, geNormAngle(value), kTextPropAngle);
}

bool ZvDbText::SetHeight(double value)
{
    // Written as a negated comparison so that NaN fails too. 0 is accepted and selects the style's
    // height; -50 up to just below 0 is a pixel size.
    if (!(value >= kTextHeightMin))
        return false;
    ChangeDouble(height, value, kTextPropH);
    return true;
}

bool ZvDbText::SetWidthScale(double value)
{
    // 0 lies outside the range but is let through, as it selects the style's factor. NaN differs
    // from 0 and fails both comparisons, so it is refused.
    if (value != 0.0 && !(value >= kTextWidthMin && value <= kTextWidthMax))
        return false;
    ChangeDouble(widthScale, value, kTextPropWScale);
    return true;
}

bool ZvDbText::SetOblique(double value)
{
    if (!(std::fabs(value) <= kTextObliqueMax))
        return false;
    ChangeDouble(oblique, value, kTextPropOblique);
    return true;
}

bool ZvDbText::SetCharSpace(double value)
{
    if (!(value >= 0.0 && value <= kTextCharSpaceMax))
        return false;
    ChangeDouble(charSpace, value, kTextPropCharSpace);
    return true;
}

void ZvDbText::SetFlag(uint8_t bit, bool on, int32_t propId)
{
    const bool was = (textFlags & bit) != 0;
    if (was == on)
        return;
    // Touches the given bit only: flags 6 with bit 4 switched off become 2, so the backward mirror
    // stays.
    textFlags = static_cast<uint8_t>(on ? (textFlags | bit) : (textFlags & ~bit));
    ReportBool(propId, was, on);
}

void ZvDbText::SetUpsideDown(bool on)
{
    SetFlag(kTextUpsideDown, on, kTextPropUpDown);
}

void ZvDbText::SetBackward(bool on)
{
    SetFlag(kTextBackward, on, kTextPropBackward);
}

bool ZvDbText::SetResolution(int32_t value)
{
    // Values of 0 and below are allowed and make Explode use the drawing's text resolution.
    if (value < kTextResolutionMin || value > kTextResolutionMax)
        return false;
    ChangeCurveResolution(value, kTextPropResol);
    return true;
}

bool ZvDbText::SetPixelOffsetX(int32_t value)
{
    if (value < -kTextPixelOffsetMax || value > kTextPixelOffsetMax)
        return false;
    pixelDx = value;
    return true;
}

bool ZvDbText::SetPixelOffsetY(int32_t value)
{
    if (value < -kTextPixelOffsetMax || value > kTextPixelOffsetMax)
        return false;
    pixelDy = value;
    return true;
}

// Snapshots and the change report.

ZvDbText::Values ZvDbText::SnapshotValues() const
{
    Values v;
    v.position = position;
    v.startPoint = startPoint;
    v.secondPoint = secondPoint;
    v.height = height;
    v.angle = angle;
    v.widthScale = widthScale;
    v.oblique = oblique;
    v.charSpace = charSpace;
    v.align = static_cast<uint8_t>(align);
    v.textFlags = textFlags;
    v.laidOutWidth = laidOutWidth;
    return v;
}

// Stores without reports or a new layout; the laid-out width comes back with the other values, so
// it matches them again.
void ZvDbText::ApplyValues(const Values& v)
{
    position = v.position;
    startPoint = v.startPoint;
    secondPoint = v.secondPoint;
    height = v.height;
    angle = v.angle;
    widthScale = v.widthScale;
    oblique = v.oblique;
    charSpace = v.charSpace;
    align = v.align;
    textFlags = v.textFlags;
    laidOutWidth = v.laidOutWidth;
}

bool ZvDbText::SaveSnapshot(std::span<uint8_t> buffer) const
{
    if (buffer.size() < static_cast<size_t>(kTextSnapshotSize))
        return false;
    // Ties the constant that callers size their buffers by to the struct. A field added to Values
    // stops the build here until kTextSnapshotSize follows.
    static_assert(sizeof(Values) == kTextSnapshotSize);
    const Values v = SnapshotValues();
    std::memcpy(buffer.data(), &v, sizeof v);
    return true;
}

bool ZvDbText::RestoreSnapshot(std::span<const uint8_t> buffer)
{
    if (buffer.size() < static_cast<size_t>(kTextSnapshotSize))
        return false;
    // Copied into a local instead of cast in place, because a byte buffer need not be aligned for
    // doubles.
    Values v;
    std::memcpy(&v, buffer.data(), sizeof v);
    ApplyValues(v);
    return true;
}

// Reads the current fields as the new values, so it must be called after the edit with a snapshot
// taken before it. A buffer that is too short is ignored.
void ZvDbText::NotifyChanged(std::span<const uint8_t> snapshot)
{
    if (snapshot.size() < static_cast<size_t>(kTextSnapshotSize))
        return;
    Values old;
    std::memcpy(&old, snapshot.data(), sizeof old);
    // Exact comparison: even a rounding difference counts as a change.
    const auto report = [this](int32_t propId, double before, double now) {
        if (before != now)
            ReportDouble(propId, 0, before, now);
    };
    report(kTextPropX, old.position.x, position.x);
    report(kTextPropY, old.position.y, position.y);
    report(kTextPropXFit, old.secondPoint.x, secondPoint.x);
    report(kTextPropYFit, old.secondPoint.y, secondPoint.y);
    report(kTextPropH, old.height, height);
    report(kTextPropWScale, old.widthScale, widthScale);
    report(kTextPropAngle, old.angle, angle);
}

// Transforms.

namespace {

// The buffer has exactly the snapshot size, so the size check in SaveSnapshot cannot fail and the
// transforms need not look at its result.
struct TextEdit {
    std::array<uint8_t, kTextSnapshotSize> before{};
};

} // namespace

void ZvDbText::Move(const CGePoint& vector)
{
    if (vector.x == 0.0 && vector.y == 0.0)
        return;
    TextEdit edit;
    SaveSnapshot(edit.before);
    position = position + vector;
    if (IsFitAligned())
        secondPoint = secondPoint + vector;
    if (!IsQuiet())
        NotifyChanged(edit.before);
}

void ZvDbText::Scale(const CGePoint& base, double sx, double sy)
{
    if (sx == 1.0 && sy == 1.0)
        return;
    TextEdit edit;
    SaveSnapshot(edit.before);
    // Scales about the base on each axis: base x 1 with sx 2 takes x 4 to 1 + 2 * 3 = 7.
    const auto scaled = [&](const CGePoint& p) { return CGePoint{base.x + sx * (p.x - base.x), base.y + sy * (p.y - base.y)}; };
    position = scaled(position);
    if (IsFitAligned())
        secondPoint = scaled(secondPoint);
    // One height cannot follow two factors, so the smaller magnitude decides: sx 2 and sy -3 take
    // height 1 to 2. A height of 0 stays tied to the style, and a pixel size stays as it is.
    if (height > 0.0)
        height *= std::min(std::fabs(sx), std::fabs(sy));
    if (!IsQuiet())
        NotifyChanged(edit.before);
}

void ZvDbText::Rotate(const CGePoint& base, double turn)
{
    if (turn == 0.0)
        return;
    TextEdit edit;
    SaveSnapshot(edit.before);
    geRotatePoint(position, base, turn);
    if (IsFitAligned())
        geRotatePoint(secondPoint, base, turn);
    // Normalized after the sum, so repeated turns do not pile up full circles.
    angle = geNormAngle(angle + turn);
    if (!IsQuiet())
        NotifyChanged(edit.before);
}

void ZvDbText::Mirror(const CGePoint& p1, const CGePoint& p2)
{
    CGePoint direction;
    // Must come before the position is mirrored: it marks a second point on the old baseline, and
    // the mirrored pair then gives the new direction.
    gePolarPoint(position, angle, kTextMirrorReach, direction);
    TextEdit edit;
    SaveSnapshot(edit.before);
    const CGeLine line{p1, p2};
    geMirrorPoint(position, line);
    geMirrorPoint(direction, line);
    // Example: a text at (0,0) with angle 0, mirrored in the y axis, has its direction point go
    // from (100,0) to (-100,0), so the angle becomes half a turn.
    angle = geAngle(position, direction);
    // A reflection is a rotation plus one flip, and the angle holds only the rotation. The flag
    // goes through its setter because NotifyChanged does not compare the flags.
    SetUpsideDown(!IsUpsideDown());
    if (IsFitAligned())
        geMirrorPoint(secondPoint, line);
    if (!IsQuiet())
        NotifyChanged(edit.before);
}

// Grips.

bool ZvDbText::GetGrip(int32_t n, ZvGrip& grip) const
{
    // The grip takes a non-const entity pointer; nothing is changed through it here.
    auto* self = const_cast<ZvDbText*>(this);
    if (n == 0) {
        grip.Init(self, n, position, kGripPoint);
        return true;
    }
    // A pixel-sized text offers the position grip alone.
    if (IsPixelSized() || n < 0 || n > kTextGripLast)
        return false;
    if (n == 1) {
        if (IsFitAligned()) {
            grip.Init(self, n, secondPoint, kGripPoint);
        } else {
            // Without a second point in use, grip 1 sits on the position and carries the angle as
            // a rotation grip.
            grip.Init(self, n, position, kGripCenRot);
            grip.angle = angle;
        }
        return true;
    }
    if (IsFitAligned())
        return false;
    std::array<CGePoint, 8> box{};
    GetBoxCorners(box);
    // Even grips are corners and odd ones edge middles: 2, 4, 6, 8 map to box points 0 to 3, and
    // 3, 5, 7, 9 map to 4 to 7. PutGrip uses the same mapping.
    const int32_t at = n % 2 == 0 ? (n - 2) / 2 : 4 + (n - 3) / 2;
    grip.Init(self, n, box[static_cast<size_t>(at)], kGripPoint);
    return true;
}

bool ZvDbText::ResizeWidth(int32_t at, const CGePoint& p)
{
    std::array<CGePoint, 8> box{};
    GetBoxCorners(box);
    // A tenth of the width is the least distance allowed. It keeps the division away from 0 and
    // refuses the edge that the position itself lies on, where a drag has no scale.
    const double limit = laidOutWidth / 10;
    const double c = TextAcross(box[static_cast<size_t>(at)], position, angle);
    const double d = TextAcross(p, position, angle);
    if (!(c > limit && d > limit))
        return false;
    // Scales the effective factor, so a text that took its factor from the style gets one of its
    // own: an edge dragged from 10 to 15 units takes 0.8 to 1.2.
    SetWidthScale(d / c * EffWidth());
    Update();
    return true;
}

bool ZvDbText::ResizeHeight(int32_t at, const CGePoint& p)
{
    std::array<CGePoint, 8> box{};
    GetBoxCorners(box);
    // Both effective values are read before the setters run, since those would change what the Eff
    // methods return.
    const double hE = EffHeight();
    const double wE = EffWidth();
    const double limit = hE / 10;
    const double f = TextAlong(box[static_cast<size_t>(at)], position, angle);
    const double d = TextAlong(p, position, angle);
    if (!(f > limit && d > limit))
        return false;
    const double k = d / f;
    SetHeight(k * hE);
    // Dividing by k leaves height times width factor unchanged, so the text grows taller without
    // growing wider: height 2 dragged from 2 to 3 gives k 1.5, height 3, and a factor of 1 becomes
    // about 0.67.
    SetWidthScale(wE / k);
    Update();
    return true;
}

bool ZvDbText::ResizeUniform(int32_t at, const CGePoint& p)
{
    std::array<CGePoint, 8> box{};
    GetBoxCorners(box);
    const double hE = EffHeight();
    const double w0 = laidOutWidth;
    double w = TextAcross(box[static_cast<size_t>(at)], position, angle);
    double x = TextAlong(box[static_cast<size_t>(at)], position, angle);
    // The corner lies practically on the position, so neither side gives a ratio. The grip counts
    // as handled and nothing changes.
    if (w <= w0 / 10 && x <= hE / 10)
        return true;
    // A side too short to measure does not decide.
    if (w <= w0 / 10)
        w = w0 * 1000;
    if (x <= hE / 10)
        x = hE * 1000;
    const double u = TextAcross(p, position, angle);
    const double v = TextAlong(p, position, angle);
    if (u > 0.0 && v > 0.0) {
        // Only the height is set; the width factor stays, so the proportions do too. With w 20, x
        // replaced by 2000, and the point at u 30 and v 1, the ratios are 1.5 and 0.0005, and
        // height 2 becomes 3.
        SetHeight(hE * std::max(u / w, v / x));
        Update();
    }
    return true;
}

// Uses the point for every grip except the rotation grip, which takes only the turn.
bool ZvDbText::PutGrip(int32_t n, const CGePoint& point, double turn, int32_t)
{
    if (n < 0 || n > kTextGripLast)
        return false;
    if (n == 0) {
        SetPos(point);
        Update();
        return true;
    }
    if (n == 1) {
        if (IsFitAligned())
            SetFitPoint(point);
        else
            SetAngle(turn);
        Update();
        return true;
    }
    // The box grips do not apply to a text whose second point is in use, nor to one sized in
    // pixels.
    if (IsFitAligned() || IsPixelSized())
        return false;
    if (n == 3 || n == 7)
        return ResizeWidth(4 + (n - 3) / 2, point);
    if (n == 5 || n == 9)
        return ResizeHeight(4 + (n - 3) / 2, point);
    return ResizeUniform((n - 2) / 2, point);
}

// Explode.

bool ZvDbText::Explode(int32_t* counter, ZvDbEntity** first)
{
    // Both outputs are reset before any check, so a refused explode leaves 0 and null behind.
    if (counter)
        *counter = 0;
    if (first)
        *first = nullptr;
    ZvDbBlock* home = Block();
    if (!home || !style || IsPixelSized())
        return false;
    const ZvDrwSettings& settings = home->Drawing().settings;
    // The text's own resolution wins only when above 0.
    const int32_t level = CurveResolution() > 0 ? CurveResolution() : settings.textResolution;
    CYqFont& font = style->Font();
    // Splines need both a font with curved outlines and the drawing's setting; otherwise curves
    // are flattened to the level above.
    const bool splines = entFontOutlineCapable(font) && settings.explodeTextToSplines;
    int32_t made = 0;
    YqGlyphPlace place = FirstPlace();
    for (const char16_t c : ExpandCodes()) {
        const CYqGlyph* glyph = font.GetGlyph(c, true);
        if (!glyph)
            continue;
        // Contours are asked for by index until one is not found. A space skips the loop but still
        // advances the pen below.
        for (uint32_t i = 0; c != u' '; ++i) {
            CGePolyline contour;
            const bool found =
                splines ? glyph->ContourToRawPolyline(contour, place, i) : glyph->ContourToPolyline(place, i, contour, level);
            if (!found)
                break;
            const bool closed = contour.IsClosed();
            ZvDbPolyline* piece = entAddPolyline(*home, splines ? kPlineFitLinQuad : kPlineFitBulge, closed, nullptr);
            if (!piece)
                break;
            piece->CopyCommon(*this, true);
            // Clears the closed bit after the common copy, so that the contour alone decides it.
            piece->flags &= ~(kEntFlagText | kEntFlagClosed);
            if (closed)
                piece->flags |= kEntFlagClosed;
            for (const CGeVertex* v = contour.FirstVertex(); v; v = v->NextVertex()) {
                // Control points carry 1, points on the curve 0.
                const double value = splines && v->value == 0 ? 1.0 : 0.0;
                piece->AddVertex(v->point, value, 0.0, 0.0);
            }
            piece->Update();
            // Complete again, so that later edits record undo; reported here, once.
            piece->EndConstruction();
            if (made == 0 && first)
                *first = piece;
            ++made;
        }
        CGePoint pen;
        // The next glyph starts where this one ends, so the placement has to be carried from
        // character to character in string order.
        glyph->NextPosition(place, nullptr, pen);
        place.insertion = pen;
    }
    if (counter)
        *counter = made;
    // A text with nothing to draw, such as one of spaces only, returns false with a count of 0.
    return made > 0;
}
