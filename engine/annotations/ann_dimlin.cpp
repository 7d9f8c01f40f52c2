// ZvDbDimLin and ZvDbDimAli: construction, copies, the ends of the dimension line, the reporting
// setters with the change report of compound edits, snapshots, grips and transforms.
#include "engine/annotations/ann_dimlin.h"

#include "engine/database/db_block.h"
#include "engine/database/db_dimstyle.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_snapshot.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_transform.h"

#include <cmath>

namespace {

using Geometry = ZvDbDimLin::Geometry;

// The snapshot: the two definition points, the text point, the two extension ends, the angle,
// the direction and the arrows-outside byte.
#pragma pack(push, 1)
struct DimLinSnap {
    std::array<double, 12> values;
    uint8_t outside;
};
#pragma pack(pop)
// Twelve packed doubles and one byte make 97 bytes. Without the packing, 8-byte alignment would
// pad the struct and break this size.
static_assert(sizeof(DimLinSnap) == kDimLinSnapshotSize);

// The order is that of the first six ids in CoordIds; NotifyChanged pairs the two arrays by index.
std::array<double, 6> Coords(const Geometry& g)
{
    return {g.dp1.x, g.dp1.y, g.dp2.x, g.dp2.y, g.tp.x, g.tp.y};
}

CGePoint Turned(const CGePoint& p, const CGePoint& centre, double angle)
{
    CGePoint out;
    geRotatePointTo(p, centre, angle, out);
    return out;
}

} // namespace

ZvDbDimLin::ZvDbDimLin(ZvDbBlock* ownerBlock, uint64_t entityId) : ZvDbDim(kEntTypeDimLin, ownerBlock, entityId) {}

// For derived classes, which pass their own type code.
ZvDbDimLin::ZvDbDimLin(uint16_t typeCode, ZvDbBlock* ownerBlock, uint64_t entityId)
    : ZvDbDim(typeCode, ownerBlock, entityId)
{
}

std::unique_ptr<ZvDbDimLin> ZvDbDimLin::Create(ZvDbBlock* ownerBlock)
{
    return std::make_unique<ZvDbDimLin>(ownerBlock);
}

ZvDbEntity* ZvDbDimLin::Clone(ZvDbBlock& target) const
{
    auto made = Create(&target);
    CopyDimTo(*made);
    // The geometry is copied with its derived ends and direction, so the copy matches before any
    // update. The block takes ownership, and the caller gets a plain pointer.
    made->geom = geom;
    return target.AddEntity(std::move(made));
}

// Geometry.

void ZvDbDimLin::GetDimLinePoints(CGePoint& end1, CGePoint& end2, double* measure) const
{
    // Turning by -angle about the text point makes the dimension line horizontal, so each
    // definition point is projected by replacing its y with that of the text point. With angle 0,
    // points (0, 0) and (10, 3) and text at (5, 8), the ends are (0, 8) and (10, 8) and the
    // measure is 10, not the slanted distance.
    const CGePoint q1 = Turned(geom.dp1, geom.tp, -geom.angle);
    const CGePoint q2 = Turned(geom.dp2, geom.tp, -geom.angle);
    end1 = Turned({q1.x, geom.tp.y}, geom.tp, geom.angle);
    end2 = Turned({q2.x, geom.tp.y}, geom.tp, geom.angle);
    if (measure)
        *measure = std::fabs(q1.x - q2.x);
}

void ZvDbDimLin::UpdateDerived()
{
    double m = 0.0;
    GetDimLinePoints(geom.e1, geom.e2, &m);
    SetMeasurement(m);
    // Unlike geom.angle, this runs from the first end to the second: with angle 0 and the second
    // point to the left of the first, it is half a turn.
    geom.dir = geAngle(geom.e1, geom.e2);
    // The arrows go outside the extension lines when they take more room than the measurement.
    if (const ZvDbDimStyle* st = Style()) {
        double s1 = 0.0;
        double s2 = 0.0;
        double setback = 0.0;
        st->GetArrowSize(kDimArrowFirst, s1, setback);
        st->GetArrowSize(kDimArrowSecond, s2, setback);
        // Arrows that just fit stay inside. Without a style the byte keeps its last value.
        geom.outside = kDimArrowRoom * (s1 + s2) > m ? 1 : 0;
    }
}

// Stores only: nothing is derived, recentred or reported here.
void ZvDbDimLin::StorePoints(const CGePoint& p1, const CGePoint& p2, const CGePoint& text)
{
    geom.dp1 = p1;
    geom.dp2 = p2;
    geom.tp = text;
}

void ZvDbDimLin::StoreCoord(int32_t which, double value)
{
    std::array<double*, 6> fields{&geom.dp1.x, &geom.dp1.y, &geom.dp2.x, &geom.dp2.y, &geom.tp.x, &geom.tp.y};
    // An index outside 0 to 5 is ignored without a sign to the caller.
    if (which >= 0 && which < static_cast<int32_t>(fields.size()))
        *fields[static_cast<size_t>(which)] = value;
}

// The change report.

std::array<int32_t, 7> ZvDbDimLin::CoordIds() const
{
    return {kDimLinPropDp1X, kDimLinPropDp1Y, kDimLinPropDp2X, kDimLinPropDp2Y,
            kDimLinPropTpX,  kDimLinPropTpY,  kDimLinPropAngle};
}

void ZvDbDimLin::NotifyChanged(const Geometry& before)
{
    const std::array<int32_t, 7> ids = CoordIds();
    const std::array<double, 6> old = Coords(before);
    const std::array<double, 6> now = Coords(geom);
    // The comparison is exact, so even the smallest change is reported, while an untouched
    // coordinate is not.
    for (size_t i = 0; i < old.size(); ++i)
        if (old[i] != now[i])
            ReportDouble(ids[i], 0, old[i], now[i]);
    // An id of 0 marks an angle that is not a property of its own, as in the aligned dimension.
    if (ids[6] != 0 && before.angle != geom.angle)
        ReportDouble(ids[6], 0, before.angle, geom.angle);
}

void ZvDbDimLin::EndEdit(const Geometry& before)
{
    // The geometry is already changed at this point; a quiet edit leaves out only the report.
    if (!IsQuiet())
        NotifyChanged(before);
}

// Setters.

void ZvDbDimLin::KeepTextCentred()
{
    if ((dimFlags & kDimFlagTextCentred) == 0)
        return;
    CGePoint end1;
    CGePoint end2;
    // The ends depend on the definition points and the angle, so callers set those first. The text
    // slides along its line without shifting it: if the ends become (0, 8) and (14, 8), text at
    // (5, 8) goes to (7, 8).
    GetDimLinePoints(end1, end2, nullptr);
    geom.tp = {(end1.x + end2.x) / 2.0, (end1.y + end2.y) / 2.0};
}

void ZvDbDimLin::SetDefPoint1(const CGePoint& p)
{
    const Geometry before = geom;
    geom.dp1 = p;
    KeepTextCentred();
    Update();
    EndEdit(before);
}

void ZvDbDimLin::SetDefPoint2(const CGePoint& p)
{
    const Geometry before = geom;
    geom.dp2 = p;
    KeepTextCentred();
    Update();
    EndEdit(before);
}

void ZvDbDimLin::SetTextPos(const CGePoint& p, int32_t mode, double tolerance)
{
    const Geometry before = geom;
    // Placing the text by hand ends the centring; only a snap to the middle below sets the flag
    // again.
    dimFlags &= ~kDimFlagTextCentred;
    double tau = tolerance;
    // A negative tolerance means half the scaled text height: height 2.5 at scale 2 gives 2.5.
    // With no style it becomes 0, and the strict comparisons below then never snap.
    if (tau < 0.0)
        tau = Style() ? Style()->textHeight * Style()->overallScale * 0.5 : 0.0;
    CGePoint stored = p;
    if (tolerance != 0.0) {
        CGePoint end1;
        CGePoint end2;
        GetDimLinePoints(end1, end2, nullptr);
        const double beta = geAngle(end1, end2);
        // Turned by -beta about the first end, the line is horizontal at end1.y and its middle is
        // a plain mean of x. For ends (0, 8) and (10, 8) with tau 0.5, a click at (5.3, 8.2) is
        // stored as (5, 8) and centred, and one at (2, 8.2) as (2, 8), not centred.
        const double mid = (end1.x + Turned(end2, end1, -beta).x) / 2.0;
        CGePoint q = Turned(p, end1, -beta);
        bool snapped = false;
        const auto centre = [&] {
            if (mid - tau < q.x && q.x < mid + tau) {
                q.x = mid;
                dimFlags |= kDimFlagTextCentred;
                snapped = true;
            }
        };
        // While moving, only the position along the line snaps, so the line can follow the pointer
        // sideways. Otherwise the point must first be close to the line before the middle is
        // tried.
        if (mode == kDimTextPosMoving) {
            centre();
        } else if (end1.y - tau < q.y && q.y < end1.y + tau) {
            q.y = end1.y;
            snapped = true;
            centre();
        }
        // An unsnapped point is stored as given, without the rounding of two rotations.
        if (snapped)
            stored = Turned(q, end1, beta);
    }
    geom.tp = stored;
    EndEdit(before);
}

void ZvDbDimLin::SetAngle(double angle)
{
    const Geometry before = geom;
    geom.angle = geNormAngle(angle);
    Update();
    EndEdit(before);
}

// Snapshots.

bool ZvDbDimLin::SaveSnapshot(std::span<uint8_t> buffer) const
{
    // RestoreSnapshot reads these values by index, so both orders must change together.
    const DimLinSnap snap{{geom.dp1.x, geom.dp1.y, geom.dp2.x, geom.dp2.y, geom.tp.x, geom.tp.y, geom.e1.x,
                           geom.e1.y, geom.e2.x, geom.e2.y, geom.angle, geom.dir},
                          geom.outside};
    return dbSnapshotSave(snap, buffer);
}

bool ZvDbDimLin::RestoreSnapshot(std::span<const uint8_t> buffer)
{
    DimLinSnap snap{};
    // The data goes into a local first, so a failed load leaves the geometry as it was.
    if (!dbSnapshotLoad(buffer, snap))
        return false;
    const std::array<double, 12>& v = snap.values;
    geom.dp1 = {v[0], v[1]};
    geom.dp2 = {v[2], v[3]};
    geom.tp = {v[4], v[5]};
    geom.e1 = {v[6], v[7]};
    geom.e2 = {v[8], v[9]};
    geom.angle = v[10];
    geom.dir = v[11];
    geom.outside = snap.outside;
    return true;
}

// Grips.

bool ZvDbDimLin::GetGrip(int32_t n, ZvGrip& grip) const
{
    // The position in this array is the grip number, so the order has to agree with the kDimGrip
    // constants PutGrip switches on.
    const std::array<const CGePoint*, 5> at{&geom.dp1, &geom.dp2, &geom.tp, &geom.e1, &geom.e2};
    if (n < 0 || n >= static_cast<int32_t>(at.size()))
        return false;
    grip.Init(const_cast<ZvDbDimLin*>(this), n, *at[static_cast<size_t>(n)], kGripPoint);
    return true;
}

void ZvDbDimLin::MoveLineThrough(const CGePoint& p)
{
    const Geometry before = geom;
    // Only the distance across the line is taken from the point. With angle 0 and text at (5, 8),
    // dragging an end to (9, 12) puts the text at (5, 12), so centred text stays centred.
    const CGePoint q = Turned(p, geom.tp, -geom.angle);
    geom.tp = Turned({geom.tp.x, q.y}, geom.tp, geom.angle);
    EndEdit(before);
}

bool ZvDbDimLin::PutGrip(int32_t n, const CGePoint& point, double, int32_t)
{
    switch (n) {
    case kDimGripDef1:
        SetDefPoint1(point);
        break;
    case kDimGripDef2:
        SetDefPoint2(point);
        break;
    case kDimGripText:
        SetTextPos(point, kDimTextPosClick, kDimTextPosStyleTolerance);
        break;
    case kDimGripEnd1:
    case kDimGripEnd2:
        MoveLineThrough(point);
        break;
    default:
        return false;
    }
    // SetTextPos and MoveLineThrough do not call Update themselves, so it runs here for each grip
    // handled.
    Update();
    return true;
}

// Transforms.

void ZvDbDimLin::Move(const CGePoint& vector)
{
    // A zero vector returns before any report is made.
    if (vector.x == 0.0 && vector.y == 0.0)
        return;
    const Geometry before = geom;
    for (CGePoint* p : {&geom.dp1, &geom.dp2, &geom.tp})
        *p = *p + vector;
    EndEdit(before);
}

void ZvDbDimLin::Scale(const CGePoint& base, double sx, double sy)
{
    const Geometry before = geom;
    // Each axis has its own factor, and geom.angle is not touched here. With angle 0, sx = 2
    // doubles the measurement and sy only shifts the line.
    for (CGePoint* p : {&geom.dp1, &geom.dp2, &geom.tp})
        *p = {base.x + (p->x - base.x) * sx, base.y + (p->y - base.y) * sy};
    Update();
    EndEdit(before);
}

void ZvDbDimLin::Rotate(const CGePoint& base, double angle)
{
    const Geometry before = geom;
    for (CGePoint* p : {&geom.dp1, &geom.dp2, &geom.tp})
        geRotatePoint(*p, base, angle);
    // The line turns together with its points, so the projection and the measurement stay the
    // same.
    geom.angle = geNormAngle(geom.angle + angle);
    EndEdit(before);
}

void ZvDbDimLin::Mirror(const CGePoint& p1, const CGePoint& p2)
{
    const Geometry before = geom;
    CGePoint end1;
    CGePoint end2;
    // The ends are taken before the points are mirrored, since their mirror images give the new
    // direction. Ends (0, 8) and (10, 8) mirrored in the y axis become (0, 8) and (-10, 8), an
    // angle of 180 degrees.
    GetDimLinePoints(end1, end2, nullptr);
    const CGeLine axis{p1, p2};
    for (CGePoint* p : {&geom.dp1, &geom.dp2, &geom.tp, &end1, &end2})
        geMirrorPoint(*p, axis);
    geom.angle = geAngle(end1, end2);
    EndEdit(before);
}

// The aligned dimension.

ZvDbDimAli::ZvDbDimAli(ZvDbBlock* ownerBlock, uint64_t entityId)
    : ZvDbDimLin(kEntTypeDimAli, ownerBlock, entityId)
{
}

std::unique_ptr<ZvDbDimAli> ZvDbDimAli::Create(ZvDbBlock* ownerBlock)
{
    return std::make_unique<ZvDbDimAli>(ownerBlock);
}

ZvDbEntity* ZvDbDimAli::Clone(ZvDbBlock& target) const
{
    // Create is the aligned class's own here; the inherited Clone would make a linear dimension.
    auto made = Create(&target);
    CopyDimTo(*made);
    made->geom = geom;
    return target.AddEntity(std::move(made));
}

std::array<int32_t, 7> ZvDbDimAli::CoordIds() const
{
    // The last id is 0 because the angle follows from the definition points, and NotifyChanged
    // then skips it.
    return {kDimAliPropDp1X, kDimAliPropDp1Y, kDimAliPropDp2X, kDimAliPropDp2Y, kDimAliPropTpX, kDimAliPropTpY, 0};
}

void ZvDbDimAli::DeriveAngle()
{
    // With the line parallel to the two points, the projected measure is their true distance: (0,
    // 0) and (3, 4) give 5.
    geom.angle = geAngle(geom.dp1, geom.dp2);
}

void ZvDbDimAli::UpdateDerived()
{
    // The angle comes first because the base class projects the points along it.
    DeriveAngle();
    ZvDbDimLin::UpdateDerived();
}

void ZvDbDimAli::SetDefPoint1(const CGePoint& p)
{
    const Geometry before = geom;
    geom.dp1 = p;
    // KeepTextCentred works out the ends from geom.angle, so the angle has to match the moved
    // point before it runs.
    DeriveAngle();
    KeepTextCentred();
    EndEdit(before);
}

void ZvDbDimAli::SetDefPoint2(const CGePoint& p)
{
    const Geometry before = geom;
    geom.dp2 = p;
    DeriveAngle();
    KeepTextCentred();
    EndEdit(before);
}

void ZvDbDimAli::Rotate(const CGePoint& base, double angle)
{
    const Geometry before = geom;
    for (CGePoint* p : {&geom.dp1, &geom.dp2, &geom.tp})
        geRotatePoint(*p, base, angle);
    // The angle is not added to geom.angle as in the linear class, since here it comes from the
    // definition points.
    Update();
    EndEdit(before);
}

void ZvDbDimAli::Mirror(const CGePoint& p1, const CGePoint& p2)
{
    const Geometry before = geom;
    const CGeLine axis{p1, p2};
    // The ends need no mirroring here, because the direction comes from the mirrored definition
    // points.
    for (CGePoint* p : {&geom.dp1, &geom.dp2, &geom.tp})
        geMirrorPoint(*p, axis);
    Update();
    EndEdit(before);
}
