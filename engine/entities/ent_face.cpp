// ZvDbFace: construction, copies, the corner and edge setters (silent, but for the reporting
// setters of its properties), regeneration into its visible edges and one filled polygon,
// extents, hit tests, snaps, grips and transforms.
#include "engine/entities/ent_face.h"

#include "engine/database/db_block.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_snapshot.h"
#include "engine/entities/ent_tolerances.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <cmath>

namespace {

// Keeps a face's corners, corner count and edge flags and derives its drawing, extents, snaps and
// grips from them. PlanCorners drops z, so height plays no part in Regen or Update. Silent
// setters, grips and transforms write the corners directly, while the property setters check the
// value, store it and then report old and new. A three-corner face holds corner 3 equal to corner
// 2, and code that writes corner 2 must keep that tie. No method here that changes corners
// refreshes the extents; Update does that.
inline constexpr int32_t kFaceGripLast = 3;

} // namespace

ZvDbFace::ZvDbFace(ZvDbBlock* ownerBlock, uint64_t entityId) : ZvDbEntity(kEntTypeFace, ownerBlock, entityId)
{
    // The outline is closed whatever the corner count, so the flag is set once here.
    flags |= kEntFlagClosed;
}

std::unique_ptr<ZvDbFace> ZvDbFace::Create(ZvDbBlock* ownerBlock)
{
    return std::make_unique<ZvDbFace>(ownerBlock);
}

// Copies only the face's own fields, not the common properties. The copy is filled in before the
// target block takes ownership of it.
ZvDbEntity* ZvDbFace::Clone(ZvDbBlock& target) const
{
    auto made = Create(&target);
    made->edgeFlags = edgeFlags;
    made->corners = corners;
    made->cornerCount = cornerCount;
    return target.AddEntity(std::move(made));
}

void ZvDbFace::Set3(uint8_t edges, const ZvFaceCorner& c0, const ZvFaceCorner& c1, const ZvFaceCorner& c2)
{
    edgeFlags = edges;
    // The third corner is stored twice because Save writes four corners without a count, and Load
    // recognises a three-corner face by corner 3 equalling corner 2.
    corners = {c0, c1, c2, c2};
    cornerCount = 3;
}

void ZvDbFace::Set4(uint8_t edges, const ZvFaceCorner& c0, const ZvFaceCorner& c1, const ZvFaceCorner& c2,
                    const ZvFaceCorner& c3)
{
    edgeFlags = edges;
    corners = {c0, c1, c2, c3};
    cornerCount = 4;
}

void ZvDbFace::SetEdgeHidden(int32_t edge, bool hidden)
{
    if (edge < 0 || edge > 3)
        return;
    const auto bit = static_cast<uint8_t>(1u << edge);
    // Edge 2 is bit 4: hiding it turns flags 1 into 5, and showing it again gives 1.
    edgeFlags = hidden ? static_cast<uint8_t>(edgeFlags | bit) : static_cast<uint8_t>(edgeFlags & ~bit);
}

double ZvDbFace::CoordOf(int32_t propId) const
{
    if (propId < kFacePropX0 || propId > kFacePropZ3)
        return 0.0;
    // Identifiers run x, y, z corner by corner: 6288 gives 7, so corner 7 / 3 = 2 and, with
    // remainder 1, its y.
    const int32_t at = propId - kFacePropX0;
    const ZvFaceCorner& c = corners[static_cast<size_t>(at / 3)];
    return at % 3 == 0 ? c.x : (at % 3 == 1 ? c.y : c.z);
}

bool ZvDbFace::HasCoord(int32_t propId) const
{
    if (propId < kFacePropX0 || propId > kFacePropZ3)
        return false;
    const int32_t corner = (propId - kFacePropX0) / 3;
    // A count of 0 lets no corner through, so an unset face takes no coordinate. With a count of 3
    // the copy in corner 3 cannot be written on its own.
    return cornerCount >= corner + 1 && (corner != 3 || cornerCount == 4);
}

bool ZvDbFace::StoreCoord(int32_t propId, double value)
{
    if (!HasCoord(propId))
        return false;
    const int32_t at = propId - kFacePropX0;
    const auto corner = static_cast<size_t>(at / 3);
    ZvFaceCorner& c = corners[corner];
    (at % 3 == 0 ? c.x : (at % 3 == 1 ? c.y : c.z)) = value;
    if (corner == 2 && cornerCount == 3)
        corners[3] = corners[2];
    return true;
}

bool ZvDbFace::SetCoord(int32_t propId, double value)
{
    // NaN differs from every stored value, so the finite test is what keeps it out.
    if (!HasCoord(propId) || CoordOf(propId) == value || !std::isfinite(value))
        return false;
    // The old value must be read before the store, as the report needs both.
    const double old = CoordOf(propId);
    StoreCoord(propId, value);
    ReportDouble(propId, 0, old, value);
    if ((flags & kEntFlagHatchBoundary) != 0 && Block())
        Block()->UpdateHatchesOf(this);
    return true;
}

bool ZvDbFace::SetEdgeVisible(int32_t edge, bool visible)
{
    if (edge < 0 || edge > 3 || IsEdgeVisible(edge) == visible)
        return false;
    SetEdgeHidden(edge, !visible);
    // Relies on the four edge identifiers being consecutive. The old value is known to be the
    // opposite, since an unchanged edge has already returned.
    ReportBool(kFacePropEdge1 + edge, !visible, visible);
    return true;
}

bool ZvDbFace::SetEdgeFlags(int32_t value)
{
    // The mask comes before the comparison, so 0x13 on a face with flags 3 counts as unchanged.
    const auto now = static_cast<uint8_t>(value & kFaceEdgeMask);
    if (now == edgeFlags)
        return false;
    const uint8_t old = edgeFlags;
    edgeFlags = now;
    ReportInt(kFacePropEdges, old, now);
    return true;
}

bool ZvDbFace::IsEdgeHidden(int32_t edge) const
{
    // An edge outside 0 to 3 is not hidden, so IsEdgeVisible answers true for it.
    return edge >= 0 && edge <= 3 && (edgeFlags & (1u << edge)) != 0;
}

// Snapshots.

bool ZvDbFace::SaveSnapshot(std::span<uint8_t> buffer) const
{
    // Four corners of three 8-byte doubles make 96 bytes; a new field in ZvFaceCorner would break
    // the declared size.
    static_assert(sizeof(corners) == kFaceSnapshotSize);
    return dbSnapshotSave(corners, buffer);
}

bool ZvDbFace::RestoreSnapshot(std::span<const uint8_t> buffer)
{
    // Edge flags and corner count are not in the snapshot, so it fits only a face whose corner
    // count is still the same.
    return dbSnapshotLoad(buffer, corners);
}

// Display.

int32_t ZvDbFace::PlanCorners(std::array<CGePoint, 4>& out) const
{
    for (size_t i = 0; i < corners.size(); ++i)
        out[i] = {corners[i].x, corners[i].y};
    // An unset face counts as three corners, all at the origin.
    return cornerCount == 4 ? 4 : 3;
}

void ZvDbFace::Regen(CYqList& items, const CGeXform* xform, const CRegenContext&) const
{
    std::array<CGePoint, 4> p{};
    const int32_t n = PlanCorners(p);
    if (xform)
        for (CGePoint& q : p)
            geXformPoint(q, xform);
    // The modulo closes the outline: edge 2 runs from corner 2 to corner 0 on a triangle but to
    // corner 3 on a four-corner face.
    for (int32_t edge = 0; edge < n; ++edge)
        if (IsEdgeVisible(edge))
            gePlineListAddSegment(items, p[static_cast<size_t>(edge)], p[static_cast<size_t>((edge + 1) % n)]);
    // The filled polygon is added even when all edges are hidden.
    gePlineListAddPoints(items, std::span<const CGePoint>(p.data(), static_cast<size_t>(n)), true, kFaceItemTag);
}

int32_t ZvDbFace::GetPath(CYqList& items, CYqList*, const CGeXform* xform)
{
    CGePoint at{corners[0].x, corners[0].y};
    geXformPoint(at, xform);
    geAddItemLine(at, at, items, 0);
    return 1;
}

void ZvDbFace::Update()
{
    std::array<CGePoint, 4> p{};
    const int32_t n = PlanCorners(p);
    // Starting from corner 0 rather than an empty box keeps the origin out of the extents.
    CGeRect box{p[0].x, p[0].y, p[0].x, p[0].y};
    for (int32_t i = 1; i < n; ++i) {
        const CGePoint& q = p[static_cast<size_t>(i)];
        box = {std::min(box.left, q.x), std::min(box.bottom, q.y), std::max(box.right, q.x), std::max(box.top, q.y)};
    }
    SetExtents(box);
}

bool ZvDbFace::HitRect(const CGeRect& rect, bool crossing, bool, double step) const
{
    return HitRectByItems(rect, crossing, step);
}

bool ZvDbFace::Osnap(ZvSnapQuery& query) const
{
    if (!(query.modes & kOsnapEndpoint))
        return false;
    double bound = kEntSnapBound;
    CGePoint best;
    for (int32_t i = 0; i < cornerCount && i < 4; ++i) {
        const CGePoint p{corners[static_cast<size_t>(i)].x, corners[static_cast<size_t>(i)].y};
        const double d = geDistance(p, query.point);
        // The strict comparison keeps the lower-numbered corner when two are equally near, and a
        // corner at kEntSnapBound or beyond is not taken.
        if (d < bound) {
            bound = d;
            best = p;
        }
    }
    query.resultMode = kOsnapEndpoint;
    query.resultPoint = best;
    query.resultDistance = bound;
    return true;
}

// Grips.

bool ZvDbFace::GetGrip(int32_t n, ZvGrip& grip) const
{
    if (n < 0 || n > kFaceGripLast || (n == kFaceGripLast && cornerCount != 4))
        return false;
    const ZvFaceCorner& c = corners[static_cast<size_t>(n)];
    grip.Init(const_cast<ZvDbFace*>(this), n, {c.x, c.y}, kGripPoint);
    return true;
}

bool ZvDbFace::PutGrip(int32_t n, const CGePoint& point, double, int32_t)
{
    // A three-corner face has no grip 3: its corner 3 stays on corner 2.
    if (n < 0 || n > kFaceGripLast || (n == kFaceGripLast && cornerCount != 4))
        return false;
    ZvFaceCorner& c = corners[static_cast<size_t>(n)];
    c.x = point.x;
    c.y = point.y;
    // Only x and y were changed, but the whole corner is copied, z included.
    if (n == 2 && cornerCount == 3)
        corners[3] = corners[2];
    return true;
}

// Transforms: x and y of every corner, without reports.

void ZvDbFace::Move(const CGePoint& vector)
{
    // All four corners move, even on a triangle, which keeps corner 3 on corner 2; the other
    // transforms do the same.
    for (ZvFaceCorner& c : corners) {
        c.x += vector.x;
        c.y += vector.y;
    }
    if ((flags & kEntFlagHatchBoundary) != 0 && Block())
        Block()->UpdateHatchesOf(this);
}

void ZvDbFace::Scale(const CGePoint& base, double sx, double sy)
{
    for (ZvFaceCorner& c : corners) {
        // With base 10 and factor 2, x = 13 becomes 10 + 2 * 3 = 16.
        c.x = base.x + sx * (c.x - base.x);
        c.y = base.y + sy * (c.y - base.y);
    }
}

void ZvDbFace::Rotate(const CGePoint& base, double angle)
{
    for (ZvFaceCorner& c : corners) {
        CGePoint p{c.x, c.y};
        geRotatePoint(p, base, angle);
        c.x = p.x;
        c.y = p.y;
    }
}

void ZvDbFace::Mirror(const CGePoint& p1, const CGePoint& p2)
{
    const CGeLine axis{p1, p2};
    // The corners keep their order, so the outline turns the other way round while each edge flag
    // stays with its edge.
    for (ZvFaceCorner& c : corners) {
        CGePoint p{c.x, c.y};
        geMirrorPoint(p, axis);
        c.x = p.x;
        c.y = p.y;
    }
}
