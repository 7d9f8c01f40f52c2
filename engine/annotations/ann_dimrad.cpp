// ZvDbDimRad and ZvDbDimDia: the setters that keep the text's distance from the circle and the
// radius point on the text's ray, the inside flag, snapshots, grips, transforms and the record
// they share (the aligned dimension's layout).
#include "engine/annotations/ann_dimrad.h"

#include "engine/base/yqstream.h"
#include "engine/database/db_block.h"
#include "engine/database/db_dimstyle.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_snapshot.h"
#include "engine/entities/ent_shared.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_distance.h"
#include "engine/geometry/ge_transform.h"

#include <cmath>

namespace {

// Before this version the record carries the elevation after the text point.
inline constexpr int32_t kDimRadOwnElevationVersion = 54;
// The snapshot: centre, radius point, text point and angle.
using DimRadSnap = std::array<double, 7>;
// Seven doubles; the assert ties the array to the declared snapshot size, so neither can change
// alone.
static_assert(sizeof(DimRadSnap) == kDimRadSnapshotSize);

// A negative distance steps back against the angle, which MovePoint uses for inside text and
// GetFarPoint for the opposite end.
CGePoint Polar(const CGePoint& from, double angle, double distance)
{
    CGePoint out;
    gePolarPoint(from, angle, distance, out);
    return out;
}

} // namespace

ZvDbDimRad::ZvDbDimRad(ZvDbBlock* ownerBlock, uint64_t entityId) : ZvDbDim(kEntTypeDimRad, ownerBlock, entityId) {}

// Lets the diametric dimension pass its own type code through the shared base.
ZvDbDimRad::ZvDbDimRad(uint16_t typeCode, ZvDbBlock* ownerBlock, uint64_t entityId)
    : ZvDbDim(typeCode, ownerBlock, entityId)
{
}

std::unique_ptr<ZvDbDimRad> ZvDbDimRad::Create(ZvDbBlock* ownerBlock)
{
    return std::make_unique<ZvDbDimRad>(ownerBlock);
}

// Shared by both Clone methods, each of which creates its own type first. The angle is copied too,
// because it cannot be derived when the centre and the text point coincide.
void ZvDbDimRad::CopyRadialTo(ZvDbDimRad& made) const
{
    CopyDimTo(made);
    made.centre = centre;
    made.radiusPoint = radiusPoint;
    made.tp = tp;
    made.angle = angle;
}

ZvDbEntity* ZvDbDimRad::Clone(ZvDbBlock& target) const
{
    auto made = Create(&target);
    CopyRadialTo(*made);
    return target.AddEntity(std::move(made));
}

// The radius is not stored but follows from the two points, so code that moves one of them and
// wants the old radius must read it beforehand.
double ZvDbDimRad::Radius() const
{
    return geDistance(centre, radiusPoint);
}

// Coinciding points give no direction, so the present angle is kept.
double ZvDbDimRad::DirectionOr(const CGePoint& a, const CGePoint& b) const
{
    return a == b ? angle : geAngle(a, b);
}

// Text exactly on the circle counts as outside.
void ZvDbDimRad::UpdateInsideFlag()
{
    if (geDistance(centre, tp) < Radius())
        dimFlags |= kDimFlagTextInside;
    else
        dimFlags &= ~kDimFlagTextInside;
}

// Here the direction comes from the text point, whereas MovePoint takes it from the radius point
// and then places the text on that ray.
void ZvDbDimRad::UpdateDerived()
{
    SetMeasurement(MeasureOf(Radius()));
    angle = DirectionOr(centre, tp);
    UpdateInsideFlag();
}

void ZvDbDimRad::StoreCoord(int32_t which, double value)
{
    std::array<double*, 6> fields{&centre.x, &centre.y, &radiusPoint.x, &radiusPoint.y, &tp.x, &tp.y};
    if (which >= 0 && which < static_cast<int32_t>(fields.size()))
        *fields[static_cast<size_t>(which)] = value;
}

// The order is that of the value arrays in EndEdit, which pairs ids and values by index.
std::array<int32_t, 6> ZvDbDimRad::CoordIds() const
{
    return {kDimRadPropCpX, kDimRadPropCpY, kDimRadPropRpX, kDimRadPropRpY, kDimRadPropTpX, kDimRadPropTpY};
}

// Compares with the geometry taken before the edit and reports the coordinates that differ. The
// angle has no property id here, so a change of it alone is not reported.
void ZvDbDimRad::EndEdit(const Geometry& before)
{
    if (IsQuiet())
        return;
    const std::array<double, 6> old{before.centre.x, before.centre.y, before.radiusPoint.x,
                                    before.radiusPoint.y, before.tp.x, before.tp.y};
    const std::array<double, 6> now{centre.x, centre.y, radiusPoint.x, radiusPoint.y, tp.x, tp.y};
    const std::array<int32_t, 6> ids = CoordIds();
    for (size_t i = 0; i < ids.size(); ++i)
        if (old[i] != now[i])
            ReportDouble(ids[i], 0, old[i], now[i]);
}

// Setters.

void ZvDbDimRad::MovePoint(CGePoint& field, const CGePoint& p)
{
    const Geometry before = Now();
    // The text's distance and side are taken before the point moves, since both depend on the old
    // circle.
    const double a = geDistance(radiusPoint, tp);
    const bool inside = TextInside();
    field = p;
    angle = DirectionOr(centre, radiusPoint);
    SetMeasurement(MeasureOf(Radius()));
    // With centre (0, 0), radius point (5, 0) and text (8, 0), the distance is 3 and the text is
    // outside; moving the radius point to (0, 10) puts the text at (0, 13). Text at (3, 0) is
    // inside at distance 2 and goes to (0, 8).
    tp = Polar(radiusPoint, angle, inside ? -a : a);
    UpdateInsideFlag();
    EndEdit(before);
}

void ZvDbDimRad::SetCenter(const CGePoint& p)
{
    MovePoint(centre, p);
}

void ZvDbDimRad::SetRadiusPoint(const CGePoint& p)
{
    MovePoint(radiusPoint, p);
}

void ZvDbDimRad::SetTextPos(const CGePoint& p, double tolerance)
{
    const Geometry before = Now();
    // Moving the text must not change the radius, so it is read here and used below to set the
    // radius point again.
    const double r = Radius();
    double tau = tolerance;
    if (tau < 0.0)
        tau = Style() ? Style()->textHeight * Style()->overallScale * 0.5 : 0.0;
    bool snapped = false;
    if (tolerance != 0.0) {
        // The candidate lies on the present ray, as far from the centre as the given point. With
        // the centre at the origin, angle 0 and tau 1, (4, 0.5) snaps to about (4.03, 0) and the
        // angle stays. (4, 3) gives (5, 0), which is too far off in y, so the text stays at (4, 3)
        // and the angle turns to it.
        const CGePoint q = Polar(centre, angle, geDistance(centre, p));
        if (std::fabs(p.x - q.x) <= tau && std::fabs(p.y - q.y) <= tau) {
            tp = q;
            snapped = true;
        }
    }
    if (!snapped) {
        tp = p;
        angle = DirectionOr(centre, p);
    }
    // Puts the radius point on the text's ray at the old radius: for text at (4, 3) and radius 10
    // it lands at (8, 6).
    radiusPoint = Polar(centre, angle, r);
    UpdateInsideFlag();
    EndEdit(before);
}

// Snapshots and grips.

bool ZvDbDimRad::SaveSnapshot(std::span<uint8_t> buffer) const
{
    return dbSnapshotSave(DimRadSnap{centre.x, centre.y, radiusPoint.x, radiusPoint.y, tp.x, tp.y, angle}, buffer);
}

bool ZvDbDimRad::RestoreSnapshot(std::span<const uint8_t> buffer)
{
    // Read into a local array, so a failed load changes nothing. The angle is restored as saved,
    // not derived from the points.
    DimRadSnap v{};
    if (!dbSnapshotLoad(buffer, v))
        return false;
    centre = {v[0], v[1]};
    radiusPoint = {v[2], v[3]};
    tp = {v[4], v[5]};
    angle = v[6];
    return true;
}

bool ZvDbDimRad::GetGrip(int32_t n, ZvGrip& grip) const
{
    // The grip number is the index into this array, so its order must agree with the grip
    // constants PutGrip switches on.
    const std::array<const CGePoint*, 3> at{&centre, &radiusPoint, &tp};
    if (n < 0 || n >= static_cast<int32_t>(at.size()))
        return false;
    grip.Init(const_cast<ZvDbDimRad*>(this), n, *at[static_cast<size_t>(n)], kGripPoint);
    return true;
}

bool ZvDbDimRad::PutGrip(int32_t n, const CGePoint& point, double, int32_t)
{
    switch (n) {
    case kDimRadGripCentre:
        SetCenter(point);
        break;
    case kDimRadGripRadius:
        SetRadiusPoint(point);
        break;
    case kDimRadGripText:
        SetTextPos(point, -1.0);
        break;
    default:
        return false;
    }
    Update();
    return true;
}

// Transforms: the angle is taken again from the centre to the text point, so that after a
// mirror or an unequal or negative scale the leader and the arrows point where the points are.

void ZvDbDimRad::Move(const CGePoint& vector)
{
    // A shift changes neither the radius, the angle nor the side the text is on, so nothing is
    // derived again.
    const Geometry before = Now();
    for (CGePoint* p : {&centre, &radiusPoint, &tp})
        *p = *p + vector;
    EndEdit(before);
}

void ZvDbDimRad::Scale(const CGePoint& base, double sx, double sy)
{
    const Geometry before = Now();
    for (CGePoint* p : {&centre, &radiusPoint, &tp})
        *p = {base.x + (p->x - base.x) * sx, base.y + (p->y - base.y) * sy};
    // Scaling changes the radius, so the measurement and the inside flag are taken again along
    // with the angle.
    UpdateDerived();
    EndEdit(before);
}

void ZvDbDimRad::Rotate(const CGePoint& base, double a)
{
    const Geometry before = Now();
    for (CGePoint* p : {&centre, &radiusPoint, &tp})
        geRotatePoint(*p, base, a);
    // A rotation keeps the distances, so the angle is the one derived value to renew. It comes
    // from the turned points, and stays as it was if the text sits on the centre.
    angle = DirectionOr(centre, tp);
    EndEdit(before);
}

void ZvDbDimRad::Mirror(const CGePoint& p1, const CGePoint& p2)
{
    const Geometry before = Now();
    const CGeLine axis{p1, p2};
    for (CGePoint* p : {&centre, &radiusPoint, &tp})
        geMirrorPoint(*p, axis);
    angle = DirectionOr(centre, tp);
    EndEdit(before);
}

// The record: the aligned dimension's layout.

void ZvDbDimRad::SavePoints(CYqStream& stream) const
{
    for (const CGePoint* p : {&centre, &radiusPoint, &tp}) {
        stream.WriteDouble(p->x);
        stream.WriteDouble(p->y);
    }
}

bool ZvDbDimRad::LoadPoints(CYqStream& stream)
{
    for (CGePoint* p : {&centre, &radiusPoint, &tp}) {
        p->x = stream.ReadFinite();
        p->y = stream.ReadFinite();
    }
    // Older records hold the elevation right after the text point; it must be consumed here or the
    // override would be read from the wrong position.
    if (!entHasLayout(stream.FileVersion(), kDimRadOwnElevationVersion))
        StoreElevation(stream.ReadFinite());
    return !stream.Error();
}

bool ZvDbDimRad::Save(CYqStream& stream) const
{
    if (!SaveCommon(stream))
        return false;
    SaveHead(stream);
    SavePoints(stream);
    SaveOverride(stream);
    return !stream.Error();
}

bool ZvDbDimRad::Load(CYqStream& stream)
{
    // The record holds no angle, so it starts from zero, the value DirectionOr falls back on when
    // the loaded centre and text point coincide.
    angle = 0.0;
    if (!LoadCommon(stream) || !LoadHead(stream) || !LoadPoints(stream) || !LoadOverride(stream))
        return false;
    return FinishLoad(stream);
}

// The diametric dimension.

ZvDbDimDia::ZvDbDimDia(ZvDbBlock* ownerBlock, uint64_t entityId) : ZvDbDimRad(kEntTypeDimDia, ownerBlock, entityId) {}

std::unique_ptr<ZvDbDimDia> ZvDbDimDia::Create(ZvDbBlock* ownerBlock)
{
    return std::make_unique<ZvDbDimDia>(ownerBlock);
}

// Needs its own Clone, because the base one would create a radial dimension.
ZvDbEntity* ZvDbDimDia::Clone(ZvDbBlock& target) const
{
    auto made = Create(&target);
    CopyRadialTo(*made);
    return target.AddEntity(std::move(made));
}

std::array<int32_t, 6> ZvDbDimDia::CoordIds() const
{
    return {kDimDiaPropCpX, kDimDiaPropCpY, kDimDiaPropRpX, kDimDiaPropRpY, kDimDiaPropTpX, kDimDiaPropTpY};
}

// Steps back from the radius point against the angle by the measurement; the point is derived on
// each call and never stored.
CGePoint ZvDbDimDia::GetFarPoint() const
{
    return Polar(radiusPoint, angle, -Measurement());
}

void ZvDbDimDia::SetFarPoint(const CGePoint& p)
{
    // A far point on the centre gives no direction and a zero radius, so the request is ignored.
    if (p == centre)
        return;
    // The far point is not stored, so the radius point is set opposite it through the centre: with
    // centre (0, 0), a far point at (-3, 0) gives the radius point (3, 0). SetRadiusPoint then
    // carries the text along and reports the changes.
    SetRadiusPoint(Polar(p, geAngle(p, centre), 2.0 * geDistance(p, centre)));
}

bool ZvDbDimDia::GetGrip(int32_t n, ZvGrip& grip) const
{
    CGePoint at;
    switch (n) {
    case kDimRadGripCentre: at = centre; break;
    case kDimRadGripRadius: at = radiusPoint; break;
    case kDimDiaGripFar: at = GetFarPoint(); break;
    case kDimDiaGripText: at = tp; break;
    default: return false;
    }
    grip.Init(const_cast<ZvDbDimDia*>(this), n, at, kGripPoint);
    return true;
}

// Dragging the far end resizes the circle about its centre, while dragging the text turns the
// radius point around it at the same radius. An unknown grip returns false before Update.
bool ZvDbDimDia::PutGrip(int32_t n, const CGePoint& point, double, int32_t)
{
    switch (n) {
    case kDimRadGripCentre:
        SetCenter(point);
        break;
    case kDimRadGripRadius:
        SetRadiusPoint(point);
        break;
    case kDimDiaGripFar:
        SetFarPoint(point);
        break;
    case kDimDiaGripText:
        SetTextPos(point, -1.0);
        break;
    default:
        return false;
    }
    Update();
    return true;
}
