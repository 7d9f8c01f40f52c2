// ZvDbHatch: construction, copies, the boundary builder, the associative boundary, transforms,
// the snapshot and the grip.
#include "engine/annotations/ann_hatch.h"

#include "engine/base/yqkeep.h"
#include "engine/base/yqlist.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_drawing_props.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_selection.h"
#include "engine/database/db_state.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_circle.h"
#include "engine/entities/ent_edit.h"
#include "engine/entities/ent_ellipse.h"
#include "engine/entities/ent_rect.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

// The kernel's general tolerance, with which pending lines and arcs are chained.
inline constexpr double kHatchChainTolerance = 0.0001;
// Outline points of a rectangle at the builder's resolution.
inline constexpr size_t kHatchRectOutlineMax = 256;
// The drawing's resolutions while a boundary is regenerated, whatever the drawing's own are.
inline constexpr int32_t kHatchRebuildArcs = 128;
inline constexpr int32_t kHatchRebuildSplines = 20;
inline constexpr int32_t kHatchRebuildTexts = 5;

// A resolution the rebuild keeps: one that is not valid is replaced first, so that the scope's end
// gives back only a valid one and an invalid one keeps the rebuild's.
int32_t& HatchKeptResolution(int32_t& field, bool valid, int32_t rebuild)
{
    // An arc resolution that is not valid becomes 128 here, before the scope notes the value to
    // give back, so 128 is what the drawing has afterwards.
    if (!valid)
        field = rebuild;
    return field;
}

// The drawing's resolutions set to the rebuild's for the length of the scope.
class HatchRebuildResolutions {
public:
    explicit HatchRebuildResolutions(ZvDrwSettings& s)
        : arcs(HatchKeptResolution(s.arcResolution, dbIsArcResolution(s.arcResolution), kHatchRebuildArcs),
               kHatchRebuildArcs),
          splines(HatchKeptResolution(s.splineResolution,
                                      s.splineResolution >= kDrwSplineResolutionMin &&
                                          s.splineResolution <= kDrwSplineResolutionMax,
                                      kHatchRebuildSplines),
                  kHatchRebuildSplines),
          texts(HatchKeptResolution(s.textResolution,
                                    s.textResolution >= kDrwTextResolutionMin && s.textResolution <= kDrwTextResolutionMax,
                                    kHatchRebuildTexts),
                kHatchRebuildTexts)
    {
    }

private:
    YqKeep<int32_t> arcs;
    YqKeep<int32_t> splines;
    YqKeep<int32_t> texts;
};

} // namespace

ZvDbHatch::ZvDbHatch(ZvDbBlock* ownerBlock, uint64_t entityId)
    : ZvDbEntity(kEntTypeHatch, ownerBlock, entityId), pendingEdges(std::make_unique<CYqList>())
{
    StoreColor(kDbColorByLayer);
    StoreLineweight(-1);
    StoreCurveResolution(-1);
    // Sets the remaining defaults. It also empties pendingEdges, which therefore has to be created
    // in the initialiser list.
    Clear();
}

std::unique_ptr<ZvDbHatch> ZvDbHatch::New(ZvDbBlock* ownerBlock)
{
    return std::make_unique<ZvDbHatch>(ownerBlock);
}

// The defaults are an associative, solid hatch at scale 1 with no points. Functions that build
// from plain points switch associative off themselves.
void ZvDbHatch::Clear()
{
    name.clear();
    associative = true;
    solid = true;
    reserved1 = 0;
    reserved2 = 1;
    patternSize = 0.0;
    angle = 0.0;
    scale = 1.0;
    lines.clear();
    points.clear();
    loopSizes.clear();
    centroid = {};
    area = 0.0;
    dashes.clear();
    tooDense = false;
    boundary.clear();
    pendingIds.clear();
    pendingEdges->Clear();
    loopStart = 0;
}

// The copy is never associative: boundary ids are looked up in the hatch's own block, and the copy
// may go into another. Points, loops and pattern lines are copied as they stand, not generated
// again. The target block takes ownership, and the caller gets only a pointer.
ZvDbEntity* ZvDbHatch::Clone(ZvDbBlock& target) const
{
    auto made = New(&target);
    made->name = name;
    made->solid = solid;
    made->reserved1 = reserved1;
    made->reserved2 = reserved2;
    made->patternSize = patternSize;
    made->angle = angle;
    made->scale = scale;
    made->centroid = centroid;
    made->area = area;
    made->SetExtents(Extents());
    made->lines = lines;
    made->points = points;
    made->loopSizes = loopSizes;
    made->associative = false;
    return target.AddEntity(std::move(made));
}

// The boundary builder.

void ZvDbHatch::BoundStart()
{
    // First step of the builder. Points or entities follow, BoundEndLoop closes each loop, and
    // BoundEnd finishes. Room is reserved now and given back at the end.
    points.clear();
    points.reserve(kHatchBoundPointsMax);
    loopSizes.clear();
    loopSizes.reserve(kHatchBoundLoopsMax);
    pendingEdges->Clear();
    associative = false;
    boundary.clear();
    loopStart = 0;
}

// False means the point was not taken: the limit is reached, a coordinate is not finite, or it
// repeats the last point. The repeat is tested only inside the open loop, so a new loop may start
// where the previous one ended.
bool ZvDbHatch::BoundPoint(const CGePoint& p)
{
    if (points.size() >= kHatchBoundPointsLimit || !std::isfinite(p.x) || !std::isfinite(p.y))
        return false;
    if (points.size() > loopStart && points.back() == p)
        return false;
    points.push_back(p);
    // A loop is made of points or of edges, not both: a point taken directly discards the lines
    // and arcs collected so far.
    pendingEdges->Clear();
    return true;
}

// Lines and arcs are only collected, so the answer is false even when they are kept; BoundEndLoop
// chains them later. True means that a circle or rectangle was added as a finished loop.
bool ZvDbHatch::BoundEntity(ZvDbEntity& entity)
{
    switch (entity.TypeCode()) {
    case kEntTypeLine:
    case kEntTypeArc:
        static_cast<void>(pendingEdges->Append(std::make_unique<ZvEntPtr>(entity)));
        return false;
    case kEntTypeCircle: {
        // The table's tabulation repeats the first point after the last.
        std::array<CGePoint, kHatchCirclePoints + 1> ring{};
        const auto& circle = static_cast<const ZvDbCircle&>(entity);
        // The count is held to kHatchCirclePoints, which drops the repeated closing point: loops
        // are stored without their first point again at the end.
        const int n = std::min(circle.GetPoints(0.0, kHatchCirclePoints, ring, false), kHatchCirclePoints);
        // Room is checked before anything is added, so a refusal leaves points and loops as they
        // were.
        if (!HasRoomFor(static_cast<size_t>(n), points.size() >= 3 ? 2 : 1))
            return false;
        if (points.size() >= 3)
            BoundEndLoop();
        for (int i = 0; i < n; ++i)
            BoundPoint(ring[static_cast<size_t>(i)]);
        BoundEndLoop();
        return true;
    }
    case kEntTypeRect: {
        std::array<CGePoint, kHatchRectOutlineMax> outline{};
        const int32_t n = static_cast<const ZvDbRect&>(entity).MakeOutline(outline, false, kHatchRectResolution);
        if (n < 4 || !HasRoomFor(static_cast<size_t>(n), points.size() >= 3 ? 2 : 1))
            return false;
        if (points.size() >= 3)
            BoundEndLoop();
        for (int32_t i = 0; i < n; ++i)
            if (!BoundPoint(outline[static_cast<size_t>(i)]))
                return false;
        BoundEndLoop();
        return true;
    }
    default:
        return false;
    }
}

bool ZvDbHatch::HasRoomFor(size_t newPoints, size_t newLoops) const
{
    // Both limits are inclusive: a loop that fills the room exactly is still accepted.
    return points.size() + newPoints <= kHatchBoundPointsLimit && loopSizes.size() + newLoops <= kHatchBoundLoopsMax;
}

// Ends the open loop, first turning pending edges into points. True only when edges were chained:
// a loop made of plain points is stored as well, yet answers false, so the result does not tell
// whether a loop was added.
bool ZvDbHatch::BoundEndLoop()
{
    if (loopSizes.size() >= kHatchBoundLoopsMax)
        return false;
    bool chained = false;
    if (!pendingEdges->Empty()) {
        ZvChain chain;
        int32_t count = 0;
        bool closed = false;
        chained = editChainSegments(*pendingEdges, chain, count, closed, kHatchChainTolerance);
        // Counts all vertices, though shared ends are dropped below. The estimate can only be too
        // high, so the points below cannot run past the limit halfway.
        size_t needed = 0;
        for (size_t c = 0; chained && c < chain.size(); ++c)
            needed += chain[c].vertices.size();
        if (!HasRoomFor(needed, 1)) {
            // The edges stay pending: nothing of the loop is taken.
            editChainFree(chain);
            return false;
        }
        pendingEdges->Clear();
        for (size_t c = 0; chained && c < chain.size(); ++c) {
            const std::vector<ZvUndoVertex>& vs = chain[c].vertices;
            // The last vertex of a piece is left out because the next piece starts there: A-B,
            // B-C, C-A give A, B, C.
            const size_t keep = vs.empty() ? 0 : vs.size() - 1;
            for (size_t i = 0; i < keep; ++i)
                BoundPoint(vs[i].point);
            // In an open chain no piece follows the last one, so its end is added: A-B, B-C give
            // A, B, C.
            if (!closed && c + 1 == chain.size() && !vs.empty())
                BoundPoint(vs.back().point);
        }
        // BoundPoint drops the edges as it goes; they are gone in any case.
        pendingEdges->Clear();
        editChainFree(chain);
    }
    // The size is what was added since loopStart: 10 points with loopStart at 4 make a loop of 6.
    // Loops have no start index of their own, so loopSizes must keep the order of points.
    loopSizes.push_back(static_cast<uint32_t>(points.size() - loopStart));
    loopStart = points.size();
    return chained;
}

// Ends no loop itself: BoundEndLoop must have been called for the last one, or its points belong
// to no loop.
void ZvDbHatch::BoundEnd()
{
    points.shrink_to_fit();
    loopSizes.shrink_to_fit();
    loopStart = points.size();
    ComputeExtents();
    ComputeCentroid();
}

// Replaces the whole outline by one loop, taken as given without BoundPoint's tests. Fewer than 3
// points are refused and the hatch stays unchanged. Pattern lines are not generated here.
bool ZvDbHatch::SetPreviewLoop(std::span<const CGePoint> loop)
{
    if (loop.size() < 3)
        return false;
    associative = false;
    boundary.clear();
    points.assign(loop.begin(), loop.end());
    loopSizes.assign(1, static_cast<uint32_t>(loop.size()));
    loopStart = points.size();
    ComputeExtents();
    ComputeCentroid();
    return true;
}

bool entHatchPreviewSetLoop(ZvDbHatch& hatch, std::span<const CGePoint> loop)
{
    return hatch.SetPreviewLoop(loop);
}

// The associative boundary.

bool ZvDbHatch::AddBoundaryEntity(ZvDbEntity& entity)
{
    // The record holds the boundary's count in 16 bits: the boundary is capped there, so every
    // hatch saved loads again.
    if (boundary.size() >= kHatchBoundaryMax)
        return false;
    // Lines are accepted one by one, while polylines, arcs and ellipses must be closed shapes by
    // themselves. Refusal comes before any change to the hatch or the entity.
    switch (entity.TypeCode()) {
    case kEntTypeLine:
    case kEntTypeCircle:
    case kEntTypeRect:
        break;
    case kEntTypePolyline:
        if (!entity.IsClosed())
            return false;
        break;
    case kEntTypeArc:
        if (!static_cast<const ZvDbArc&>(entity).IsSector())
            return false;
        break;
    case kEntTypeEllipse:
        if (!static_cast<const ZvDbEllipse&>(entity).IsClosedShape())
            return false;
        break;
    default:
        return false;
    }
    associative = true;
    // The id is kept, not a pointer, so an entity that has left the block is simply not found
    // later instead of leaving a dangling pointer.
    boundary.push_back(entity.id);
    entity.flags |= kEntFlagHatchBoundary;
    return true;
}

// The block is compared too, because an id is only meaningful together with the block it is looked
// up in.
bool ZvDbHatch::HasBoundaryEntity(const ZvDbEntity& entity) const
{
    return &entity != this && entity.Block() == Block() && std::find(boundary.begin(), boundary.end(), entity.id) != boundary.end();
}

// Null for an index out of range, a hatch without a block, an id not found or the hatch's own id.
// The entity may be marked deleted, which callers have to test.
ZvDbEntity* ZvDbHatch::BoundaryEntity(size_t i) const
{
    ZvDbEntity* found = i < boundary.size() && Block() ? Block()->FindEntityById(boundary[i]) : nullptr;
    return found != this ? found : nullptr;
}

// True for an empty boundary as well, since there is no edge that could be missing.
bool ZvDbHatch::BoundaryLive() const
{
    for (size_t i = 0; i < boundary.size(); ++i) {
        const ZvDbEntity* e = BoundaryEntity(i);
        if (!e || e->IsDeleted())
            return false;
    }
    return true;
}

// Turns the ids in pendingIds into the boundary. All are looked up before anything changes, so
// when one is missing the hatch keeps its state and its pending ids, and the call can be repeated.
// A hatch that is not associative has nothing to resolve and answers true.
bool ZvDbHatch::ResolveBoundaryIds()
{
    if (!associative)
        return true;
    if (pendingIds.empty())
        return false;
    ZvDbBlock* home = Block();
    std::vector<ZvDbEntity*> found;
    for (const uint64_t wanted : pendingIds) {
        ZvDbEntity* hit = home ? home->FindEntityById(wanted) : nullptr;
        if (hit == this)
            hit = nullptr;
        if (!hit)
            return false;
        found.push_back(hit);
    }
    boundary.clear();
    for (ZvDbEntity* e : found)
        AddBoundaryEntity(*e);
    // The order matters: pattern lines and area are worked out from the points this rebuilds.
    RebuildFromBoundary();
    if (!solid)
        GenerateLines();
    area = ComputeArea();
    pendingIds.clear();
    return true;
}

// Replaces points and loops by the outlines of the boundary entities, one loop for each polyline
// they regenerate. Edges that are missing or deleted are passed over without an error.
void ZvDbHatch::RebuildFromBoundary()
{
    ZvDbDrawing* drw = GetDrawing();
    // Optional because a hatch without a drawing has no settings to change. It lives to the end of
    // the function, so the drawing's resolutions come back on return.
    std::optional<HatchRebuildResolutions> resolutions;
    if (drw)
        resolutions.emplace(drw->settings);
    points.clear();
    loopSizes.clear();
    for (size_t i = 0; i < boundary.size(); ++i) {
        ZvDbEntity* const edge = BoundaryEntity(i);
        if (!edge || edge->IsDeleted())
            continue;
        const int32_t own = edge->CurveResolution();
        // The edge's own resolution is set aside while it regenerates and put back below. The skip
        // inside the inner loop cannot bypass that, and a new early exit must not either.
        edge->StoreCurveResolution(0);
        CYqList plines;
        edge->RegenPlines(plines);
        for (const CYqObject* item = plines.First(); item; item = item->Next()) {
            const auto& pline = *static_cast<const CItemPline*>(item);
            // An outline that does not fit is left out whole, never cut, and a later, smaller one
            // may still fit. Outlines under 3 points enclose nothing, so a single segment adds no
            // loop.
            if (pline.Count() < 3 || points.size() + static_cast<size_t>(pline.Count()) > kHatchBoundPointsMax ||
                loopSizes.size() >= kHatchBoundLoopsMax)
                continue;
            loopSizes.push_back(static_cast<uint32_t>(pline.Count()));
            for (const CGeVertex* v = pline.FirstVertex(); v; v = v->NextVertex())
                points.push_back(v->point);
        }
        edge->StoreCurveResolution(own);
    }
    loopStart = points.size();
    ComputeExtents();
    ComputeCentroid();
}

// The points stay, so the hatch keeps its shape as a free one. False means it was free already,
// and nothing is reported.
bool ZvDbHatch::ClearAssociative()
{
    if (!associative)
        return false;
    // The ids are kept for RestoreAssociative. A moved-from vector has no promised content, hence
    // the explicit clear.
    formerIds = std::move(boundary);
    boundary.clear();
    associative = false;
    ReportBool(kHatchPropAssoc, true, false);
    return true;
}

// Switching on finds the former edges again by id, passing over deleted ones and the hatch itself.
// Only the links come back: points and pattern lines are not rebuilt here.
void ZvDbHatch::RestoreAssociative(bool on)
{
    if (!on) {
        ClearAssociative();
        return;
    }
    associative = true;
    boundary.clear();
    for (const uint64_t wanted : formerIds)
        for (ZvDbEntity* e = Block() ? Block()->FirstEntity() : nullptr; e; e = e->NextEntity())
            if (e->id == wanted && e != this && !e->IsDeleted()) {
                AddBoundaryEntity(*e);
                break;
            }
}

// Transforms: an associative hatch moves only with its boundary.

void ZvDbHatch::AfterTransform()
{
    // In a quiet block only the points have changed; centroid, extents and pattern lines keep
    // their old values until something computes them again.
    if (Block() && Block()->quiet)
        return;
    ComputeCentroid();
    ComputeExtents();
    if (!solid)
        GenerateLines();
}

void ZvDbHatch::Move(const CGePoint& vector)
{
    if (associative)
        return;
    for (CGePoint& p : points)
        p = p + vector;
    AfterTransform();
}

void ZvDbHatch::Scale(const CGePoint& base, double sx, double sy)
{
    if (associative)
        return;
    // Distances from the base are multiplied on each axis: with base x 10 and sx 2, a point at 14
    // goes to 18; with sx -1 it goes to 6.
    for (CGePoint& p : points)
        p = {base.x + (p.x - base.x) * sx, base.y + (p.y - base.y) * sy};
    AfterTransform();
}

void ZvDbHatch::Rotate(const CGePoint& base, double by)
{
    if (associative)
        return;
    for (CGePoint& p : points)
        geRotatePoint(p, base, by);
    AfterTransform();
}

void ZvDbHatch::Mirror(const CGePoint& p1, const CGePoint& p2)
{
    if (associative)
        return;
    // Two equal points give no direction, so the x axis through the origin is used instead, which
    // takes (3, 4) to (3, -4).
    const CGeLine axis = p1 == p2 ? CGeLine{{0.0, 0.0}, {1.0, 0.0}} : CGeLine{p1, p2};
    for (CGePoint& p : points)
        geMirrorPoint(p, axis);
    AfterTransform();
}

// The snapshot is the boundary points; it restores only into the same number of points.

int32_t ZvDbHatch::GetSnapshotSize() const
{
    return static_cast<int32_t>(points.size() * sizeof(CGePoint));
}

bool ZvDbHatch::SaveSnapshot(std::span<uint8_t> buffer) const
{
    const size_t size = points.size() * sizeof(CGePoint);
    // A larger buffer is accepted here, but RestoreSnapshot wants the exact size, so pass it only
    // the bytes GetSnapshotSize told.
    if (buffer.size() < size)
        return false;
    if (size > 0)
        std::memcpy(buffer.data(), points.data(), size);
    return true;
}

bool ZvDbHatch::RestoreSnapshot(std::span<const uint8_t> buffer)
{
    const size_t size = points.size() * sizeof(CGePoint);
    // Loop sizes are not part of the snapshot. They still fit only because the number of points
    // must be the same.
    if (buffer.size() != size)
        return false;
    if (size > 0)
        std::memcpy(points.data(), buffer.data(), size);
    // Extents, centroid and pattern lines follow from the points and are not stored, so they are
    // computed again.
    ComputeExtents();
    ComputeCentroid();
    if (!solid)
        GenerateLines();
    return true;
}

// The grip: the centroid of a non-associative hatch.

bool ZvDbHatch::GetGrip(int32_t n, ZvGrip& grip) const
{
    if (n != 0 || associative)
        return false;
    // The grip wants an entity it can change, hence the cast; the hatch itself is not altered
    // here.
    grip.Init(const_cast<ZvDbHatch*>(this), 0, centroid, kGripPoint);
    return true;
}

bool ZvDbHatch::PutGrip(int32_t n, const CGePoint& point, double, int32_t update)
{
    if (n != 0 || associative)
        return false;
    // The whole hatch shifts by the grip's way: from a centroid of (2, 3) to (5, 3), 3 is added to
    // every x.
    const CGePoint by = point - centroid;
    for (CGePoint& p : points)
        p = p + by;
    // Set at once, because the next call measures its shift from here. Without it, a series of
    // calls with no update would add the earlier shifts again.
    centroid = point;
    // Without update only points and centroid move. With it the derived values are computed again,
    // and the shift is recorded as a move of this one hatch if undo is recording.
    if (update) {
        ComputeCentroid();
        ComputeExtents();
        if (!solid)
            GenerateLines();
        ZvDbDrawing* drw = GetDrawing();
        if (drw && drw->UndoManager().IsRecording()) {
            CYqList moved;
            static_cast<void>(moved.Append(std::make_unique<ZvEntPtr>(*this)));
            drw->UndoManager().AddSelMove(by, moved);
        }
    }
    return true;
}
