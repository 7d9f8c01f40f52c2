// ZvDbXref: placing it (position, scales, angle with their reports), the snapshot, grips and
// grip drags, scale, rotate and mirror, and the hit test against the external model space.
#include "engine/database/db_snapshot.h"
#include "engine/database/db_xref.h"

#include "engine/base/yqlist.h"
#include "engine/database/db_block.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_insert_pose.h"
#include "engine/database/db_kinds.h"
#include "engine/database/db_xref_list.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_rect.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

// Changes the placement of an external reference, its position, scales and angle, and reports what
// changed. Scale, Rotate and Mirror share one pattern: take a snapshot, alter the members, then
// let NotifyChanged compare the two. Grip drags go through the setters, which report for
// themselves. None of these calls Update itself, while grips and the hit test read the stored
// extents. The external drawing is reached through ExternalDrawing, which gives null once the
// record has left the list.
ZvDbDrawing* ZvDbXref::ExternalDrawing() const
{
    return record && dbXrefContains(record) ? record->Drawing() : nullptr;
}

bool ZvDbXref::SetPosition(const CGePoint& point)
{
    if (point == position)
        return false;
    const CGePoint old = position;
    position = point;
    if (old.x != position.x)
        ReportDouble(kXrefPropX, 0, old.x, position.x);
    if (old.y != position.y)
        ReportDouble(kXrefPropY, 0, old.y, position.y);
    return true;
}

bool ZvDbXref::SetX(double x)
{
    const double old = position.x;
    position.x = x;
    if (old != x)
        ReportDouble(kXrefPropX, 0, old, x);
    // True even when nothing changed, unlike SetPosition, which answers false for an equal point.
    return true;
}

bool ZvDbXref::SetY(double y)
{
    const double old = position.y;
    position.y = y;
    if (old != y)
        ReportDouble(kXrefPropY, 0, old, y);
    return true;
}

// The snapshot: position, scales and angle.
using XrefSnap = std::array<double, 5>;
// Five doubles of 8 bytes give the 40 bytes. NotifyChanged reads the same layout, so a new value
// has to be added there too.
static_assert(sizeof(XrefSnap) == kXrefSnapshotSize);

bool ZvDbXref::SaveSnapshot(std::span<uint8_t> buffer) const
{
    return dbSnapshotSave(XrefSnap{position.x, position.y, scaleX, scaleY, angle}, buffer);
}

bool ZvDbXref::RestoreSnapshot(std::span<const uint8_t> buffer)
{
    XrefSnap values{};
    if (!dbSnapshotLoad(buffer, values))
        return false;
    // Nothing is reported here; a caller wanting reports hands an earlier snapshot to
    // NotifyChanged.
    position = {values[0], values[1]};
    scaleX = values[2];
    scaleY = values[3];
    angle = values[4];
    return true;
}

void ZvDbXref::NotifyChanged(std::span<const uint8_t> snapshot)
{
    double old[5];
    if (snapshot.size() < sizeof old)
        return;
    // Copied because a span of bytes need not be aligned for double.
    std::memcpy(old, snapshot.data(), sizeof old);
    const double now[5] = {position.x, position.y, scaleX, scaleY, angle};
    const int32_t ids[5] = {kXrefPropX, kXrefPropY, kXrefPropScaleX, kXrefPropScaleY, kXrefPropAngle};
    for (int k = 0; k < 5; ++k)
        if (old[k] != now[k])
            ReportDouble(ids[k], 0, old[k], now[k]);
}

void ZvDbXref::Scale(const CGePoint& base, double sx, double sy)
{
    if (sx == 0.0 || sy == 0.0)
        return;
    uint8_t snapshot[kXrefSnapshotSize];
    SaveSnapshot(snapshot);
    dbInsertScale(position, scaleX, scaleY, base, sx, sy);
    NotifyChanged(snapshot);
}

void ZvDbXref::Rotate(const CGePoint& base, double delta)
{
    uint8_t snapshot[kXrefSnapshotSize];
    SaveSnapshot(snapshot);
    // The insertion point travels round the base while the reference's own angle turns by the same
    // amount.
    geRotatePoint(position, base, delta);
    angle = geNormAngle(angle + delta);
    NotifyChanged(snapshot);
}

void ZvDbXref::Mirror(const CGePoint& p1, const CGePoint& p2)
{
    uint8_t snapshot[kXrefSnapshotSize];
    SaveSnapshot(snapshot);
    // scaleX is not handed over, so a mirroring can show up only in the position, the angle and
    // scaleY.
    dbInsertMirror(position, angle, scaleY, p1, p2);
    NotifyChanged(snapshot);
}

bool ZvDbXref::GetGrip(int32_t n, ZvGrip& grip) const
{
    if (n < 0 || n >= kXrefGripCount)
        return false;
    // Grips 0 and 1 share the insertion point: 0 moves the reference, 1 turns it and carries the
    // angle. Grips 2 to 9 are the box handles 0 to 7.
    if (n < 2) {
        grip.Init(const_cast<ZvDbXref*>(this), n, position, n == 1 ? kGripCenRot : kGripPoint);
        if (n == 1)
            grip.angle = angle;
        return true;
    }
    std::array<CGePoint, 8> handles;
    geRectHandlePoints(Extents(), handles);
    grip.Init(const_cast<ZvDbXref*>(this), n, handles[static_cast<size_t>(n - 2)], kGripPoint);
    return true;
}

bool ZvDbXref::PutGrip(int32_t n, const CGePoint& point, double gripAngle, int32_t)
{
    if (n == 0)
        return SetPosition(point);
    if (n == 1)
        return SetAngle(gripAngle);
    if (n < 2 || n > 9)
        return false;
    const CGeRect& box = Extents();
    const double width = box.right - box.left;
    const double height = box.top - box.bottom;
    const double mx = (box.left + box.right) / 2.0;
    const double my = (box.bottom + box.top) / 2.0;
    // The side or corner opposite the dragged handle stays put, and one factor s serves both
    // scales, so the proportions hold.
    CGePoint fixed;
    double s = 0.0;
    switch (n) {
    case 2: case 4: case 6: case 8:
        if (width == 0.0 || height == 0.0)
            return false;
        // Grip 2 is the bottom left corner, 4 top left, 6 top right and 8 bottom right. Dragging 6
        // of a box from (0, 0) to (10, 5) to the point (15, 6) gives 1.5 and 1.2, and the larger,
        // 1.5, wins.
        fixed = {n == 2 || n == 4 ? box.right : box.left, n == 2 || n == 8 ? box.top : box.bottom};
        s = std::max(std::fabs(point.x - fixed.x) / width, std::fabs(point.y - fixed.y) / height);
        break;
    case 3: case 7:
        if (width == 0.0)
            return false;
        fixed = {n == 3 ? box.right : box.left, my};
        // The distance is absolute, so dragging past the fixed side makes the reference grow again
        // instead of mirroring it.
        s = std::fabs(point.x - fixed.x) / width;
        break;
    default:
        if (height == 0.0)
            return false;
        // Only 5, the middle of the top, and 9, the middle of the bottom, get here.
        fixed = {mx, n == 9 ? box.top : box.bottom};
        s = std::fabs(point.y - fixed.y) / height;
        break;
    }
    const double sx = scaleX * s, sy = scaleY * s;
    const auto ok = [](double v) { return std::fabs(v) > kBlockRefScaleMin && std::fabs(v) < kBlockRefScaleMax; };
    // Checked before the position is touched, so a refused size moves nothing; SetScaleXY repeats
    // the same test and therefore accepts.
    if (!ok(sx) || !ok(sy))
        return false;
    // The insertion point keeps its relative place in the box: with the fixed x at 0, position x
    // at 4 and s of 1.5 it goes to 6.
    SetPosition(fixed + s * (position - fixed));
    SetScaleXY(sx, sy);
    return true;
}


bool ZvDbXref::HitRect(const CGeRect& rect, bool crossing, bool, double step) const
{
    if (geRectInsideRect(rect, Extents()))
        return true;
    // Without crossing this stays null and the box test above decides alone.
    ZvDbDrawing* ext = crossing ? ExternalDrawing() : nullptr;
    ZvDbBlock* model = ext ? ext->Blocks().FirstBlock() : nullptr;
    if (!model)
        return false;
    // The same transform as in Update, so the tested shapes lie where the extents were computed.
    const CGeXform link = CGeXform::Make(model->BasePoint(), position, scaleX, scaleY, angle);
    for (ZvDbEntity* e = model->FirstEntity(); e; e = e->NextEntity()) {
        if (e->IsDeleted() || !e->IsVisible())
            continue;
        CYqList items;
        e->Regen(items, &link, {.target = nullptr, .step = step});
        bool hit = false;
        for (const CYqObject* item = items.First(); item && !hit; item = item->Next())
            hit = dbItemHitsRect(*static_cast<const CItemPline*>(item), rect);
        // The search ends by flag instead of returning from the loop, so this one call frees the
        // items whether or not there was a hit.
        gePlineListDestroy(items);
        if (hit)
            return true;
    }
    return false;
}
