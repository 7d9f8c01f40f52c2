// ZvDbClipRect: construction, copies, outline points, snapshots, the reporting setters and the
// transforms.
#include "engine/annotations/ann_crect.h"

#include "engine/base/yqformat.h"
#include "engine/database/db_block.h"
#include "engine/database/db_snapshot.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_polyline.h"

#include <algorithm>
#include <cmath>

namespace {

// The snapshot: centre, width, height, angle and zeros to its fixed size.
struct CRectSnap {
    double x;
    double y;
    double w;
    double h;
    double a;
    // Five doubles take 40 bytes, and these 16 bring the record to the 56 that GetSnapshotSize
    // answers.
    std::array<uint8_t, 16> unused;
};
// Save, load and comparison all copy this struct as raw bytes, so a field added here must be taken
// out of the unused bytes.
static_assert(sizeof(CRectSnap) == kCRectSnapshotSize);

} // namespace

ZvDbClipRect::ZvDbClipRect(ZvDbBlock* ownerBlock, uint64_t entityId)
    : ZvDbEntity(kEntTypeClipRect, ownerBlock, entityId)
{
    flags |= kEntFlagClosed;
}

ZvDbClipRect* annAsClipRect(ZvDbEntity* entity)
{
    // Null is accepted and gives null. The type code is compared first, so the dynamic cast runs
    // only for entities that claim to be clipping rectangles.
    return entity && entity->TypeCode() == kEntTypeClipRect ? dynamic_cast<ZvDbClipRect*>(entity) : nullptr;
}

const ZvDbClipRect* annAsClipRect(const ZvDbEntity* entity)
{
    // The const is cast away only to share the lookup above; nothing is written, and the result is
    // const again.
    return annAsClipRect(const_cast<ZvDbEntity*>(entity));
}

ZvDbEntity* ZvDbClipRect::Clone(ZvDbBlock& target) const
{
    // Only the geometry is carried over here. Name and number stay at their defaults, so a copy
    // does not take the number that annFindClipRect looks up.
    auto made = std::make_unique<ZvDbClipRect>(&target);
    made->centre = centre;
    made->width = width;
    made->height = height;
    made->angle = angle;
    return target.AddEntity(std::move(made));
}

std::u16string ZvDbClipRect::Label() const
{
    return name.empty() ? yqFormatReal(static_cast<double>(number), 0, false, false, u'f', u'.') : name;
}

CGeRect ZvDbClipRect::Box() const
{
    // Centre (3, 4) with sides 8 and 5 gives left -1, bottom 1.5, right 7, top 6.5. The angle is
    // left out, so a caller has to apply it separately.
    return {centre.x - width / 2.0, centre.y - height / 2.0, centre.x + width / 2.0, centre.y + height / 2.0};
}

void ZvDbClipRect::GetOutlinePoints(std::span<CGePoint, kCRectOutlinePoints> points) const
{
    const EntBoxFrame frame = entBoxFramePoints(TurnedBox());
    std::copy(frame.begin(), frame.end(), points.begin());
}

void ZvDbClipRect::GetCorners(std::span<CGePoint, 5> points) const
{
    std::array<CGePoint, kCRectOutlinePoints> outline{};
    GetOutlinePoints(outline);
    // The even outline positions are the corners and the odd ones the edge middles. The fifth
    // point repeats the first, so a walk over the points includes the closing edge.
    points[0] = outline[0];
    points[1] = outline[2];
    points[2] = outline[4];
    points[3] = outline[6];
    points[4] = outline[0];
}

void ZvDbClipRect::GetOutline(CGePolyline& outline) const
{
    std::array<CGePoint, 5> corners{};
    GetCorners(corners);
    outline.SetPoints(corners, false);
}

// Snapshots and the change report.

std::array<uint8_t, kCRectSnapshotSize> ZvDbClipRect::Snapshot() const
{
    return dbSnapshotBytes(CRectSnap{centre.x, centre.y, width, height, angle, {}});
}

bool ZvDbClipRect::SaveSnapshot(std::span<uint8_t> buffer) const
{
    return dbSnapshotSave(CRectSnap{centre.x, centre.y, width, height, angle, {}}, buffer);
}

bool ZvDbClipRect::RestoreSnapshot(std::span<const uint8_t> buffer)
{
    // Loading goes into a local record, so a refused buffer leaves the rectangle as it was. Name
    // and number are not part of a snapshot, and the extents are not refreshed here.
    CRectSnap s{};
    if (!dbSnapshotLoad(buffer, s))
        return false;
    centre = {s.x, s.y};
    width = s.w;
    height = s.h;
    angle = s.a;
    return true;
}

void ZvDbClipRect::NotifyChanged(std::span<const uint8_t, kCRectSnapshotSize> snapshot)
{
    const auto old = dbSnapshotValues<CRectSnap>(snapshot);
    const std::array<double, 5> was{old.x, old.y, old.w, old.h, old.a};
    const std::array<double, 5> now{centre.x, centre.y, width, height, angle};
    // The three arrays run in parallel: an identifier must stand at the same position as its value
    // in both others, or a change is reported under the wrong property.
    const std::array<int32_t, 5> ids{kCRectPropX, kCRectPropY, kCRectPropW, kCRectPropH, kCRectPropAngle};
    for (size_t i = 0; i < ids.size(); ++i)
        if (was[i] != now[i])
            ReportDouble(ids[i], 0, was[i], now[i]);
}

// Setters.

void ZvDbClipRect::SetParams(const CGePoint& centrePoint, double w, double h, double a)
{
    // Taken before the first write, so that one comparison at the end reports just the values that
    // differ.
    const auto before = Snapshot();
    centre = centrePoint;
    // A refused side keeps its former value while the rest is still applied; a new rectangle given
    // width 0 therefore stays 1 wide.
    if (w > kCRectMinSize)
        width = w;
    if (h > kCRectMinSize)
        height = h;
    // Stored without geNormAngle, unlike in SetAngle.
    angle = a;
    NotifyChanged(before);
}

bool ZvDbClipRect::SetName(std::u16string_view text)
{
    // The text is cut before it is compared, so a long text whose first 15 characters equal the
    // present name counts as unchanged.
    const std::u16string kept(text.substr(0, std::min(text.size(), kCRectNameMax)));
    if (kept == name)
        return false;
    const std::u16string old = std::move(name);
    name = kept;
    ReportStr(kCRectPropName, old, name);
    return true;
}

bool ZvDbClipRect::SetNumber(uint32_t n)
{
    if (n == number)
        return false;
    const uint32_t old = number;
    number = n;
    ReportInt(kCRectPropId, static_cast<int32_t>(old), static_cast<int32_t>(n));
    return true;
}

bool ZvDbClipRect::SetCentre(const CGePoint& p)
{
    if (p == centre)
        return false;
    const CGePoint old = centre;
    centre = p;
    // Both coordinates are already stored when the first report goes out, and a coordinate that
    // stayed the same is not reported.
    if (old.x != p.x)
        ReportDouble(kCRectPropX, 0, old.x, p.x);
    if (old.y != p.y)
        ReportDouble(kCRectPropY, 0, old.y, p.y);
    return true;
}

bool ZvDbClipRect::SetCentreX(double x)
{
    return ChangeDouble(centre.x, x, kCRectPropX);
}

bool ZvDbClipRect::SetCentreY(double y)
{
    return ChangeDouble(centre.y, y, kCRectPropY);
}

bool ZvDbClipRect::SetWidth(double w)
{
    // Written as a negation so that NaN is refused as well.
    if (!(w > kCRectMinSize))
        return false;
    // The result of ChangeDouble is dropped on purpose of the return value's meaning: true says
    // the width was acceptable, even if it was the one already stored.
    ChangeDouble(width, w, kCRectPropW);
    return true;
}

bool ZvDbClipRect::SetHeight(double h)
{
    if (!(h > kCRectMinSize))
        return false;
    ChangeDouble(height, h, kCRectPropH);
    return true;
}

bool ZvDbClipRect::SetAngle(double a)
{
    // Normalised first, so the comparison is between two angles in the same form.
    return ChangeDouble(angle, geNormAngle(a), kCRectPropAngle);
}

// Transforms.

void ZvDbClipRect::Move(const CGePoint& vector)
{
    // Reporting is left to SetCentre, so a zero vector reports nothing.
    SetCentre(centre + vector);
}

void ZvDbClipRect::Scale(const CGePoint& base, double sx, double sy)
{
    // A zero factor would collapse the sides, which the setters keep above kCRectMinSize.
    if (sx == 0.0 || sy == 0.0)
        return;
    const auto before = Snapshot();
    // The helper changes centre and sides in place and is not given the angle, which therefore
    // stays. It bypasses the setters, hence the snapshot comparison around it.
    entBoxScaleEven(centre, width, height, base, sx, sy);
    NotifyChanged(before);
}

void ZvDbClipRect::Rotate(const CGePoint& base, double a)
{
    if (a == 0.0)
        return;
    const auto before = Snapshot();
    // Both the position about the base point and the rectangle's own angle change; the sides are
    // not passed.
    entBoxRotate(centre, angle, base, a);
    NotifyChanged(before);
}

void ZvDbClipRect::Mirror(const CGePoint& p1, const CGePoint& p2)
{
    const auto before = Snapshot();
    entBoxMirror(centre, angle, p1, p2);
    NotifyChanged(before);
}

ZvDbClipRect* ZvDbClipRect::GetNext() const
{
    // The search starts behind this entity and follows block order, so a loop from
    // annGetFirstClipRect visits each live rectangle once.
    for (ZvDbEntity* e = NextEntity(); e; e = e->NextEntity())
        if (!e->IsDeleted())
            if (ZvDbClipRect* rect = annAsClipRect(e))
                return rect;
    return nullptr;
}
