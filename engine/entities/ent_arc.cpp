// ZvDbArc: construction, copies, the snapshot and change report, the reporting setters and the
// transforms.
#include "engine/entities/ent_arc.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_snapshot.h"
#include "engine/entities/ent_shared.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_distance.h"
#include "engine/geometry/ge_intershape.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <cmath>

namespace {

// The snapshot: centre, radius, start angle, sweep and the sector flag.
#pragma pack(push, 1)
struct ArcSnap {
    // Five doubles and one byte make 41 bytes. Without the packing the struct would be padded to a
    // multiple of the doubles' alignment, and the size check below would fail.
    double x, y, radius, start, sweep;
    uint8_t sector;
};
#pragma pack(pop)
static_assert(sizeof(ArcSnap) == kArcSnapshotSize);

ArcSnap ArcSnapOf(const CGeArc& arc)
{
    return {arc.centre.x, arc.centre.y, arc.radius, arc.startAngle, arc.sweep, arc.sector};
}

} // namespace

ZvDbArc::ZvDbArc(ZvDbBlock* ownerBlock, uint64_t entityId)
    : ZvDbEntity(kEntTypeArc, ownerBlock, entityId), CGeArc{1.0, 0.0, 1.0, {0.0, 0.0}, 0}
{
}

std::unique_ptr<ZvDbArc> ZvDbArc::New(ZvDbBlock* ownerBlock)
{
    return std::make_unique<ZvDbArc>(ownerBlock);
}

// Only the CGeArc part is copied here; the rest of the entity is what New sets up for the target.
// The target takes ownership, and the pointer returned does not own.
ZvDbEntity* ZvDbArc::Clone(ZvDbBlock& target) const
{
    auto made = New(&target);
    made->CGeArc::Copy(*this);
    return target.AddEntity(std::move(made));
}

CGePoint ZvDbArc::MiddlePoint() const
{
    CGePoint m;
    editArcMidPoint(*this, m);
    return m;
}

// The sweep is signed, the length is not: radius 2 and sweep -1.5 give 3. The two straight sides
// of a sector are not counted.
double ZvDbArc::Length() const
{
    return radius * std::fabs(sweep);
}

// Snapshots and the change report.

std::array<uint8_t, kArcSnapshotSize> ZvDbArc::Snapshot() const
{
    return dbSnapshotBytes(ArcSnapOf(*this));
}

bool ZvDbArc::SaveSnapshot(std::span<uint8_t> buffer) const
{
    return dbSnapshotSave(ArcSnapOf(*this), buffer);
}

// A buffer that does not load leaves the arc as it was. The closed flag is not in the snapshot, so
// it is set again from the sector byte. Nothing is reported here.
bool ZvDbArc::RestoreSnapshot(std::span<const uint8_t> buffer)
{
    ArcSnap v{};
    if (!dbSnapshotLoad(buffer, v))
        return false;
    centre = {v.x, v.y};
    radius = v.radius;
    startAngle = v.start;
    sweep = v.sweep;
    sector = v.sector;
    if (sector)
        flags |= kEntFlagClosed;
    else
        flags &= ~kEntFlagClosed;
    return true;
}

void ZvDbArc::RefreshHatches()
{
    if ((flags & kEntFlagHatchBoundary) != 0 && Block())
        Block()->UpdateHatchesOf(this);
}

// The snapshot holds the values before the edit, the arc those after it. The three arrays run in
// step, so a new value needs its place in each. The comparison is exact: a centre going from (0,
// 0) to (3, 0) reports x alone. The hatches are refreshed last, even when nothing differs.
void ZvDbArc::NotifyGeometryChanged(std::span<const uint8_t, kArcSnapshotSize> snapshot)
{
    const auto old = dbSnapshotValues<ArcSnap>(snapshot);
    const std::array<double, 5> was{old.x, old.y, old.radius, old.start, old.sweep};
    const std::array<double, 5> now{centre.x, centre.y, radius, startAngle, sweep};
    const std::array<int32_t, 5> ids{kArcPropX, kArcPropY, kArcPropR, kArcPropAng0, kArcPropAngArc};
    for (size_t i = 0; i < ids.size(); ++i)
        if (was[i] != now[i])
            ReportDouble(ids[i], 0, was[i], now[i]);
    if (old.sector != sector)
        ReportBool(kArcPropSector, old.sector != 0, sector != 0);
    RefreshHatches();
}

// Closes an edit that began with Snapshot, which must be taken before the first change. While
// quiet, both the reports and the hatch refresh are left out.
void ZvDbArc::EndCompoundEdit(const std::array<uint8_t, kArcSnapshotSize>& before)
{
    if (!IsQuiet())
        NotifyGeometryChanged(before);
}

// Setters.

bool ZvDbArc::SetCenter(const CGePoint& p)
{
    if (p == centre)
        return false;
    SetCenterX(p.x);
    SetCenterY(p.y);
    return true;
}

bool ZvDbArc::SetCenterX(double x)
{
    return ChangeDouble(centre.x, x, kArcPropX);
}

bool ZvDbArc::SetCenterY(double y)
{
    return ChangeDouble(centre.y, y, kArcPropY);
}

bool ZvDbArc::SetRadius(double r)
{
    // Written as a negated comparison so that NaN is refused too; infinity needs its own test.
    if (!(r > kArcMinRadius) || !std::isfinite(r))
        return false;
    const double old = radius;
    radius = r;
    ReportDouble(kArcPropR, 0, old, r);
    return true;
}

bool ZvDbArc::SetStartAngle(double a)
{
    // The test takes the angle as given, but the normalised one is stored and reported.
    if (a == startAngle)
        return false;
    const double old = startAngle;
    startAngle = geNormAngle(a);
    ReportDouble(kArcPropAng0, 0, old, startAngle);
    return true;
}

bool ZvDbArc::SetArcAngle(double s)
{
    if (s == sweep)
        return false;
    const double old = sweep;
    if (!SetSweep(s))
        return false;
    // Reports the sweep as SetSweep stored it, not the argument.
    ReportDouble(kArcPropAngArc, 0, old, sweep);
    return true;
}

bool ZvDbArc::SetSector(bool on)
{
    if (on == IsSector())
        return false;
    sector = on ? 1 : 0;
    if (on)
        flags |= kEntFlagClosed;
    else
        flags &= ~kEntFlagClosed;
    // Reported even while the block is quiet.
    if (Block())
        Block()->Drawing().OnEntPropBool(*this, kArcPropSector, !on, on);
    return true;
}

// The result says that n is an accepted value, not that the resolution changed.
bool ZvDbArc::SetResolution(int32_t n)
{
    if (!entIsCurveResolution(n))
        return false;
    ChangeCurveResolution(n, kArcPropResol);
    return true;
}

// Transforms.

void ZvDbArc::Move(const CGePoint& vector)
{
    const CGePoint old = centre;
    centre = centre + vector;
    if (IsQuiet())
        return;
    RefreshHatches();
    // Compared after the addition: a step lost to rounding, such as 1 added to 1e17, is not
    // reported.
    if (old.x != centre.x)
        ReportDouble(kArcPropX, 0, old.x, centre.x);
    if (old.y != centre.y)
        ReportDouble(kArcPropY, 0, old.y, centre.y);
}

void ZvDbArc::Scale(const CGePoint& base, double sx, double sy)
{
    if (sx == 0.0 || sy == 0.0)
        return;
    const auto before = Snapshot();
    CGeArc::Scale(base, sx, sy);
    EndCompoundEdit(before);
}

// The centre turns about the base and the start angle by the same amount; the sweep stays, and
// with it the direction of travel. About the origin, a quarter turn takes centre (1, 0) to (0, 1).
void ZvDbArc::Rotate(const CGePoint& base, double angle)
{
    if (angle == 0.0)
        return;
    const auto before = Snapshot();
    geRotatePoint(centre, base, angle);
    startAngle = geNormAngle(startAngle + angle);
    EndCompoundEdit(before);
}

void ZvDbArc::Mirror(const CGePoint& p1, const CGePoint& p2)
{
    const auto before = Snapshot();
    CGeArc::Mirror(CGeLine{p1, p2});
    EndCompoundEdit(before);
}

void ZvDbArc::Displace(const CGePoint&) {}

// Negative inside the circle: radius 5 and a point 3 from the centre give -2. out is written even
// when the result is false.
bool ZvDbArc::SignedDistance(const CGePoint& point, double& out) const
{
    out = geDistance(point, centre) - radius;
    return out != 0.0;
}

// The arc is handed over as an exact shape, so the outline polyline is not filled.
bool ZvDbArc::GetInterShape(CGeInterShape& shape, CGePolyline&) const
{
    shape.kind = GeShapeKind::Arc;
    shape.arc.Copy(*this);
    return true;
}

// The bounds are inclusive: 20 gives 16 points and 21 gives 32. A chord strays from the arc by k *
// (1 - cos(pi / n)) steps, which is about 0.38 for k = 20 with 16 points and 0.29 for k = 60 with
// 32. Above 1200 the count stays at 512.
int32_t entArcAdaptiveCount(int32_t k)
{
    if (k <= 20)
        return 16;
    if (k <= 60)
        return 32;
    if (k <= 180)
        return 64;
    if (k <= 500)
        return 128;
    if (k <= 1200)
        return 256;
    return 512;
}
