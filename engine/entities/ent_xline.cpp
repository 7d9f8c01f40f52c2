// ZvDbXline: construction, copies, the reporting setters and their change report, transforms,
// the hit test by a long segment, object snap, grips and offset.
#include "engine/entities/ent_xline.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_snapshot.h"
#include "engine/entities/ent_shared.h"
#include "engine/entities/ent_tolerances.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_clip.h"
#include "engine/geometry/ge_distance.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <cmath>

namespace {

// The hit-test segment reaches this many pixels from the base point.
inline constexpr double kXlineHitPixels = 1e6;
// The nearest point's distance when another candidate lies within the aperture.
inline constexpr double kXlineSnapDemoted = 1e9;

// The snapshot's values: base point, angle and the ray flag; the rest of the snapshot's room is
// zeros.
#pragma pack(push, 1)
struct XlineSnap {
    double x;
    double y;
    double angle;
    // The packing leaves no padding after this byte. Any nonzero value means a ray; the readers
    // below bring it to 0 or 1.
    uint8_t ray;
};
#pragma pack(pop)
// Three doubles of 8 bytes and the flag byte make 25. Without the packing, alignment would pad the
// struct to 32 bytes and this check would fail.
static_assert(sizeof(XlineSnap) == kXlineSnapshotUsed);

} // namespace

ZvDbXline::ZvDbXline(ZvDbBlock* ownerBlock, uint64_t entityId) : ZvDbEntity(kEntTypeXline, ownerBlock, entityId) {}

std::unique_ptr<ZvDbXline> ZvDbXline::Create(ZvDbBlock* ownerBlock)
{
    return std::make_unique<ZvDbXline>(ownerBlock);
}

ZvDbEntity* ZvDbXline::Clone(ZvDbBlock& target) const
{
    auto made = Create(&target);
    // The fields are copied directly and not through the setters, so building the copy sends no
    // property reports.
    made->base = base;
    made->angle = angle;
    made->ray = ray;
    return target.AddEntity(std::move(made));
}

bool ZvDbXline::GetInterShape(CGeInterShape& shape, CGePolyline&) const
{
    shape.kind = GeShapeKind::Xline;
    // Only the geometry is handed over: base point, angle and ray flag. The outline stays as it
    // came, since an unbounded line has none to give.
    shape.xline = *this;
    return true;
}

void ZvDbXline::Regen(CYqList&, const CGeXform*, const CRegenContext&) const {}

int32_t ZvDbXline::GetPath(CYqList&, CYqList*, const CGeXform*)
{
    return 0;
}

void ZvDbXline::Update()
{
    // The line has no finite extents, so they shrink to the base point. Nothing may conclude from
    // them where the line is seen; HitRect works from the angle instead.
    SetExtents({base.x, base.y, base.x, base.y});
}

void ZvDbXline::Displace(const CGePoint&) {}

bool ZvDbXline::Explode(int32_t* counter, ZvDbEntity** first)
{
    return entNoExplode(counter, first);
}

void ZvDbXline::GetDirection(CGePoint& out) const
{
    out = {std::cos(angle), std::sin(angle)};
}

bool ZvDbXline::SignedDistance(const CGePoint& point, double& out) const
{
    CGePoint dir;
    GetDirection(dir);
    // The line is passed as two points, the second one unit ahead of the base. On the line itself
    // out is still written, as 0, and the answer is false.
    out = geSignedDistToLine(CGeLine{base, base + dir}, point);
    return out != 0.0;
}

// Snapshots and the change report.

std::array<uint8_t, kXlineSnapshotUsed> ZvDbXline::Snapshot() const
{
    return dbSnapshotBytes(XlineSnap{base.x, base.y, angle, ray});
}

bool ZvDbXline::SaveSnapshot(std::span<uint8_t> buffer) const
{
    // The full 49 bytes are demanded although only 25 carry values. They are cleared first, so
    // that bytes 25 to 48 hold zeros and not leftovers of the buffer.
    if (buffer.size() < static_cast<size_t>(kXlineSnapshotSize))
        return false;
    std::fill(buffer.begin(), buffer.begin() + kXlineSnapshotSize, uint8_t{0});
    return dbSnapshotSave(XlineSnap{base.x, base.y, angle, ray}, buffer);
}

bool ZvDbXline::RestoreSnapshot(std::span<const uint8_t> buffer)
{
    XlineSnap v{};
    // The values go into a local struct first, so a failed load leaves the line as it was.
    if (!dbSnapshotLoad(buffer, v))
        return false;
    base = {v.x, v.y};
    angle = v.angle;
    ray = v.ray != 0 ? 1 : 0;
    return true;
}

void ZvDbXline::NotifyChanged(std::span<const uint8_t, kXlineSnapshotUsed> snapshot)
{
    auto old = dbSnapshotValues<XlineSnap>(snapshot);
    // Brought to 0 or 1 as in RestoreSnapshot; otherwise a stored 2 would count as a change
    // against 1.
    old.ray = old.ray != 0 ? 1 : 0;
    if (old.x != base.x)
        ReportDouble(kXlinePropX0, 0, old.x, base.x);
    if (old.y != base.y)
        ReportDouble(kXlinePropY0, 0, old.y, base.y);
    if (old.angle != angle)
        ReportDouble(kXlinePropAngle, 0, old.angle, angle);
    if (old.ray != ray)
        ReportBool(kXlinePropRay, old.ray != 0, ray != 0);
}

void ZvDbXline::EndEdit(const std::array<uint8_t, kXlineSnapshotUsed>& before)
{
    // A quiet entity has changed all the same; only the report is left out.
    if (!IsQuiet())
        NotifyChanged(before);
}

// Setters.

bool ZvDbXline::SetBasePoint(const CGePoint& p)
{
    if (p == base)
        return false;
    // Taken before the assignment, as EndEdit finds the changes by comparing these old values with
    // the current ones.
    const auto before = Snapshot();
    base = p;
    EndEdit(before);
    return true;
}

bool ZvDbXline::SetBaseX(double x)
{
    if (x == base.x)
        return false;
    const double old = base.x;
    base.x = x;
    ReportDouble(kXlinePropX0, 0, old, x);
    return true;
}

bool ZvDbXline::SetBaseY(double y)
{
    if (y == base.y)
        return false;
    const double old = base.y;
    base.y = y;
    ReportDouble(kXlinePropY0, 0, old, y);
    return true;
}

bool ZvDbXline::SetAngle(double value)
{
    // Normalised before the comparison: with 0 stored, a value of 2 pi becomes 0 and counts as
    // unchanged.
    const double normal = geNormAngle(value);
    if (normal == angle)
        return false;
    const double old = angle;
    angle = normal;
    ReportDouble(kXlinePropAngle, 0, old, normal);
    return true;
}

bool ZvDbXline::SetDirection(const CGePoint& vector)
{
    return SetAngle(geVectorAngle(vector));
}

bool ZvDbXline::SetRay(bool on)
{
    if (on == IsRay())
        return false;
    ray = on ? 1 : 0;
    // The old value must be !on, as an equal one has returned above.
    ReportBool(kXlinePropRay, !on, on);
    return true;
}

// Transforms.

void ZvDbXline::Move(const CGePoint& vector)
{
    if (vector.x == 0.0 && vector.y == 0.0)
        return;
    const auto before = Snapshot();
    base = base + vector;
    EndEdit(before);
}

void ZvDbXline::Scale(const CGePoint& about, double sx, double sy)
{
    if (sx == 0.0 || sy == 0.0)
        return;
    const auto before = Snapshot();
    // Only the base point is scaled, the angle stays. With about (1, 0), base (3, 2) and factors 2
    // and 3 the base becomes (1 + 2 * 2, 0 + 3 * 2) = (5, 6).
    base = {about.x + sx * (base.x - about.x), about.y + sy * (base.y - about.y)};
    EndEdit(before);
}

void ZvDbXline::Rotate(const CGePoint& about, double by)
{
    const auto before = Snapshot();
    geRotatePoint(base, about, by);
    angle = geNormAngle(angle + by);
    EndEdit(before);
}

void ZvDbXline::Mirror(const CGePoint& p1, const CGePoint& p2)
{
    const auto before = Snapshot();
    const CGeLine axis{p1, p2};
    CGePoint dir;
    GetDirection(dir);
    // A second point on the line carries the direction through the mirror, and must be taken
    // before the base moves. Mirrored in the y axis, base (1, 0) with angle 0 gives the points
    // (-1, 0) and (-2, 0), so the new angle is pi.
    CGePoint ahead = base + dir;
    geMirrorPoint(base, axis);
    geMirrorPoint(ahead, axis);
    angle = geVectorAngle(ahead - base);
    EndEdit(before);
}

// Hit test, snaps and grips.

bool ZvDbXline::HitRect(const CGeRect& rect, bool, bool, double step) const
{
    // The base point counts on the rectangle's border too.
    if (base.x >= rect.left && base.x <= rect.right && base.y >= rect.bottom && base.y <= rect.top)
        return true;
    const double pixel = step;
    // Written as a negation so that NaN is refused together with zero and negative steps; then
    // only the base point test above counts.
    if (!(pixel > 0.0))
        return false;
    const double reach = pixel * kXlineHitPixels;
    CGePoint dir;
    GetDirection(dir);
    const CGePoint far{base.x + dir.x * reach, base.y + dir.y * reach};
    // A ray's segment starts at its base, a full line's reaches equally far behind it. At a step
    // of 0.5 each reach is 500000 units.
    const CGePoint near = IsRay() ? base : CGePoint{base.x - dir.x * reach, base.y - dir.y * reach};
    return geSegmentCrossesRect(CGeLine{near, far}, rect);
}

CGePoint ZvDbXline::Foot(const CGePoint& p, bool clampRay) const
{
    CGePoint local = p;
    // Turned by -angle about the base the line lies level at base.y, so the foot keeps the point's
    // x and takes base.y. For base (0, 0), angle pi/2 and point (3, 4): turned (4, -3), foot (4,
    // 0), turned back (0, 4).
    geRotatePoint(local, base, -angle);
    // In the turned frame the ray runs towards larger x, so a point behind the base is held at the
    // base.
    if (clampRay && IsRay())
        local.x = std::max(local.x, base.x);
    CGePoint foot{local.x, base.y};
    geRotatePoint(foot, base, angle);
    return foot;
}

bool ZvDbXline::Osnap(ZvSnapQuery& query) const
{
    struct Candidate {
        int32_t mode;
        CGePoint point;
        double distance;
    };
    std::array<Candidate, 3> found{};
    size_t count = 0;
    const auto add = [&](int32_t mode, const CGePoint& p) {
        found[count++] = {mode, p, geDistance(p, query.point)};
    };
    if (query.modes & kOsnapNearest)
        add(kOsnapNearest, Foot(query.point, true));
    if ((query.modes & kOsnapEndpoint) && IsRay())
        add(kOsnapEndpoint, base);
    if ((query.modes & kOsnapPerpend) && query.hasBase) {
        CGePoint local = query.base;
        geRotatePoint(local, base, -angle);
        // A base on the line itself gives no perpendicular. The foot is not clamped, so on a ray
        // it may lie behind the ray's start.
        if (std::fabs(local.y - base.y) > kEntPerpendicularMin)
            add(kOsnapPerpend, Foot(query.base, false));
    }
    const bool ownWithin =
        std::any_of(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(count),
                    [&](const Candidate& c) { return c.mode != kOsnapNearest && c.distance <= query.aperture; });
    const Candidate* best = nullptr;
    double bound = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const Candidate& c = found[i];
        // The nearest point is never farther than the others and would always win. With the cursor
        // 0.1 from a ray, 0.3 from its start and an aperture of 0.5, it counts as 1e9 and the
        // endpoint wins.
        const double d = c.mode == kOsnapNearest && ownWithin ? kXlineSnapDemoted : c.distance;
        // On equal distances the earlier candidate stays: nearest, then endpoint, then
        // perpendicular.
        if (!best || d < bound) {
            bound = d;
            best = &c;
        }
    }
    if (!best)
        return false;
    query.resultMode = best->mode;
    query.resultPoint = best->point;
    query.resultDistance = bound;
    return true;
}

bool ZvDbXline::GetGrip(int32_t n, ZvGrip& grip) const
{
    if (n == kXlineGripBase) {
        grip.Init(const_cast<ZvDbXline*>(this), n, base, kGripPoint);
        return true;
    }
    if (n == kXlineGripAngle) {
        grip.Init(const_cast<ZvDbXline*>(this), n, base, kGripCenRot);
        grip.angle = angle;
        return true;
    }
    return false;
}

bool ZvDbXline::PutGrip(int32_t n, const CGePoint& point, double gripAngle, int32_t)
{
    if (n == kXlineGripBase) {
        SetBasePoint(point);
        return true;
    }
    if (n == kXlineGripAngle) {
        SetAngle(gripAngle);
        return true;
    }
    return false;
}

// Offset.

bool ZvDbXline::Offset(double distance, int32_t* counter, ZvDbEntity** first)
{
    // Cleared before the refusals, so that a caller never reads old values after false.
    if (counter)
        *counter = 0;
    if (first)
        *first = nullptr;
    ZvDbBlock* home = Block();
    if (!home || IsLocked())
        return false;
    CGePoint moved = base;
    // A positive distance goes to the right of the direction, as in SignedDistance: angle 0 and
    // distance 2 move the base by (0, -2).
    geMovePolar(moved, angle - kGeHalfPi, distance);
    // entAddXline would report the line before it has its common properties. The flag holds that
    // report back, and OnEntityAdded below announces the finished line. It is reset before the
    // null check, so a failed add does not leave it set.
    home->skipNextReport = true;
    ZvDbXline* made = entAddXline(*home, moved, IsRay(), angle);
    home->skipNextReport = false;
    if (!made)
        return false;
    made->CopyCommon(*this, true);
    made->Update();
    home->Drawing().OnEntityAdded(*made, false);
    if (counter)
        *counter = 1;
    if (first)
        *first = made;
    return true;
}
