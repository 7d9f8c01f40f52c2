// ZvDbSpiral: construction, copies, the reporting setters and the change report of compound
// edits, the tabulation of the windings, transforms and the explode into a polyline.
#include "engine/entities/ent_spiral.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_snapshot.h"
#include "engine/entities/ent_explode.h"
#include "engine/entities/ent_pline.h"
#include "engine/entities/ent_shared.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <cmath>

namespace {

// The snapshot: centre x, y, radius, ratio and angle.
using SpiralSnap = std::array<double, 5>;
// The snapshot holds five doubles of 8 bytes, 40 in all. Turns, winding and the closed flag are
// not part of it, because their setters report each change themselves.
static_assert(sizeof(SpiralSnap) == kSpiralSnapshotSize);

} // namespace

ZvDbSpiral::ZvDbSpiral(ZvDbBlock* ownerBlock, uint64_t entityId) : ZvDbEntity(kEntTypeSpiral, ownerBlock, entityId) {}

std::unique_ptr<ZvDbSpiral> ZvDbSpiral::Create(ZvDbBlock* ownerBlock)
{
    return std::make_unique<ZvDbSpiral>(ownerBlock);
}

ZvDbEntity* ZvDbSpiral::Clone(ZvDbBlock& target) const
{
    // The values go straight into the members, so the copy reports no property changes while it is
    // filled. Ownership then passes to the target block.
    auto made = Create(&target);
    made->centre = centre;
    made->radius = radius;
    made->ratio = ratio;
    made->angle = angle;
    made->turns = turns;
    made->clockwise = clockwise;
    made->closed = closed;
    return target.AddEntity(std::move(made));
}

// Snapshots and the change report.

std::array<uint8_t, kSpiralSnapshotSize> ZvDbSpiral::Snapshot() const
{
    return dbSnapshotBytes(SpiralSnap{centre.x, centre.y, radius, ratio, angle});
}

bool ZvDbSpiral::SaveSnapshot(std::span<uint8_t> buffer) const
{
    return dbSnapshotSave(SpiralSnap{centre.x, centre.y, radius, ratio, angle}, buffer);
}

bool ZvDbSpiral::RestoreSnapshot(std::span<const uint8_t> buffer)
{
    SpiralSnap v{};
    if (!dbSnapshotLoad(buffer, v))
        return false;
    // Nothing is assigned until the whole buffer has loaded, so a refused buffer leaves the spiral
    // as it was. The assignments bypass the setters and report nothing.
    centre = {v[0], v[1]};
    radius = v[2];
    ratio = v[3];
    angle = v[4];
    return true;
}

void ZvDbSpiral::NotifyChanged(std::span<const uint8_t, kSpiralSnapshotSize> snapshot)
{
    // The order of the values here, of the ids below and of SpiralSnap must agree, since they are
    // matched by index. Moving a centre from (3, 4) by (5, 0) reports x alone, 3 to 8.
    const std::array<double, 5> old = dbSnapshotValues<SpiralSnap>(snapshot);
    const std::array<double, 5> now{centre.x, centre.y, radius, ratio, angle};
    const std::array<int32_t, 5> ids{kSpiralPropX, kSpiralPropY, kSpiralPropRadius, kSpiralPropRatio, kSpiralPropAngle};
    for (size_t i = 0; i < ids.size(); ++i)
        if (old[i] != now[i])
            ReportDouble(ids[i], 0, old[i], now[i]);
}

void ZvDbSpiral::EndCompoundEdit(const std::array<uint8_t, kSpiralSnapshotSize>& before)
{
    if (!IsQuiet())
        NotifyChanged(before);
}

// Setters.

bool ZvDbSpiral::SetCenter(const CGePoint& p)
{
    // Both coordinates are checked before either is stored, so a point with one bad coordinate
    // changes nothing. A point equal to the centre also gives false.
    if (p == centre || !std::isfinite(p.x) || !std::isfinite(p.y))
        return false;
    SetCenterX(p.x);
    SetCenterY(p.y);
    return true;
}

bool ZvDbSpiral::SetCenterX(double x)
{
    return std::isfinite(x) && ChangeDouble(centre.x, x, kSpiralPropX);
}

bool ZvDbSpiral::SetCenterY(double y)
{
    return std::isfinite(y) && ChangeDouble(centre.y, y, kSpiralPropY);
}

bool ZvDbSpiral::SetRadius(double r)
{
    // The negated comparison also catches NaN, which fails every comparison; infinity needs the
    // second test. True means the value was acceptable, even if it equals the old one.
    if (!(r > 0.0) || !std::isfinite(r))
        return false;
    ChangeDouble(radius, r, kSpiralPropRadius);
    return true;
}

bool ZvDbSpiral::SetRadius2(double r2)
{
    if (!(r2 > 0.0) || !std::isfinite(r2))
        return false;
    // The second radius is not stored, only its ratio to the first: radius 10 and r2 4 give 0.4.
    // The division relies on the radius staying above 0.
    ChangeDouble(ratio, r2 / radius, kSpiralPropRatio);
    return true;
}

bool ZvDbSpiral::SetRatio(double q)
{
    if (!(q >= 0.0) || !std::isfinite(q))
        return false;
    // A ratio of 0 is accepted but stored as 1, as Load does, so code that divides by the ratio,
    // such as PutGrip, does not meet a 0.
    ChangeDouble(ratio, q == 0.0 ? 1.0 : q, kSpiralPropRatio);
    return true;
}

bool ZvDbSpiral::SetAngle(double a)
{
    if (!std::isfinite(a))
        return false;
    ChangeDouble(angle, geNormAngle(a), kSpiralPropAngle);
    return true;
}

bool ZvDbSpiral::SetTurns(double t)
{
    // NaN and infinity fail this range test too. Fractions are allowed, and so is 0, which leaves
    // no windings.
    if (!(t >= 0.0 && t <= kSpiralMaxTurns))
        return false;
    ChangeDouble(turns, t, kSpiralPropTurns);
    return true;
}

bool ZvDbSpiral::SetClockwise(bool on)
{
    return ChangeBool(clockwise, on, kSpiralPropClockwise);
}

bool ZvDbSpiral::SetClosed(bool on)
{
    return ChangeBool(closed, on, kSpiralPropClosed);
}

bool ZvDbSpiral::SetResolution(int32_t n)
{
    if (!entIsCurveResolution(n))
        return false;
    ChangeCurveResolution(n, kSpiralPropResolution);
    return true;
}

void ZvDbSpiral::SetParams(const CGePoint& center, double r, double a, double t, bool cw)
{
    // The snapshot has to precede the direct assignments, or the report at the end would find no
    // difference. A bad value is skipped and the others still apply. The ratio is not touched.
    const auto before = Snapshot();
    if (std::isfinite(center.x) && std::isfinite(center.y))
        centre = center;
    if (r > 0.0 && std::isfinite(r))
        radius = r;
    if (std::isfinite(a))
        angle = geNormAngle(a);
    SetTurns(t);
    SetClockwise(cw);
    EndCompoundEdit(before);
}

// The tabulation.

int64_t ZvDbSpiral::PointCount(int32_t steps) const
{
    const int64_t r = steps <= 0 ? kSpiralDefaultSteps : steps;
    const double stepAngle = kGeTwoPi / static_cast<double>(r);
    // Adding 0.5 before the floor rounds to the nearest step and absorbs division error. Tabulate
    // must round the same way, or FitSteps would judge a count other than the one produced.
    const double n = std::floor(kGeTwoPi * turns / stepAngle + 0.5);
    // Turns are held within 0 to 100, so the count is small; a value that is not is no count.
    if (!(n >= 0.0 && n < 1e12))
        return INT64_MAX;
    // One point for the centre, then the windings, then the outer turn: 3 turns at 32 steps,
    // closed, make 1 + 96 + 32 = 129.
    return 1 + static_cast<int64_t>(n) + (closed ? r : 0);
}

int32_t ZvDbSpiral::FitSteps(int32_t resolution, int64_t room) const
{
    int32_t steps = resolution <= 0 ? kSpiralDefaultSteps : std::min(resolution, kSpiralMaxSteps);
    const int64_t limit = std::min<int64_t>(room, kSpiralMaxPoints);
    // A closed spiral of 100 turns at 512 steps needs 51713 points, above the limit of 32010; at
    // 256 it needs 25857 and fits. Halving stops at 1, so the result can still exceed a very small
    // room.
    while (steps > 1 && PointCount(steps) > limit)
        steps /= 2;
    return steps;
}

// Needs at least 1 step, which FitSteps guarantees. The sink gets the points in drawing order:
// centre, windings outward, outer turn.
template <class Sink> void ZvDbSpiral::Tabulate(int32_t steps, Sink&& sink) const
{
    sink(centre);
    const double stepAngle = kGeTwoPi / static_cast<double>(steps);
    // Turns are held within 0 to 100 by the setters and the reader; the bound keeps the count
    // small should any other value get in.
    const double t = turns >= 0.0 ? std::min(turns, kSpiralMaxTurns) : 0.0;
    const auto n = static_cast<int64_t>(std::floor(kGeTwoPi * t / stepAngle + 0.5));
    double a = 0.0;
    if (n > 0) {
        // The whole sweep is divided by the rounded count, so the last winding point falls on the
        // radius and the exact end angle. With 0.1 turns at 32 steps, 3.2 rounds to 3, and each
        // step is 12 degrees instead of 11.25; a radius of 6 grows by 2 a step.
        const double d = (clockwise ? -kGeTwoPi : kGeTwoPi) * t / static_cast<double>(n);
        const double e = radius / static_cast<double>(n);
        double q = 0.0;
        for (int64_t k = 1; k <= n; ++k) {
            a += d;
            q += e;
            CGePoint p;
            gePolarPoint(centre, a, q, p);
            sink(p);
        }
    }
    if (closed) {
        // The angle carries on from the end of the windings, so the outer turn starts one step
        // past that point and closes on it.
        const double d = (clockwise ? -kGeTwoPi : kGeTwoPi) / static_cast<double>(steps);
        for (int32_t k = 1; k <= steps; ++k) {
            a += d;
            CGePoint p;
            gePolarPoint(centre, a, radius, p);
            sink(p);
        }
    }
}

CGePoint ZvDbSpiral::Place(const CGePoint& framePoint) const
{
    // The stretch must come before the rotation, because the ratio acts across the unrotated start
    // direction. About a centre at the origin, a ratio of 0.4 first takes (0, 5) to (0, 2).
    CGePoint p = framePoint;
    if (ratio != 1.0)
        p.y = centre.y + (p.y - centre.y) * ratio;
    if (angle != 0.0)
        geRotatePoint(p, centre, angle);
    return p;
}

void ZvDbSpiral::SpiralToPolyline(int32_t resolution, CGePolyline& polyline) const
{
    polyline.Clear();
    const int32_t steps = FitSteps(resolution, kSpiralMaxPoints);
    Tabulate(steps, [&polyline](const CGePoint& p) { polyline.AddVertex(p, 0, 0.0, 0.0); });
    // Stretch, then rotation, in the same order as Place, so both forms of the tabulation agree.
    if (ratio != 1.0)
        polyline.Scale(centre, 1.0, ratio);
    if (angle != 0.0)
        polyline.Rotate(centre, angle);
}

int32_t ZvDbSpiral::SpiralToPoints(int32_t resolution, std::span<CGePoint> points) const
{
    if (points.empty())
        return 0;
    const int32_t steps = FitSteps(resolution, static_cast<int64_t>(points.size()));
    size_t count = 0;
    // A room too small for even the coarsest tabulation keeps its first points.
    Tabulate(steps, [&](const CGePoint& p) {
        // FitSteps may stop at 1 step with too many points left, so the sink drops whatever lies
        // beyond the array.
        if (count < points.size())
            points[count++] = Place(p);
    });
    return static_cast<int32_t>(count);
}

CGePoint ZvDbSpiral::WindingEnd() const
{
    CGePoint p;
    // Computed directly from the total sweep, without tabulating, so it does not depend on any
    // resolution.
    gePolarPoint(centre, (clockwise ? -kGeTwoPi : kGeTwoPi) * turns, radius, p);
    return Place(p);
}

void ZvDbSpiral::GetAxisPoints(std::span<CGePoint, 4> points) const
{
    const double r2 = radius * ratio;
    // GetGrip indexes these points by grip number minus kSpiralGripAxisFirst, so their order fixes
    // which grip is which. The ratio is already in r2, and only the rotation remains.
    const std::array<CGePoint, 4> frame{{{radius, 0.0}, {-radius, 0.0}, {0.0, r2}, {0.0, -r2}}};
    for (size_t i = 0; i < frame.size(); ++i) {
        points[i] = centre + frame[i];
        geRotatePoint(points[i], centre, angle);
    }
}

// Transforms.

void ZvDbSpiral::Move(const CGePoint& vector)
{
    if (vector.x == 0.0 && vector.y == 0.0)
        return;
    const auto before = Snapshot();
    centre = centre + vector;
    EndCompoundEdit(before);
}

void ZvDbSpiral::Scale(const CGePoint& base, double sx, double sy)
{
    // A zero factor would collapse the radius to 0, which the other methods rely on never
    // happening.
    if (sx == 0.0 || sy == 0.0)
        return;
    const auto before = Snapshot();
    centre = {base.x + sx * (centre.x - base.x), base.y + sy * (centre.y - base.y)};
    // The radius takes the smaller magnitude of the two factors and the ratio stays: factors 2 and
    // -3 turn a radius of 5 into 10, while the centre moves by both.
    radius *= std::min(std::fabs(sx), std::fabs(sy));
    EndCompoundEdit(before);
}

void ZvDbSpiral::Rotate(const CGePoint& base, double a)
{
    const auto before = Snapshot();
    geRotatePoint(centre, base, a);
    angle = geNormAngle(angle + a);
    EndCompoundEdit(before);
}

void ZvDbSpiral::Mirror(const CGePoint& p1, const CGePoint& p2)
{
    CGePoint start;
    // A point on the start direction is mirrored along with the centre, and the new angle is read
    // between the two images. It must be computed while the centre is still the old one. Across
    // the y axis, angle 0 becomes half a turn.
    gePolarPoint(centre, angle, radius, start);
    const auto before = Snapshot();
    const CGeLine axis{p1, p2};
    geMirrorPoint(centre, axis);
    geMirrorPoint(start, axis);
    angle = geAngle(centre, start);
    // The mirror image winds the other way.
    SetClockwise(!clockwise);
    EndCompoundEdit(before);
}

// The vector is ignored and the spiral stays where it is; Move is the call that shifts it.
void ZvDbSpiral::Displace(const CGePoint&) {}

bool ZvDbSpiral::Offset(double distance, int32_t* counter, ZvDbEntity** first)
{
    // The counter and the entity pointer are left unwritten here, unlike in Explode.
    return entNoOffset(distance, counter, first);
}

bool ZvDbSpiral::Explode(int32_t* counter, ZvDbEntity** first)
{
    // Both outputs are cleared first, so every failing return leaves 0 and null. Either pointer
    // may be null.
    if (counter)
        *counter = 0;
    if (first)
        *first = nullptr;
    ZvDbBlock* home = Block();
    if (!home)
        return false;
    CGePolyline points;
    // Uses a fixed 128 steps per turn, whatever the spiral's own resolution. Even 100 closed turns
    // need only 12929 points, so FitSteps does not coarsen it.
    SpiralToPolyline(kSpiralExplodeSteps, points);
    ZvDbPolyline* made = entAddPolylineOf(*this, points, false);
    if (!made)
        return false;
    if (counter)
        *counter = 1;
    if (first)
        *first = made;
    return true;
}
