// ZvDbCamera: construction, copies, the frame with its reporting setters, regeneration, grips
// with the aspect-keeping corner rule, and the transforms.
#include "engine/annotations/ann_camera.h"

#include "engine/database/db_block.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_snapshot.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <cmath>

namespace {

// The width-to-height ratio of a frame without height.
inline constexpr double kCameraFlatRatio = 1e9;

struct CameraCorner {
    // Signs of the dragged corner's side from the fixed one, along x and y.
    double sx;
    double sy;
};

// Grips 0 to 3: left-bottom, left-top, right-top, right-bottom; the fixed corner is the opposite.
constexpr std::array<CameraCorner, 4> kCameraCorners{{{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}};

// The snapshot: the frame (left, bottom, right, top).
struct CameraSnap {
    CGeRect frame;
};
// The size constant fixes the arrays and spans of the snapshot methods, so a field added to
// CameraSnap must change it too.
static_assert(sizeof(CameraSnap) == kCameraSnapshotSize);

} // namespace

ZvDbCamera::ZvDbCamera(ZvDbBlock* ownerBlock, uint64_t entityId)
    : ZvDbEntity(kEntTypeCamera, ownerBlock, entityId)
{
    flags &= ~kEntFlagClosed;
}

ZvDbCamera* annAsCamera(ZvDbEntity* entity)
{
    // The type code is compared first, so the dynamic cast runs just for entities that claim to be
    // cameras; null gives null.
    return entity && entity->TypeCode() == kEntTypeCamera ? dynamic_cast<ZvDbCamera*>(entity) : nullptr;
}

ZvDbEntity* ZvDbCamera::Clone(ZvDbBlock& target) const
{
    auto made = std::make_unique<ZvDbCamera>(&target);
    // The frame is set directly rather than through SetRect, so the copy reports no change. The
    // target block then takes ownership.
    made->frame = frame;
    return target.AddEntity(std::move(made));
}

void ZvDbCamera::Regen(CYqList& items, const CGeXform* xform, const CRegenContext&) const
{
    const std::array<CGePoint, 4> corners{
        {{frame.left, frame.bottom}, {frame.left, frame.top}, {frame.right, frame.top}, {frame.right, frame.bottom}}};
    CGePolyline outline;
    outline.SetPoints(corners, true);
    // The transform acts on the local outline, so the camera's own frame stays as it was.
    outline.Transform(xform);
    gePlineListAdd(items, outline, 0);
}

void ZvDbCamera::Update()
{
    SetExtents(frame);
}

bool ZvDbCamera::HitRect(const CGeRect& rect, bool crossing, bool, double step) const
{
    return HitRectByItems(rect, crossing, step);
}

// Snapshots and reports.

std::array<uint8_t, kCameraSnapshotSize> ZvDbCamera::Snapshot() const
{
    return dbSnapshotBytes(CameraSnap{frame});
}

bool ZvDbCamera::SaveSnapshot(std::span<uint8_t> buffer) const
{
    return dbSnapshotSave(CameraSnap{frame}, buffer);
}

bool ZvDbCamera::RestoreSnapshot(std::span<const uint8_t> buffer)
{
    CameraSnap v{};
    if (!dbSnapshotLoad(buffer, v))
        return false;
    const CGeRect& r = v.frame;
    // Checked before the frame is assigned, so a refused snapshot leaves the camera unchanged. A
    // successful restore neither reports nor updates the extents, unlike SetRect.
    if (!std::isfinite(r.left) || !std::isfinite(r.bottom) || !std::isfinite(r.right) || !std::isfinite(r.top))
        return false;
    frame = r;
    OrderFrame();
    return true;
}

void ZvDbCamera::NotifyChanged(std::span<const uint8_t, kCameraSnapshotSize> before)
{
    // Call this after the frame has changed, with the bytes taken before. Position and size are
    // compared instead of the four edges: a frame from 0 to 10 moved to 5 to 15 reports a new X
    // but no new width.
    const CGeRect was = dbSnapshotValues<CameraSnap>(before).frame;
    const std::array<double, 4> old{was.left, was.bottom, was.right - was.left, was.top - was.bottom};
    const std::array<double, 4> now{frame.left, frame.bottom, Width(), Height()};
    const std::array<int32_t, 4> ids{kCameraPropX, kCameraPropY, kCameraPropW, kCameraPropH};
    for (size_t i = 0; i < ids.size(); ++i)
        if (old[i] != now[i])
            ReportDouble(ids[i], 0, old[i], now[i]);
}

// Keeps left at or below right and bottom at or below top, so width and height are not negative;
// zero is allowed.
void ZvDbCamera::OrderFrame()
{
    if (frame.left > frame.right)
        std::swap(frame.left, frame.right);
    if (frame.bottom > frame.top)
        std::swap(frame.bottom, frame.top);
}

// Setters.

void ZvDbCamera::SetRect(double left, double bottom, double right, double top)
{
    const std::array<double, 4> v{left, bottom, right, top};
    // Four zeros or a value that is not finite leave the frame as it was, without a report. A
    // frame without width or height elsewhere is accepted.
    if (std::all_of(v.begin(), v.end(), [](double x) { return x == 0.0; }) ||
        !std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); }))
        return;
    const auto before = Snapshot();
    frame = {left, bottom, right, top};
    // Corners handed over in any order (a negative scale, a drag) make the same frame.
    OrderFrame();
    // The frame must be in order by now, or the report would carry negative sizes for corners
    // given in reverse.
    NotifyChanged(before);
    Update();
}

void ZvDbCamera::SetLeft(double x)
{
    if (x == frame.left || !std::isfinite(x))
        return;
    // The right edge moves along to keep the width: with a frame from 0 to 10, setting left to 3
    // gives 3 to 13.
    SetRect(x, frame.bottom, x + Width(), frame.top);
}

void ZvDbCamera::SetBottom(double y)
{
    if (y == frame.bottom || !std::isfinite(y))
        return;
    SetRect(frame.left, y, frame.right, y + Height());
}

bool ZvDbCamera::SetWidth(double w)
{
    // Written as a negated comparison so that NaN is refused together with zero and negative
    // widths.
    if (!(w > 0.0) || !std::isfinite(w) || w == Width())
        return false;
    SetRect(frame.left, frame.bottom, frame.left + w, frame.top);
    return true;
}

bool ZvDbCamera::SetHeight(double h)
{
    if (!(h > 0.0) || !std::isfinite(h) || h == Height())
        return false;
    SetRect(frame.left, frame.bottom, frame.right, frame.bottom + h);
    return true;
}

// Grips and transforms.

bool ZvDbCamera::GetGrip(int32_t n, ZvGrip& grip) const
{
    const std::array<CGePoint, 5> at{{{frame.left, frame.bottom},
                                      {frame.left, frame.top},
                                      {frame.right, frame.top},
                                      {frame.right, frame.bottom},
                                      {(frame.left + frame.right) / 2, (frame.bottom + frame.top) / 2}}};
    if (n < 0 || n > kCameraGripCentre)
        return false;
    // The grip takes a pointer to a camera that can be changed, which this const method has to
    // cast for.
    grip.Init(const_cast<ZvDbCamera*>(this), n, at[static_cast<size_t>(n)], kGripPoint);
    return true;
}

bool ZvDbCamera::PutGrip(int32_t n, const CGePoint& p, double, int32_t)
{
    if (n < 0 || n > kCameraGripCentre || !std::isfinite(p.x) || !std::isfinite(p.y))
        return false;
    if (n == kCameraGripCentre) {
        Move({p.x - (frame.left + frame.right) / 2, p.y - (frame.bottom + frame.top) / 2});
        return true;
    }
    const CameraCorner side = kCameraCorners[static_cast<size_t>(n)];
    // The fixed corner lies on the side opposite the dragged one: for grip 2, with signs (1,1), it
    // is left-bottom.
    const CGePoint fixed{side.sx > 0 ? frame.left : frame.right, side.sy > 0 ? frame.bottom : frame.top};
    // Multiplying by the signs makes both distances positive as long as the pointer stays on the
    // dragged corner's side, whichever corner that is.
    const double dx = (p.x - fixed.x) * side.sx;
    const double dy = (p.y - fixed.y) * side.sy;
    // Onto or across the fixed corner: no frame to make.
    if (!(dx > 0.0) || !(dy > 0.0))
        return false;
    const double ratio = Height() > 0.0 ? Width() / Height() : kCameraFlatRatio;
    // The larger of the two possible frames is taken, so it reaches at least to the pointer on
    // both axes. With ratio 2, distances 30 and 10 give 30 by 15, while 10 and 10 give 20 by 10.
    double w = dx;
    double h = dx / ratio;
    if (!(dx / dy > ratio)) {
        h = dy;
        w = ratio * dy;
    }
    // For the left or bottom grips these corners arrive reversed and SetRect orders them. Grip 0
    // with the fixed corner at (20,10) and size 30 by 15 passes (20,10) and (-10,-5), which
    // becomes the frame -10, -5, 20, 10.
    SetRect(fixed.x, fixed.y, fixed.x + side.sx * w, fixed.y + side.sy * h);
    return true;
}

void ZvDbCamera::Move(const CGePoint& v)
{
    if (v.x == 0.0 && v.y == 0.0)
        return;
    SetRect(frame.left + v.x, frame.bottom + v.y, frame.right + v.x, frame.top + v.y);
}

void ZvDbCamera::Scale(const CGePoint& base, double sx, double sy)
{
    if (sx == 0.0 || sy == 0.0)
        return;
    // The centre is scaled about the base and the half sizes by the same factors, signs included.
    // With x from 0 to 10, base 0 and sx -2, the centre goes to -10 and w2 is -10; the edges come
    // out as 0 and -20, and SetRect turns them round.
    const CGePoint c{base.x + sx * ((frame.left + frame.right) / 2 - base.x),
                     base.y + sy * ((frame.bottom + frame.top) / 2 - base.y)};
    const double w2 = Width() / 2 * sx;
    const double h2 = Height() / 2 * sy;
    SetRect(c.x - w2, c.y - h2, c.x + w2, c.y + h2);
}

void ZvDbCamera::Rotate(const CGePoint& base, double angle)
{
    if (angle == 0.0)
        return;
    CGePoint c{(frame.left + frame.right) / 2, (frame.bottom + frame.top) / 2};
    const double w2 = Width() / 2;
    const double h2 = Height() / 2;
    // Only the centre turns; the frame keeps its size and stays parallel to the axes. A 4 by 2
    // frame at the origin, turned a quarter counterclockwise about the origin, has its centre go
    // from (2,1) to (-1,2) and becomes -3, 1, 1, 3.
    geRotatePoint(c, base, angle);
    SetRect(c.x - w2, c.y - h2, c.x + w2, c.y + h2);
}
