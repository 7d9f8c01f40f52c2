// ZvDbEllipse: construction, copies, the snapshot, the reporting setters and the change report of
// compound edits, transforms, explode, offset and the signed distance.
#include "engine/entities/ent_ellipse.h"

#include "engine/base/yqxmltran.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_snapshot.h"
#include "engine/entities/ent_pline.h"
#include "engine/entities/ent_shared.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_distance.h"
#include "engine/geometry/ge_intershape.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <cmath>

namespace {

// The snapshot: centre, radii, rotation, start angle, sweep and the closed (sector) flag.
#pragma pack(push, 1)
struct EllSnap {
    double x, y, radius1, radius2, rotation, startAngle, sweep;
    uint8_t closed;
};
#pragma pack(pop)
// Seven doubles and one byte make 7 x 8 + 1 = 57 bytes. Without the packing, 8-byte alignment
// would pad the struct to 64 and this assertion would stop the build.
static_assert(sizeof(EllSnap) == kEllSnapshotSize);

EllSnap EllSnapOf(const CGeEllipse& ellipse)
{
    CGeEllipseState s;
    ellipse.GetState(s);
    return {s.centre.x, s.centre.y, s.radius1, s.radius2, s.rotation, s.startAngle, s.sweep, s.closed};
}

// The inverse of EllSnapOf. A value added to the snapshot has to be carried in both directions
// here and compared in NotifyChanged, or undoing an edit and reporting it would disagree.
CGeEllipseState EllStateOf(const EllSnap& v)
{
    CGeEllipseState s;
    s.centre = {v.x, v.y};
    s.radius1 = v.radius1;
    s.radius2 = v.radius2;
    s.rotation = v.rotation;
    s.startAngle = v.startAngle;
    s.sweep = v.sweep;
    s.closed = v.closed;
    return s;
}

} // namespace

ZvDbEllipse::ZvDbEllipse(ZvDbBlock* ownerBlock, uint64_t entityId)
    : ZvDbEntity(kEntTypeEllipse, ownerBlock, entityId), CGeEllipse{1.0, 1.0, 0.0, 0.0, 0.0, {0.0, 0.0}, 0, 0}
{
    // The default sweep of 0 means a full ellipse, so IsClosedShape holds from the start and the
    // entity flag has to agree with it.
    flags |= kEntFlagClosed;
}

std::unique_ptr<ZvDbEllipse> ZvDbEllipse::New(ZvDbBlock* ownerBlock)
{
    return std::make_unique<ZvDbEllipse>(ownerBlock);
}

ZvDbEntity* ZvDbEllipse::Clone(ZvDbBlock& target) const
{
    auto made = New(&target);
    // The assignment goes through the CGeEllipse base alone: the copy takes the geometry, while
    // the owner and id that New gave it are not overwritten by those of the source.
    static_cast<CGeEllipse&>(*made) = *this;
    return target.AddEntity(std::move(made));
}

void ZvDbEllipse::StartPoint(CGePoint& out) const
{
    editEllipseStartPoint(*this, out);
}

void ZvDbEllipse::EndPoint(CGePoint& out) const
{
    editEllipseEndPoint(*this, out);
}

// Snapshots and the change report.

std::array<uint8_t, kEllSnapshotSize> ZvDbEllipse::Snapshot() const
{
    return dbSnapshotBytes(EllSnapOf(*this));
}

bool ZvDbEllipse::SaveSnapshot(std::span<uint8_t> buffer) const
{
    return dbSnapshotSave(EllSnapOf(*this), buffer);
}

bool ZvDbEllipse::RestoreSnapshot(std::span<const uint8_t> buffer)
{
    // The values are loaded into a local first, so a buffer that fails to load leaves the ellipse
    // as it was.
    EllSnap v{};
    if (!dbSnapshotLoad(buffer, v))
        return false;
    SetState(EllStateOf(v));
    return true;
}

void ZvDbEllipse::NotifyChanged(std::span<const uint8_t, kEllSnapshotSize> snapshot)
{
    CGeEllipse old{1.0, 1.0, 0.0, 0.0, 0.0, {0.0, 0.0}, 0, 0};
    old.SetState(EllStateOf(dbSnapshotValues<EllSnap>(snapshot)));
    // pairs and ids run in parallel, so entry 3 must be radius1 in both. Their order is also the
    // order of the reports. The comparison is exact: if only radius1 went from 3 to 4, the loop
    // makes one report, kEllPropR1 with 3 and 4.
    const std::array<std::pair<double, double>, 7> pairs{{{old.centre.x, centre.x},
                                                          {old.centre.y, centre.y},
                                                          {old.rotation, rotation},
                                                          {old.radius1, radius1},
                                                          {old.radius2, radius2},
                                                          {old.startAngle, startAngle},
                                                          {old.sweep, sweep}}};
    const std::array<int32_t, 7> ids{kEllPropX, kEllPropY, kEllPropAngle, kEllPropR1, kEllPropR2, kEllPropAng0, kEllPropAngArc};
    for (size_t i = 0; i < ids.size(); ++i)
        if (pairs[i].first != pairs[i].second)
            ReportDouble(ids[i], 0, pairs[i].first, pairs[i].second);
    if (old.closed != closed)
        ReportBool(kEllPropSector, old.closed != 0, closed != 0);
    // Runs even when no value differed, and does not ask whether the ellipse is quiet;
    // EndCompoundEdit makes that test before it calls.
    if ((flags & kEntFlagHatchBoundary) != 0 && Block())
        Block()->UpdateHatchesOf(this);
}

// The snapshot must be taken before the first change of the edit, as Scale, Rotate and Mirror do.
// One quiet test here covers both the value reports and the hatch refresh.
void ZvDbEllipse::EndCompoundEdit(const std::array<uint8_t, kEllSnapshotSize>& before)
{
    if (!IsQuiet())
        NotifyChanged(before);
}

// Setters.

void ZvDbEllipse::RefreshHatches()
{
    if ((flags & kEntFlagHatchBoundary) != 0 && !IsQuiet())
        Block()->UpdateHatchesOf(this);
}

// Has to follow each change of sweep or of the sector flag, since both decide the closed state. An
// arc with sweep 1.5 clears the flag; the same arc made a sector sets it again.
void ZvDbEllipse::SyncClosedFlag()
{
    if (IsClosedShape())
        flags |= kEntFlagClosed;
    else
        flags &= ~kEntFlagClosed;
}

bool ZvDbEllipse::SetCenter(const CGePoint& p)
{
    if (p == centre)
        return false;
    // Kept so that each coordinate is reported only if it moved: from (1, 2) to (1, 5) gives a
    // single report, kEllPropY with 2 and 5. The hatches are refreshed once for both coordinates.
    const CGePoint old = centre;
    centre = p;
    if (old.x != p.x)
        ReportDouble(kEllPropX, 0, old.x, p.x);
    if (old.y != p.y)
        ReportDouble(kEllPropY, 0, old.y, p.y);
    RefreshHatches();
    return true;
}

bool ZvDbEllipse::SetCenterX(double x)
{
    if (x == centre.x)
        return false;
    const double old = centre.x;
    centre.x = x;
    ReportDouble(kEllPropX, 0, old, x);
    RefreshHatches();
    return true;
}

bool ZvDbEllipse::SetCenterY(double y)
{
    if (y == centre.y)
        return false;
    const double old = centre.y;
    centre.y = y;
    RefreshHatches();
    ReportDouble(kEllPropY, 0, old, y);
    return true;
}

bool ZvDbEllipse::SetRadiusField(double& field, double value, int32_t propId)
{
    // Written as a negated comparison so that NaN is refused too, since NaN > 0 is false; the
    // finite test then stops infinity.
    if (!(value > 0.0) || !std::isfinite(value) || value == field)
        return false;
    const double old = field;
    field = value;
    RefreshHatches();
    ReportDouble(propId, 0, old, value);
    return true;
}

bool ZvDbEllipse::SetRadius1(double r)
{
    return SetRadiusField(radius1, r, kEllPropR1);
}

bool ZvDbEllipse::SetRadius2(double r)
{
    return SetRadiusField(radius2, r, kEllPropR2);
}

bool ZvDbEllipse::SetRatio(double q)
{
    if (!std::isfinite(q))
        return false;
    // No ratio is stored, so the change is detected and reported as one of the second radius. With
    // radius1 at 4 and radius2 at 4, a ratio of 0.5 reports kEllPropR2 from 4 to 2.
    const double old = radius2;
    if (!CGeEllipse::SetRatio(q) || radius2 == old)
        return false;
    RefreshHatches();
    ReportDouble(kEllPropR2, 0, old, radius2);
    return true;
}

bool ZvDbEllipse::SetAngleField(double& field, double value, int32_t propId)
{
    // The tests and the store all use the normalised value, so an angle that normalises to the
    // stored one is refused as unchanged even if the raw value differs.
    const double normal = geNormAngle(value);
    if (!std::isfinite(normal) || normal == field)
        return false;
    const double old = field;
    field = normal;
    RefreshHatches();
    ReportDouble(propId, 0, old, normal);
    return true;
}

bool ZvDbEllipse::SetAngle(double value)
{
    return SetAngleField(rotation, value, kEllPropAngle);
}

bool ZvDbEllipse::SetStartAngle(double angle)
{
    return SetAngleField(startAngle, angle, kEllPropAng0);
}

bool ZvDbEllipse::SetArcAngle(double s)
{
    // Success is judged by the sweep that SetSweep leaves, not by s, because the two may differ: a
    // full turn asked of a full ellipse ends at 0 again and returns false.
    const double old = sweep;
    // A full ellipse made full again still has its start angle reset, without a report.
    SetSweep(s);
    if (sweep == old)
        return false;
    RefreshHatches();
    SyncClosedFlag();
    ReportDouble(kEllPropAngArc, 0, old, sweep);
    return true;
}

bool ZvDbEllipse::SetSector(bool on)
{
    if ((closed != 0) == on)
        return false;
    closed = on ? 1 : 0;
    // On an arc the closed flag follows the sector flag. On a full ellipse it stays set either
    // way, because a sweep of 0 is closed by itself.
    SyncClosedFlag();
    RefreshHatches();
    // The early return has shown that the state differed, so the old value must be !on.
    ReportBool(kEllPropSector, !on, on);
    return true;
}

bool ZvDbEllipse::SetResolution(int32_t n)
{
    if (!entIsCurveResolution(n))
        return false;
    const int32_t old = CurveResolution();
    if (old == n)
        return false;
    // The resolution is not part of the snapshot, so NotifyChanged cannot report it and the setter
    // has to.
    StoreCurveResolution(n);
    ReportInt(kEllPropResol, old, n);
    return true;
}

// Transforms.

void ZvDbEllipse::Move(const CGePoint& vector)
{
    // Only the centre can change here, so two saved coordinates do the work of a full snapshot.
    const CGePoint old = centre;
    centre = centre + vector;
    if (IsQuiet())
        return;
    if ((flags & kEntFlagHatchBoundary) != 0)
        Block()->UpdateHatchesOf(this);
    if (old.x != centre.x)
        ReportDouble(kEllPropX, 0, old.x, centre.x);
    if (old.y != centre.y)
        ReportDouble(kEllPropY, 0, old.y, centre.y);
}

// Mirror and Scale are called on the base class by name, because the entity's own versions take a
// snapshot and report. That leaves the caller to report once for the whole edit.
void ZvDbEllipse::ScaleSigned(const CGePoint& base, double sx, double sy)
{
    // A zero factor would flatten the ellipse to a line or a point, so the geometry is left alone
    // and Scale then finds no value to report.
    if (sx == 0.0 || sy == 0.0)
        return;
    // A negative factor mirrors across the axis through the base point, so that elliptical arcs
    // of a mirrored block keep their side; the magnitudes then scale.
    if (sx < 0.0)
        CGeEllipse::Mirror({base, {base.x, base.y + 1.0}});
    if (sy < 0.0)
        CGeEllipse::Mirror({base, {base.x + 1.0, base.y}});
    // With base (0, 0), sx = -2 and sy = 1, a centre at (3, 1) is first mirrored to (-3, 1) and
    // then scaled to (-6, 1). Two negative factors mirror twice, which equals a half turn about
    // the base.
    CGeEllipse::Scale(base, std::abs(sx), std::abs(sy));
}

void ZvDbEllipse::Scale(const CGePoint& base, double sx, double sy)
{
    const auto before = Snapshot();
    ScaleSigned(base, sx, sy);
    EndCompoundEdit(before);
}

void ZvDbEllipse::Rotate(const CGePoint& base, double angle)
{
    const auto before = Snapshot();
    geRotatePoint(centre, base, angle);
    // The start angle is measured from the first axis, so turning the rotation carries the arc
    // along; start angle and sweep stay as they are.
    rotation = geNormAngle(rotation + angle);
    EndCompoundEdit(before);
}

void ZvDbEllipse::TransformPoints(const CYqList& transforms)
{
    const double c = std::cos(rotation);
    const double s = std::sin(rotation);
    // a and b are the images of the two axis vectors. Both are taken relative to the centre before
    // it moves, so the centre must not be transformed until they are computed.
    const CGePoint a = entMapVector(transforms, centre, {radius1 * c, radius1 * s});
    const CGePoint b = entMapVector(transforms, centre, {-radius2 * s, radius2 * c});
    const double r1 = std::hypot(a.x, a.y);
    const double r2 = std::hypot(b.x, b.y);
    // A map that collapses an axis is dropped before the first member is written, so the ellipse
    // is never left half transformed.
    if (r1 <= 0.0 || r2 <= 0.0)
        return;
    // The cross product of the axes is positive until a map reverses orientation. Mirroring x with
    // radii 2 and 1 and no rotation gives a = (-2, 0), b = (0, 1) and a product of -2; the
    // rotation becomes pi, and a start angle of 0.5 has to become -0.5 to keep the arc on its
    // mirrored side.
    const bool flips = a.x * b.y - a.y * b.x < 0.0;
    yqApplyTransforms(transforms, centre.x, centre.y);
    radius1 = r1;
    radius2 = r2;
    rotation = std::atan2(a.y, a.x);
    if (flips) {
        startAngle = -startAngle;
        sweep = -sweep;
    }
}

void ZvDbEllipse::Mirror(const CGePoint& p1, const CGePoint& p2)
{
    const auto before = Snapshot();
    CGeEllipse::Mirror({p1, p2});
    EndCompoundEdit(before);
}

// New entities from the ellipse.

bool ZvDbEllipse::Explode(int32_t* counter, ZvDbEntity** first)
{
    // The outputs are cleared before any test, so each refusal leaves a count of 0 and a null
    // entity.
    if (counter)
        *counter = 0;
    if (first)
        *first = nullptr;
    ZvDbBlock* home = Block();
    ZvDbDrawing* drw = GetDrawing();
    if (!home || !drw || !drw->settings.explodeArcs)
        return false;
    const int32_t res = CurveResolution();
    // Both 0 and -1 fall back to the drawing's arc resolution; size on screen plays no part,
    // unlike in RegenPointCount.
    const int32_t n = res >= 1 ? res : drw->settings.arcResolution;
    std::array<CGePoint, kGeEllipseBufferPoints> points{};
    const int count = GetPoints(n, points);
    ZvDbPolyline* made = entAddPolyline(*home, kPlineFitBulge, IsClosedShape(), nullptr);
    if (!made)
        return false;
    for (int i = 0; i < count; ++i)
        made->AddVertex(points[static_cast<size_t>(i)], 0.0, 0.0, 0.0);
    // The polyline ends complete without a report of its own, whatever the skip flag says.
    const bool skip = home->skipNextReport;
    home->skipNextReport = true;
    made->EndConstruction();
    home->skipNextReport = skip;
    // Common properties and extents are settled before the drawing is told, so the announcement
    // describes a finished entity. Nothing here removes the ellipse itself.
    made->CopyCommon(*this, true);
    made->Update();
    drw->OnEntityAdded(*made, false);
    if (counter)
        *counter = 1;
    if (first)
        *first = made;
    return true;
}

bool ZvDbEllipse::Offset(double distance, int32_t* counter, ZvDbEntity** first)
{
    if (counter)
        *counter = 0;
    if (first)
        *first = nullptr;
    ZvDbBlock* home = Block();
    const double a = radius1 + distance;
    // A copy with no first radius left would take the factory's default radii instead.
    if (!home || IsLocked() || !(a > 0.0) || !std::isfinite(a))
        return false;
    // The copy is reported once, below, complete.
    const bool skip = home->skipNextReport;
    home->skipNextReport = true;
    // The second radius is scaled to keep the ratio rather than moved by the distance: radii 4 and
    // 2 offset by 1 give 5 and 2.5.
    ZvDbEllipse* made = entAddEllipse(*home, centre, a, radius2 * a / radius1, rotation, startAngle, sweep);
    home->skipNextReport = skip;
    if (!made)
        return false;
    // The factory takes no sector flag, so it is set afterwards and the closed flag is brought
    // into line with it.
    made->closed = closed;
    made->SyncClosedFlag();
    made->CopyCommon(*this, true);
    made->Update();
    home->Drawing().OnEntityAdded(*made, false);
    if (counter)
        *counter = 1;
    if (first)
        *first = made;
    return true;
}

bool ZvDbEllipse::SignedDistance(const CGePoint& point, double& out) const
{
    CGePoint q;
    PointAt(geAngle(centre, point) - rotation, q);
    // With radii 4 and 2, no rotation and the point 3 above the centre, the ray meets the ellipse
    // at 2, giving 4 x (3 / 2 - 1) = 2. Offset by 2 then makes radii 6 and 3, which pass through
    // the point. Inside the ellipse the result is negative.
    out = radius1 * (geDistance(centre, point) / geDistance(centre, q) - 1.0);
    return out != 0.0;
}

// The outline parameter is left untouched: the shape is handed over as an ellipse, so no polyline
// approximation is built.
bool ZvDbEllipse::GetInterShape(CGeInterShape& shape, CGePolyline&) const
{
    shape.kind = GeShapeKind::Ellipse;
    shape.ellipse = *this;
    return true;
}
