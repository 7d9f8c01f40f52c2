// ZvDbAttrib: construction, copies, the silent setters, snapshots, grips and transforms.
#include "engine/entities/ent_attrib.h"

#include "engine/runtime/api_state.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_record_walk.h"
#include "engine/database/db_snapshot.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_textstyle.h"
#include "engine/entities/ent_shared.h"
#include "engine/entities/ent_text.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_distance.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <cmath>

// Keeps an attribute's texts, style and placement, and changes them without reporting. The Store
// methods check their input, and those that can refuse return false with the field untouched;
// StoreValue alone also calls Update, so after the others that is left to the caller. Height,
// width scale and oblique may be 0, which defers to the text style. Fit and aligned texts are
// placed by two points, the rest by a point and an angle, and grips and transforms branch on that.
// Values is the layout in which placement is saved and restored.
struct ZvDbAttrib::Values {
    CGePoint position;
    double angle = 0.0;
    double height = 0.0;
    double widthScale = 0.0;
    CGePoint startPoint;
    CGePoint secondPoint;
};

// The owner may be null, as it is for the copy that Clone makes.
ZvDbAttrib::ZvDbAttrib(ZvDbBlock* ownerBlock, ZvDbBlockRef* ownerRef, uint64_t entityId)
    : ZvDbEntity(kEntTypeAttrib, ownerBlock, entityId), owner(ownerRef)
{
}

bool ZvDbAttrib::IsBackward() const
{
    return (textFlags & kTextBackward) != 0;
}

bool ZvDbAttrib::IsUpsideDown() const
{
    return (textFlags & kTextUpsideDown) != 0;
}

bool ZvDbAttrib::IsFitAligned() const
{
    return align == kTextAlignAligned || align == kTextAlignFit;
}

// A stored 0 means the style decides: height 0 with a style height of 2.5 gives 2.5, while a
// stored 4 wins over it. Without a style the 0 itself comes back, so callers must cope with it.
// Width and oblique follow the same rule.
double ZvDbAttrib::EffHeight() const
{
    return height == 0.0 && style ? style->height : height;
}

double ZvDbAttrib::EffWidth() const
{
    return widthScale == 0.0 && style ? style->widthScale : widthScale;
}

double ZvDbAttrib::EffOblique() const
{
    return oblique == 0.0 && style ? style->oblique : oblique;
}

ZvDbEntity* ZvDbAttrib::Clone(ZvDbBlock& target) const
{
    auto made = std::make_unique<ZvDbAttrib>(&target, nullptr);
    // The block takes ownership here, so from now on only the returned pointer may be used. The
    // contents are copied after the insertion, and a refused insertion yields null.
    auto* added = static_cast<ZvDbAttrib*>(target.AddEntity(std::move(made)));
    if (!added)
        return nullptr;
    CopyFrom(*added, *this, nullptr);
    return added;
}

void ZvDbAttrib::VisitClassRecords(DbRecordVisitor& visitor)
{
    visitor.Slot(style);
}

bool ZvDbAttrib::Osnap(ZvSnapQuery& query) const
{
    if (!(query.modes & kOsnapInsert))
        return false;
    // The distance is reported without being tested against a limit, so choosing between
    // candidates is up to the caller. When insertion snapping is off, the query is left unwritten.
    query.resultMode = kOsnapInsert;
    query.resultPoint = position;
    query.resultDistance = geDistance(position, query.point);
    return true;
}

bool ZvDbAttrib::Explode(int32_t* counter, ZvDbEntity** first)
{
    return entNoExplode(counter, first);
}

bool ZvDbAttrib::Offset(double distance, int32_t* counter, ZvDbEntity** first)
{
    return entNoOffset(distance, counter, first);
}

// Setters.

std::u16string ZvDbAttrib::Filtered(std::u16string_view text)
{
    std::u16string taken;
    taken.reserve(std::min(text.size(), kEntTextStoredMax));
    for (const char16_t c : text) {
        // The limit counts kept characters only, so dropped control codes use up none of it: a tab
        // between A and B gives "AB".
        if (taken.size() >= kEntTextStoredMax)
            break;
        if (c >= 32)
            taken.push_back(c);
    }
    return taken;
}

std::u16string ZvDbAttrib::TagCase(std::u16string_view text)
{
    // Filtering comes first, and the loop then swaps characters one for one, so the result stays
    // within the stored limit. "Part no" becomes "PART_NO"; letters outside a to z keep their
    // case.
    std::u16string out = Filtered(text);
    for (char16_t& c : out) {
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
        else if (c == u' ')
            c = u'_';
    }
    return out;
}

void ZvDbAttrib::StoreTag(std::u16string_view text)
{
    tag = TagCase(text);
}

void ZvDbAttrib::StorePrompt(std::u16string_view text)
{
    prompt = Filtered(text);
}

bool ZvDbAttrib::StoreValue(std::u16string_view text)
{
    value = Filtered(text);
    Update();
    return true;
}

void ZvDbAttrib::StorePos(const CGePoint& p)
{
    // The shift must be taken before position is overwritten, or it would be zero. Moving position
    // from (10, 5) to (12, 5) carries a start point of (8, 5) to (10, 5).
    startPoint = startPoint + (p - position);
    position = p;
}

bool ZvDbAttrib::StoreAlign(int32_t n)
{
    if (!dbTextAlignValid(n))
        return false;
    align = n;
    return true;
}

bool ZvDbAttrib::StoreStyle(ZvDbTextStyle* record)
{
    // A style from another drawing is refused, since the attribute keeps a bare pointer to the
    // record.
    if (!record || &record->Drawing() != GetDrawing())
        return false;
    style = record;
    // Taking a TrueType style clears the backward and upside-down bits and leaves the other flags
    // alone.
    if (record->FontKind() == kTStyleKindTrueType)
        textFlags = static_cast<uint8_t>(textFlags & ~(kTextBackward | kTextUpsideDown));
    return true;
}

bool ZvDbAttrib::StoreStyleBySerial(int32_t serial)
{
    ZvDbTextStyle* found = entTextStyleBySerial(*this, serial);
    return found && StoreStyle(found);
}

bool ZvDbAttrib::StoreStyleByName()
{
    ZvDbTextStyle* found = entTextStyleByResultName(*this);
    return found && StoreStyle(found);
}

void ZvDbAttrib::StoreAngle(double a)
{
    angle = geNormAngle(a);
}

bool ZvDbAttrib::StoreHeight(double h)
{
    // Written as a negated comparison so that NaN is refused along with negative heights; 0 passes
    // and means the style's height.
    if (!(h >= 0.0))
        return false;
    height = h;
    return true;
}

bool ZvDbAttrib::StoreWidthScale(double f)
{
    // Zero skips the range test because it stands for the style's width; NaN differs from 0 and
    // then fails the range, so it is refused.
    if (f != 0.0 && !(f >= kTextWidthMin && f <= kTextWidthMax))
        return false;
    widthScale = f;
    return true;
}

bool ZvDbAttrib::StoreOblique(double a)
{
    if (!(std::fabs(a) <= kTextObliqueMax))
        return false;
    oblique = a;
    return true;
}

void ZvDbAttrib::StoreUpsideDown(bool on)
{
    textFlags = static_cast<uint8_t>(on ? (textFlags | kTextUpsideDown) : (textFlags & ~kTextUpsideDown));
}

void ZvDbAttrib::StoreBackward(bool on)
{
    textFlags = static_cast<uint8_t>(on ? (textFlags | kTextBackward) : (textFlags & ~kTextBackward));
}

// Snapshots.

bool ZvDbAttrib::SaveSnapshot(std::span<uint8_t> buffer) const
{
    // A field added to Values without a matching change of kAttSnapshotSize stops the build here.
    static_assert(sizeof(Values) == kAttSnapshotSize);
    return dbSnapshotSave(Values{position, angle, height, widthScale, startPoint, secondPoint}, buffer);
}

bool ZvDbAttrib::RestoreSnapshot(std::span<const uint8_t> buffer)
{
    // Loading into a local first means that a buffer that fails to load leaves the attribute
    // unchanged.
    Values v;
    if (!dbSnapshotLoad(buffer, v))
        return false;
    position = v.position;
    angle = v.angle;
    height = v.height;
    widthScale = v.widthScale;
    startPoint = v.startPoint;
    secondPoint = v.secondPoint;
    return true;
}

// Grips.

bool ZvDbAttrib::GetGrip(int32_t n, ZvGrip& grip) const
{
    auto* self = const_cast<ZvDbAttrib*>(this);
    if (n == 0) {
        grip.Init(self, n, position, kGripPoint);
        return true;
    }
    if (n != 1)
        return false;
    // Grip 1 has two roles: the second point of a fit or aligned text, otherwise a turning grip at
    // the position that carries the present angle. PutGrip must make the same choice.
    if (IsFitAligned()) {
        grip.Init(self, n, secondPoint, kGripPoint);
    } else {
        grip.Init(self, n, position, kGripCenRot);
        grip.angle = angle;
    }
    return true;
}

// The turn replaces the angle instead of adding to it, and a turning grip ignores the point.
bool ZvDbAttrib::PutGrip(int32_t n, const CGePoint& point, double turn, int32_t)
{
    if (n == 0)
        StorePos(point);
    else if (n == 1 && IsFitAligned())
        secondPoint = point;
    else if (n == 1)
        angle = geNormAngle(turn);
    else
        return false;
    return true;
}

// Transforms: the caller updates and reports.

void ZvDbAttrib::Move(const CGePoint& vector)
{
    position = position + vector;
    if (IsFitAligned())
        secondPoint = secondPoint + vector;
}

void ZvDbAttrib::Scale(const CGePoint& base, double sx, double sy)
{
    // Each axis scales about the base on its own: with base (1, 1) and factors 2 and 3, the point
    // (3, 2) goes to (5, 4).
    const auto scaled = [&](const CGePoint& p) { return CGePoint{base.x + sx * (p.x - base.x), base.y + sy * (p.y - base.y)}; };
    position = scaled(position);
    if (IsFitAligned())
        secondPoint = scaled(secondPoint);
    // A mirroring factor turns the text, never its height below 0.
    height *= std::fabs(sy);
}

void ZvDbAttrib::Rotate(const CGePoint& base, double turn)
{
    geRotatePoint(position, base, turn);
    if (IsFitAligned())
        geRotatePoint(secondPoint, base, turn);
    angle = geNormAngle(angle + turn);
}

void ZvDbAttrib::Mirror(const CGePoint& p1, const CGePoint& p2)
{
    CGePoint direction;
    // The probe point along the text must be taken before position is mirrored, because the new
    // angle is read back from the two mirrored points. Across a vertical line, a text at angle 0
    // has its probe land to the left of its position and so ends half a turn round.
    gePolarPoint(position, angle, kAttMirrorReach, direction);
    const CGeLine line{p1, p2};
    geMirrorPoint(position, line);
    geMirrorPoint(direction, line);
    if (IsFitAligned())
        geMirrorPoint(secondPoint, line);
    angle = geAngle(position, direction);
    // Toggled, not set, so a second mirroring across the same line brings the flag back.
    textFlags ^= kTextUpsideDown;
}
