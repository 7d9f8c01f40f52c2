// ZvDbArrow: construction, copies, the reporting setters and the change report, the outline and
// its regeneration, extents, grips, transforms, the explode into a polyline and the offset.
#include "engine/entities/ent_arrow.h"

#include "engine/runtime/api_state.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_filling.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_snapshot.h"
#include "engine/entities/ent_explode.h"
#include "engine/entities/ent_pline.h"
#include "engine/entities/ent_shared.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_state.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"

#include <cmath>

namespace {

// Polygon flags: a closed outline; filled with the solid brush; filled and outlined.
inline constexpr uint8_t kArrowClosed = kRegenClosed;
inline constexpr uint8_t kArrowSolid = kRegenClosed | kRegenFirst | kRegenLast;
inline constexpr uint8_t kArrowSolidOutlined = kArrowSolid | 0x08;

// The snapshot: start x, y, end x, y, time, the sharp flag and zeros to its fixed size.
#pragma pack(push, 1)
struct ArrowSnap {
    // The order matters: the change report pairs these four by index with the identifiers of x0,
    // y0, x1 and y1.
    std::array<double, 4> points;
    int32_t time;
    uint8_t sharp;
    std::array<uint8_t, 8> unused;
};
#pragma pack(pop)
// With one-byte packing the record takes 32 + 4 + 1 + 8 = 45 bytes. Without it the compiler would
// round the size up to 48, and a new field must be taken out of the unused bytes.
static_assert(sizeof(ArrowSnap) == kArrowSnapshotSize);

} // namespace

ZvDbArrow::ZvDbArrow(ZvDbBlock* ownerBlock, uint64_t entityId) : ZvDbEntity(kEntTypeArrow, ownerBlock, entityId)
{
    // The outline is a closed polygon whatever the values are, so the flag is set once here.
    flags |= kEntFlagClosed;
}

std::unique_ptr<ZvDbArrow> ZvDbArrow::Create(ZvDbBlock* ownerBlock)
{
    return std::make_unique<ZvDbArrow>(ownerBlock);
}

// The values are stored directly instead of through the setters, so the copy reports no changes.
// The block takes over ownership, and the returned pointer is its to manage.
ZvDbEntity* ZvDbArrow::Clone(ZvDbBlock& target) const
{
    auto made = Create(&target);
    made->start = start;
    made->end = end;
    made->time = time;
    made->sharp = sharp;
    made->width = width;
    made->headWidth = headWidth;
    made->headLength = headLength;
    return target.AddEntity(std::move(made));
}

double ZvDbArrow::Length() const
{
    return geDistance(start, end);
}

double ZvDbArrow::Angle() const
{
    return geAngle(start, end);
}

// Snapshots and the change report.

std::array<uint8_t, kArrowSnapshotSize> ZvDbArrow::Snapshot() const
{
    // The three width and head fractions are not part of the record. The moves and transforms that
    // take snapshots never touch them, since they are relative to the length.
    return dbSnapshotBytes(ArrowSnap{{start.x, start.y, end.x, end.y}, time, uint8_t{sharp}, {}});
}

bool ZvDbArrow::SaveSnapshot(std::span<uint8_t> buffer) const
{
    return dbSnapshotSave(ArrowSnap{{start.x, start.y, end.x, end.y}, time, uint8_t{sharp}, {}}, buffer);
}

// Reads into a local record first, so a buffer that is refused leaves the arrow as it was. The
// values are stored without any report.
bool ZvDbArrow::RestoreSnapshot(std::span<const uint8_t> buffer)
{
    ArrowSnap v{};
    if (!dbSnapshotLoad(buffer, v))
        return false;
    start = {v.points[0], v.points[1]};
    end = {v.points[2], v.points[3]};
    time = v.time;
    sharp = v.sharp != 0;
    return true;
}

// Compares exactly and reports only the coordinates that differ: a move by (5, 0) gives two
// reports, for x0 and x1. Time and sharpness are left to their own setters.
void ZvDbArrow::NotifyChanged(std::span<const uint8_t, kArrowSnapshotSize> snapshot)
{
    const auto old = dbSnapshotValues<ArrowSnap>(snapshot);
    const std::array<double, 4> now{start.x, start.y, end.x, end.y};
    const std::array<int32_t, 4> ids{kArrowPropX0, kArrowPropY0, kArrowPropX1, kArrowPropY1};
    for (size_t i = 0; i < ids.size(); ++i)
        if (old.points[i] != now[i])
            ReportDouble(ids[i], 0, old.points[i], now[i]);
}

// The closing half of a compound edit: take a snapshot, change the ends freely, then call this to
// report the differences from it.
void ZvDbArrow::EndCompoundEdit(const std::array<uint8_t, kArrowSnapshotSize>& before)
{
    if (!IsQuiet())
        NotifyChanged(before);
}

// Setters.

bool ZvDbArrow::SetCoord(double& field, double value, int32_t propId)
{
    // The finite test is needed besides the comparison, as a NaN never equals the field and would
    // otherwise be stored.
    if (field == value || !std::isfinite(value))
        return false;
    const double old = field;
    field = value;
    ReportDouble(propId, 0, old, value);
    return true;
}

bool ZvDbArrow::SetX0(double x)
{
    return SetCoord(start.x, x, kArrowPropX0);
}

bool ZvDbArrow::SetY0(double y)
{
    return SetCoord(start.y, y, kArrowPropY0);
}

bool ZvDbArrow::SetX1(double x)
{
    return SetCoord(end.x, x, kArrowPropX1);
}

bool ZvDbArrow::SetY1(double y)
{
    return SetCoord(end.y, y, kArrowPropY1);
}

// The coordinates go through their own setters, so each one that changes gives its own report and
// one that stays the same gives none.
bool ZvDbArrow::SetStartPoint(const CGePoint& p)
{
    if (p == start)
        return false;
    SetX0(p.x);
    SetY0(p.y);
    return true;
}

bool ZvDbArrow::SetEndPoint(const CGePoint& p)
{
    if (p == end)
        return false;
    SetX1(p.x);
    SetY1(p.y);
    return true;
}

// Turns the arrow about its start, keeping the length; only the end moves.
bool ZvDbArrow::SetAngle(double a)
{
    CGePoint tip;
    gePolarPoint(start, a, Length(), tip);
    return SetEndPoint(tip);
}

// A length of zero is refused because the direction is not stored anywhere: with both ends on one
// point the angle would be lost.
bool ZvDbArrow::SetLength(double l)
{
    if (l == 0.0)
        return false;
    CGePoint tip;
    gePolarPoint(start, Angle(), l, tip);
    return SetEndPoint(tip);
}

bool ZvDbArrow::SetFraction(double& field, double value, double low, double high, int32_t propId)
{
    // Both limits are allowed. The test is written as a negated range so that a NaN, which fails
    // every comparison, is refused too. Unlike the coordinates, an unchanged value is stored and
    // reported again.
    if (!(value >= low && value <= high))
        return false;
    const double old = field;
    field = value;
    ReportDouble(propId, 0, old, value);
    return true;
}

bool ZvDbArrow::SetWidth(double w)
{
    return SetFraction(width, w, kArrowWidthMin, kArrowWidthMax, kArrowPropWidth);
}

bool ZvDbArrow::SetHeadWidth(double w)
{
    return SetFraction(headWidth, w, kArrowHeadWidthMin, kArrowHeadWidthMax, kArrowPropHeadWidth);
}

bool ZvDbArrow::SetHeadLength(double l)
{
    return SetFraction(headLength, l, kArrowHeadLengthMin, kArrowHeadLengthMax, kArrowPropHeadLength);
}

// Negative times and the current value are refused, and neither makes a report.
bool ZvDbArrow::SetTime(int32_t t)
{
    if (t < 0 || t == time)
        return false;
    const int32_t old = time;
    time = t;
    ReportInt(kArrowPropTime, old, t);
    return true;
}

bool ZvDbArrow::SetSharpness(bool on)
{
    if (on == sharp)
        return false;
    sharp = on;
    ReportBool(kArrowPropSharp, !on, on);
    // Sharpness changes the shape of the tail, so hatches bounded by this arrow have to follow.
    // The new value is already stored when they are updated.
    if ((flags & kEntFlagHatchBoundary) != 0 && Block())
        Block()->UpdateHatchesOf(this);
    return true;
}

// Outline and display.

int32_t ZvDbArrow::GetOutline(std::span<CGePoint, kArrowEntOutlineMax> points) const
{
    const double l = Length();
    const double a = Angle();
    const double across = a + kGeHalfPi;
    CGePoint headBase;
    gePolarPoint(start, a, l * (1.0 - headLength), headBase);
    // Both fractions are measured from the axis to one side, so the shaft is 2 * w across. For an
    // arrow from (0, 0) to (10, 0) with width 0.1, head width 0.3 and head length 0.4, the head
    // base is at x = 6, w is 1 and h is 3.
    const double w = width * l;
    const double h = headWidth * l;
    const auto side = [across](const CGePoint& q, double d) {
        CGePoint out;
        gePolarPoint(q, across, d, out);
        return out;
    };
    size_t n = 0;
    // Walks round the outline from the tail along one side to the tip and back along the other.
    // The arrow above, when blunt, gives (0, 1), (6, 1), (6, 3), (10, 0), (6, -3), (6, -1), (0,
    // -1). A sharp one begins at the start point alone and has six points instead of seven.
    if (sharp) {
        points[n++] = start;
    } else {
        points[n++] = side(start, w);
    }
    points[n++] = side(headBase, w);
    points[n++] = side(headBase, h);
    points[n++] = end;
    points[n++] = side(headBase, -h);
    points[n++] = side(headBase, -w);
    if (!sharp)
        points[n++] = side(start, -w);
    return static_cast<int32_t>(n);
}

// Draws into the painter's buffer when there is one and into a display item otherwise, never both.
// The buffer is transformed after the polygon is appended, so the outline itself is made in
// drawing coordinates.
void ZvDbArrow::Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const
{
    std::array<CGePoint, kArrowEntOutlineMax> outline{};
    const auto points = std::span<const CGePoint>(outline.data(), static_cast<size_t>(GetOutline(outline)));
    if (CRegenBuffer* target = context.target) {
        uint8_t polygonFlags = kArrowClosed;
        // Only a solid filling fills the polygon; the lineweight then decides whether its edge is
        // drawn as well.
        if (Filling() && Filling()->fillKind == kFillTypeSolid)
            polygonFlags = Lineweight() != 0 ? kArrowSolidOutlined : kArrowSolid;
        target->AppendPolygon(points, polygonFlags);
        if (xform)
            CRegenBuffer::Transform(context.target, xform);
        return;
    }
    CItemPline* item = gePlineListAddPoints(items, points, true, 0);
    if (item && xform)
        item->Transform(xform);
}

int32_t ZvDbArrow::GetPath(CYqList&, CYqList*, const CGeXform*)
{
    return 0;
}

// Takes the extents from the same outline that is drawn, without a transform. The drawing's own
// buffer is borrowed and reset for this, so nobody may expect its contents to survive the call; an
// arrow without a drawing uses a temporary one.
void ZvDbArrow::Update()
{
    CRegenBuffer scratch;
    ZvDbDrawing* drw = GetDrawing();
    CRegenBuffer& buffer = drw ? drw->RegenBuffer() : scratch;
    if (!buffer.IsAllocated())
        buffer.Alloc();
    buffer.Reset();
    CYqList none;
    Regen(none, nullptr, {.target = &buffer});
    CGeRect box;
    CRegenBuffer::GetExtents(buffer, box);
    SetExtents(box);
}

bool ZvDbArrow::HitRect(const CGeRect& rect, bool crossing, bool, double step) const
{
    return HitRectByRegen(rect, crossing, step);
}

bool ZvDbArrow::Osnap(ZvSnapQuery& query) const
{
    return entNoSnap(query);
}

// Grips.

bool ZvDbArrow::GetGrip(int32_t n, ZvGrip& grip) const
{
    auto* self = const_cast<ZvDbArrow*>(this);
    switch (n) {
    case kArrowGripStart:
        grip.Init(self, n, start, kGripPoint);
        return true;
    case kArrowGripEnd:
        grip.Init(self, n, end, kGripPoint);
        return true;
    // The middle and the turn grip sit on the same point and differ in kind: the first drags the
    // arrow, the second carries the current angle and turns it.
    case kArrowGripMid:
        grip.Init(self, n, geMidpoint(start, end), kGripPoint);
        return true;
    case kArrowGripTurn:
        grip.Init(self, n, geMidpoint(start, end), kGripCenRot);
        grip.angle = Angle();
        return true;
    default:
        return false;
    }
}

bool ZvDbArrow::PutGrip(int32_t n, const CGePoint& point, double gripAngle, int32_t)
{
    switch (n) {
    case kArrowGripStart:
        SetStartPoint(point);
        return true;
    case kArrowGripEnd:
        SetEndPoint(point);
        return true;
    case kArrowGripMid:
        // The grip gives an absolute position, so the move is the distance from the present
        // midpoint.
        Move(point - geMidpoint(start, end));
        return true;
    case kArrowGripTurn: {
        // A turn about the midpoint is one compound edit, so that it can be undone.
        const CGePoint mid = geMidpoint(start, end);
        // The midpoint and the half length must be taken before the ends are written, because both
        // are derived from them. Turning (0, 0) to (10, 0) to an angle of pi/2 gives mid (5, 0),
        // half 5, and the ends (5, -5) and (5, 5).
        const double half = Length() / 2.0;
        const auto before = Snapshot();
        gePolarPoint(mid, gripAngle + kGePi, half, start);
        gePolarPoint(mid, gripAngle, half, end);
        EndCompoundEdit(before);
        return true;
    }
    default:
        return false;
    }
}

// Transforms.

void ZvDbArrow::Move(const CGePoint& vector)
{
    // A zero vector leaves early, before a snapshot is taken.
    if (vector.x == 0.0 && vector.y == 0.0)
        return;
    const auto before = Snapshot();
    start = start + vector;
    end = end + vector;
    EndCompoundEdit(before);
}

// Scales only the two ends about the base; shaft and head follow by themselves, as their sizes are
// fractions of the new length. With base (0, 0), sx 2 and sy 1, an end at (3, 4) goes to (6, 4).
void ZvDbArrow::Scale(const CGePoint& base, double sx, double sy)
{
    if (sx == 1.0 && sy == 1.0)
        return;
    const auto before = Snapshot();
    for (CGePoint* p : {&start, &end})
        *p = {base.x + sx * (p->x - base.x), base.y + sy * (p->y - base.y)};
    EndCompoundEdit(before);
}

void ZvDbArrow::Rotate(const CGePoint& base, double a)
{
    if (a == 0.0)
        return;
    if (apiState().wndSuppressMarkerUpdate) {
        // A preview: no snapshot and no report.
        geRotatePoint(start, base, a);
        geRotatePoint(end, base, a);
        return;
    }
    const auto before = Snapshot();
    geRotatePoint(start, base, a);
    geRotatePoint(end, base, a);
    // A quiet block reports nothing: previews must leave no undo records.
    EndCompoundEdit(before);
}

// The outline is symmetrical about the axis of the arrow, so mirroring the two ends mirrors the
// whole shape.
void ZvDbArrow::Mirror(const CGePoint& p1, const CGePoint& p2)
{
    const auto before = Snapshot();
    const CGeLine axis{p1, p2};
    geMirrorPoint(start, axis);
    geMirrorPoint(end, axis);
    EndCompoundEdit(before);
}

void ZvDbArrow::Displace(const CGePoint&) {}

// Makes one closed polyline from the outline points. Both results are optional and are cleared
// first, so after a failure the caller finds 0 and null in them.
bool ZvDbArrow::Explode(int32_t* counter, ZvDbEntity** first)
{
    if (counter)
        *counter = 0;
    if (first)
        *first = nullptr;
    std::array<CGePoint, kArrowEntOutlineMax> outline{};
    const int32_t n = GetOutline(outline);
    CGePolyline points;
    for (int32_t i = 0; i < n; ++i)
        points.AddVertex(outline[static_cast<size_t>(i)], 0, 0.0, 0.0);
    ZvDbEntity* made = entAddPolylineOf(*this, points, true);
    if (!made)
        return false;
    if (counter)
        *counter = 1;
    if (first)
        *first = made;
    return true;
}

// Lengthens the arrow along its own axis at both ends instead of shifting it sideways: (0, 0) to
// (10, 0) with distance 2 becomes (-2, 0) to (12, 0). The fractions are copied unchanged, so the
// new arrow is also wider in proportion, 14 to 10.
bool ZvDbArrow::Offset(double distance, int32_t* counter, ZvDbEntity** first)
{
    if (counter)
        *counter = 0;
    if (first)
        *first = nullptr;
    ZvDbBlock* home = Block();
    // As the line's offset: nothing is made on a read-only drawing or a locked layer.
    if (!home || IsLocked())
        return false;
    const double a = Angle();
    ZvDbArrow* made = entNewArrow(*home);
    if (!made)
        return false;
    gePolarPoint(start, a, -distance, made->start);
    gePolarPoint(end, a, distance, made->end);
    made->time = time;
    made->sharp = sharp;
    made->width = width;
    made->headWidth = headWidth;
    made->headLength = headLength;
    made->CopyCommon(*this, true);
    // The fields were written directly, so the extents are worked out here, before the drawing is
    // told about the new entity.
    made->Update();
    home->Drawing().OnEntityAdded(*made, false);
    if (counter)
        *counter = 1;
    if (first)
        *first = made;
    return true;
}
