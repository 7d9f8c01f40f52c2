// ZvDbCircle: construction, copies, the snapshot and change report, the reporting setters and the
// transforms.
#include "engine/entities/ent_circle.h"
#include "engine/entities/ent_shared.h"

#include "engine/base/yqxmltran.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_snapshot.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_intershape.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <cmath>

namespace {

// The snapshot: centre x, y and radius.
using CircleSnap = std::array<double, 3>;
// A value added to the snapshot stops the build here until kCircleSnapshotSize follows.
static_assert(sizeof(CircleSnap) == kCircleSnapshotSize);

// The order of the three values is shared with RestoreSnapshot, which reads them by index, and
// with the id list in NotifyGeometryChanged.
CircleSnap CircleSnapOf(const CGeCircle& circle)
{
    return {circle.centre.x, circle.centre.y, circle.radius};
}

} // namespace

// Starts as a circle of radius 1 about the origin, so the radius is positive before anything is
// set.
ZvDbCircle::ZvDbCircle(ZvDbBlock* ownerBlock, uint64_t entityId)
    : ZvDbEntity(kEntTypeCircle, ownerBlock, entityId), CGeCircle{1.0, {0.0, 0.0}}
{
    flags |= kEntFlagClosed;
}

std::unique_ptr<ZvDbCircle> ZvDbCircle::New(ZvDbBlock* ownerBlock)
{
    return std::make_unique<ZvDbCircle>(ownerBlock);
}

ZvDbEntity* ZvDbCircle::Clone(ZvDbBlock& target) const
{
    auto made = New(&target);
    made->centre = centre;
    // A source radius of zero or less is not taken over; the copy then keeps the radius 1 it was
    // constructed with.
    if (radius > 0.0)
        made->radius = radius;
    made->startAngle = startAngle;
    made->clockwise = clockwise;
    // Ownership passes to the target block, and the pointer returned is whatever AddEntity
    // answers.
    return target.AddEntity(std::move(made));
}

double ZvDbCircle::Length() const
{
    return kGeTwoPi * radius;
}

double ZvDbCircle::Area() const
{
    return kGePi * radius * radius;
}

// Snapshots and the change report.

std::array<uint8_t, kCircleSnapshotSize> ZvDbCircle::Snapshot() const
{
    return dbSnapshotBytes(CircleSnapOf(*this));
}

bool ZvDbCircle::SaveSnapshot(std::span<uint8_t> buffer) const
{
    return dbSnapshotSave(CircleSnapOf(*this), buffer);
}

bool ZvDbCircle::RestoreSnapshot(std::span<const uint8_t> buffer)
{
    // Loaded into a local first, so a buffer that cannot be read leaves the circle as it was.
    // Nothing is reported from here.
    CircleSnap v{};
    if (!dbSnapshotLoad(buffer, v))
        return false;
    centre = {v[0], v[1]};
    radius = v[2];
    return true;
}

void ZvDbCircle::RefreshHatches()
{
    // Only a circle that bounds a hatch and sits in a block has anything to refresh.
    if ((flags & kEntFlagHatchBoundary) != 0 && Block())
        Block()->UpdateHatchesOf(this);
}

void ZvDbCircle::NotifyGeometryChanged(std::span<const uint8_t, kCircleSnapshotSize> snapshot)
{
    const auto old = dbSnapshotValues<CircleSnap>(snapshot);
    const CircleSnap now = CircleSnapOf(*this);
    const std::array<int32_t, 3> ids{kCirclePropX, kCirclePropY, kCirclePropR};
    // Each value is compared exactly and reported only if it differs. Moving a circle from 1, 2 by
    // 5, 0 reports x going from 1 to 6 and nothing for y or the radius.
    for (size_t i = 0; i < ids.size(); ++i)
        if (old[i] != now[i])
            ReportDouble(ids[i], 0, old[i], now[i]);
    // Comes once after all the reports, however many values changed.
    RefreshHatches();
}

// Closes an edit that wrote the fields directly. The caller takes the snapshot before its first
// write, as the old values come from nowhere else. A quiet circle neither reports nor refreshes
// its hatches.
void ZvDbCircle::EndCompoundEdit(const std::array<uint8_t, kCircleSnapshotSize>& before)
{
    if (!IsQuiet())
        NotifyGeometryChanged(before);
}

// Setters.

bool ZvDbCircle::SetCenter(const CGePoint& p)
{
    if (p == centre)
        return false;
    ChangeDouble(centre.x, p.x, kCirclePropX);
    ChangeDouble(centre.y, p.y, kCirclePropY);
    // Done once for both coordinates; calling SetCenterX and SetCenterY instead could rebuild the
    // hatches twice.
    if (!IsQuiet())
        RefreshHatches();
    return true;
}

bool ZvDbCircle::SetCenterX(double x)
{
    // False here means that no change was made, so the hatches can stay as they are.
    if (!ChangeDouble(centre.x, x, kCirclePropX))
        return false;
    if (!IsQuiet())
        RefreshHatches();
    return true;
}

bool ZvDbCircle::SetCenterY(double y)
{
    if (!ChangeDouble(centre.y, y, kCirclePropY))
        return false;
    if (!IsQuiet())
        RefreshHatches();
    return true;
}

bool ZvDbCircle::SetRadius(double r)
{
    // Written as a negated comparison so that NaN is refused too. An unchanged radius also answers
    // false, so false does not have to mean a bad value.
    if (!(r > kCircleMinSize) || !std::isfinite(r) || r == radius)
        return false;
    const double old = radius;
    radius = r;
    // The hatches follow before the host hears of the change.
    if (!IsQuiet())
        RefreshHatches();
    ReportDouble(kCirclePropR, 0, old, r);
    return true;
}

bool ZvDbCircle::SetDiameter(double d)
{
    // The limit falls on the radius, so a diameter has to be more than twice kCircleMinSize.
    return SetRadius(d / 2.0);
}

bool ZvDbCircle::SetLength(double length)
{
    // Here the limit applies to the length itself, not to the radius that comes out of it.
    if (!(length > kCircleMinSize))
        return false;
    const auto before = Snapshot();
    // The inverse of Length: 31.416 gives a radius of about 5.
    radius = length / kGeTwoPi;
    EndCompoundEdit(before);
    return true;
}

bool ZvDbCircle::SetArea(double area)
{
    if (!(area > kCircleMinSize))
        return false;
    const auto before = Snapshot();
    // The inverse of Area: 78.54 divided by pi is about 25, and its root gives a radius of 5.
    radius = std::sqrt(area / kGePi);
    EndCompoundEdit(before);
    return true;
}

bool ZvDbCircle::SetResolution(int32_t n)
{
    if (!entIsCurveResolution(n))
        return false;
    // An accepted resolution answers true even if it equals the present one.
    ChangeCurveResolution(n, kCirclePropResol);
    return true;
}

// Transforms.

void ZvDbCircle::Move(const CGePoint& vector)
{
    // Returns before the snapshot, so a move by nothing does not touch the hatches either.
    if (vector.x == 0.0 && vector.y == 0.0)
        return;
    const auto before = Snapshot();
    centre = centre + vector;
    EndCompoundEdit(before);
}

void ZvDbCircle::Scale(const CGePoint& base, double sx, double sy)
{
    if (sx == 1.0 && sy == 1.0)
        return;
    const auto before = Snapshot();
    // The class name picks the geometry base's version; without it the method would call itself.
    CGeCircle::Scale(base, sx, sy);
    EndCompoundEdit(before);
}

void ZvDbCircle::Rotate(const CGePoint& base, double angle)
{
    if (angle == 0.0)
        return;
    const auto before = Snapshot();
    // Turning leaves the radius alone, so only the centre's coordinates can show up in the report.
    geRotatePoint(centre, base, angle);
    EndCompoundEdit(before);
}

void ZvDbCircle::TransformPoints(const CYqList& transforms)
{
    // Follows the two unit vectors through the transforms at the present centre, so this must come
    // before the centre itself is moved below.
    const CGePoint ex = entMapVector(transforms, centre, {1.0, 0.0});
    const CGePoint ey = entMapVector(transforms, centre, {0.0, 1.0});
    // The factor by which the transforms change an area. The absolute value lets a mirroring one,
    // whose determinant is negative, count by its size.
    const double det = std::abs(ex.x * ey.y - ex.y * ey.x);
    yqApplyTransforms(transforms, centre.x, centre.y);
    // The root turns the area factor into a length factor, which keeps the circle round: vectors
    // 2, 0 and 0, 8 give 16 and a radius four times as large. Transforms that flatten the plane
    // give 0 and leave the radius unchanged.
    if (det > 0.0)
        radius *= std::sqrt(det);
}

void ZvDbCircle::Mirror(const CGePoint& p1, const CGePoint& p2)
{
    const auto before = Snapshot();
    geMirrorPoint(centre, CGeLine{p1, p2});
    EndCompoundEdit(before);
}

bool ZvDbCircle::SignedDistance(const CGePoint& point, double& out) const
{
    // Negative inside the circle and positive outside. With radius 5, a point 3 from the centre
    // gives -2. A point exactly on the circle answers false, with out set to 0.
    out = geDistance(point, centre) - radius;
    return out != 0.0;
}

bool ZvDbCircle::GetInterShape(CGeInterShape& shape, CGePolyline&) const
{
    shape.kind = GeShapeKind::Circle;
    // Copies the geometry, so the shape does not follow later changes. The circle is handed over
    // as such, which is why the polyline parameter is not used.
    shape.circle = *this;
    return true;
}

int32_t entCircleAdaptiveCount(int32_t k)
{
    // Each limit belongs to its own step: 25 gives 16 and 26 gives 32. Zero and negative values
    // also land on 8, and everything above 1200 gets 512.
    if (k <= 10)
        return 8;
    if (k <= 25)
        return 16;
    if (k <= 60)
        return 32;
    if (k <= 180)
        return 64;
    if (k <= 540)
        return 128;
    if (k <= 1200)
        return 256;
    return 512;
}
