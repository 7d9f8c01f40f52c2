// ZvDbBlockRef: the block it shows and the nesting checks, the setters with their reports, the
// cell walk, regeneration, contour, update, transforms, grips, explode and copies.
#include "engine/database/db_blockref.h"

#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_filling.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_insert_pose.h"
#include "engine/database/db_kinds.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_linetype.h"
#include "engine/database/db_placement.h"
#include "engine/database/db_record_walk.h"
#include "engine/database/db_snapshot.h"
#include "engine/database/db_state.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_rect.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_state.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {
// Shows one block inside another through a position, scales, an angle and an array of cells, and
// checks that a reference does not lead back to its own holder. Regen, GetPath and the entity
// visits go through ForEachCell, which gives each cell a link and passes it on to inner references
// as their outer transform. The nested calls share walkDepth and cellWalk per thread; once a limit
// is passed the whole walk fails and WalkOutput takes its output back. Single bindings are checked
// by dbBlockRefBindable, a loaded drawing in one pass by dbResolveBlockRefs. Update reads the
// bounds of the shown block, so that block has to be up to date first.
int64_t refVisits = 0;

// How deep the reference being regenerated, contoured or exploded now sits.
thread_local int32_t walkDepth = 0;

// Holds one level of nesting for as long as it lives. The destructor takes it back on each way
// out, the early returns included.
class DepthGuard {
public:
    DepthGuard() { ++walkDepth; }
    ~DepthGuard() { --walkDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    // The level of this guard is already counted, so exactly kBlockRefNestingMax nested references
    // pass and the next one is too deep.
    bool TooDeep() const { return walkDepth > kBlockRefNestingMax; }
};

// One regeneration or contour of a reference with the references inside it: the cells it has
// passed, the items it has counted, and whether it gave up.
struct CellWalk {
    int64_t cells = 0;
    int64_t items = 0;
    // The list being counted and its last item counted.
    const CYqList* list = nullptr;
    // Lets the next count start behind this item instead of at the head of the list, so that an
    // item is not counted twice.
    const CYqObject* counted = nullptr;
    // Stays set until the next outermost walk starts, which is how a failure deep inside reaches
    // the references around it.
    bool failed = false;
};
thread_local CellWalk cellWalk;
// Set while a DbRegenBudget lasts: the cells are counted on across the references it walks.
thread_local bool sharedBudget = false;

// The start of the outermost walk: the cells go on from the shared budget while one lasts.
void StartCellWalk(const CYqList* list, const CYqObject* counted)
{
    // Only the cells carry over. If the first reference of a shared budget used 300 cells, the
    // next starts with cells at 300 and items at 0. The failure mark is cleared here too.
    cellWalk = {sharedBudget ? cellWalk.cells : 0, 0, list, counted, false};
}

// What a regeneration or a contour of a reference wrote, so that a walk that gives up takes it
// back: the items of the lists and the polygons of the target buffer past their ends at the start.
class WalkOutput {
public:
    WalkOutput(CYqList& items, CYqList* points, CRegenBuffer* target)
        : itemList(items), pointList(points), itemsEnd(items.Last()), pointsEnd(points ? points->Last() : nullptr),
          buffer(target), bufferPoints(buffer ? buffer->pointCount : 0),
          bufferPolygons(buffer ? buffer->polygonCount : 0), bufferCut(buffer && buffer->cut)
    {
        // Depth 0 means that no reference is being walked yet. The object must therefore be made
        // before ForEachCell raises the depth, or the old counts would be carried into a new walk.
        if (walkDepth == 0)
            StartCellWalk(&items, itemsEnd);
        // A reference inside an entity that regenerates into a list of its own (or inside an
        // entity a walk of shown entities hands out): that list is counted while this lasts,
        // then the count goes on in the outer one, if any, where it stood.
        if (cellWalk.list != &items) {
            switched = true;
            outerList = cellWalk.list;
            outerCounted = cellWalk.counted;
            cellWalk.list = &items;
            cellWalk.counted = itemsEnd;
        }
    }
    ~WalkOutput()
    {
        if (switched) {
            cellWalk.list = outerList;
            cellWalk.counted = outerCounted;
        }
    }
    WalkOutput(const WalkOutput&) = delete;
    WalkOutput& operator=(const WalkOutput&) = delete;

    // Counts what was written since the last look; false once the walk passes the limits of the
    // regeneration buffer.
    bool WithinLimits()
    {
        // No counted item means that the list was empty when the count began, so its first item is
        // new as well.
        const CYqObject* item = cellWalk.counted ? cellWalk.counted->Next() : itemList.First();
        for (; item; item = item->Next())
            ++cellWalk.items;
        cellWalk.counted = itemList.Last();
        // A buffer that was already cut when this output began does not fail it; only a cut made
        // since then does.
        if (cellWalk.items > kGeRegenMaxPolygons || (buffer && buffer->cut && !bufferCut))
            cellWalk.failed = true;
        return !cellWalk.failed;
    }
    // Takes back everything written since the start.
    void TakeBack()
    {
        // Ends as well when DeleteLast reports failure, so a list that will not shrink cannot keep
        // the loop going.
        while (itemList.Last() != itemsEnd && itemList.DeleteLast()) {
        }
        while (pointList && pointList->Last() != pointsEnd && pointList->DeleteLast()) {
        }
        // The item counted last may just have been deleted, so the mark goes back to one that
        // still exists.
        cellWalk.counted = itemsEnd;
        if (buffer) {
            // Lowering the counts is what gives up the polygons and points written past them.
            buffer->pointCount = bufferPoints;
            buffer->polygonCount = bufferPolygons;
            buffer->cut = bufferCut;
        }
    }

private:
    CYqList& itemList;
    CYqList* pointList;
    const CYqObject* itemsEnd;
    const CYqObject* pointsEnd;
    // Has to stay declared ahead of the three values below: the constructor reads this member to
    // set them, and members are initialised in the order of their declaration.
    CRegenBuffer* buffer;
    uint32_t bufferPoints;
    uint32_t bufferPolygons;
    bool bufferCut;
    bool switched = false;
    const CYqList* outerList = nullptr;
    const CYqObject* outerCounted = nullptr;
};

// The block a reference inside a block leads to: the resolved one, else the one its identifier names.
const ZvDbBlock* LeadsTo(const ZvDbBlockRef& ref)
{
    if (ref.RefBlock())
        return ref.RefBlock();
    // A reference known only by its identifier counts as leading somewhere too, since it can be
    // bound later.
    if (!ref.BlockId() || !ref.Block())
        return nullptr;
    return static_cast<const ZvDbBlock*>(ref.Block()->Drawing().Blocks().FindById(ref.BlockId()));
}

// Both limits are exclusive and the sign is free, so a mirrored scale passes. NaN fails both
// comparisons and is refused.
bool ScaleAccepted(double s)
{
    const double a = std::fabs(s);
    return a > kBlockRefScaleMin && a < kBlockRefScaleMax;
}

// The first box replaces the target instead of being united with it. Otherwise a box from 5 to 8
// united with the initial zero box would reach from 0 to 8.
void Unite(CGeRect& into, const CGeRect& r, bool first)
{
    if (first) {
        into = r;
        return;
    }
    geRectUnion(r, into);
}
} // namespace

// Tells whether a reference in holder may show target without holder turning up again further
// down. If B shows C and C shows A, then A may not show B. The answer holds for the references as
// they are now, so it has to be asked at each new binding.
bool dbBlockRefBindable(const ZvDbBlock& holder, const ZvDbBlock& target)
{
    if (!target.IsOrdinary() || &target == &holder || &target.Drawing() != &holder.Drawing())
        return false;
    // A walk over the blocks the target leads to, breadth first, each block once, to any depth:
    // a chain deeper than the nesting bound is kept whole here, as a load keeps it.
    std::unordered_set<const ZvDbBlock*> seen{&target};
    std::vector<const ZvDbBlock*> level{&target};
    while (!level.empty()) {
        std::vector<const ZvDbBlock*> nextLevel;
        for (const ZvDbBlock* b : level)
            for (const ZvDbEntity* e = b->FirstEntity(); e; e = e->NextEntity()) {
                ++refVisits;
                // Erased references are followed as well, because an undo can bring them back and
                // would then close the cycle.
                const ZvDbBlockRef* ref = dbAsBlockRef(e);
                if (!ref)
                    continue;
                const ZvDbBlock* inner = LeadsTo(*ref);
                if (!inner)
                    continue;
                if (inner == &holder)
                    return false;
                // Only a block met for the first time is queued, so blocks shared by many
                // references are walked once and a cycle among other blocks ends.
                if (seen.insert(inner).second)
                    nextLevel.push_back(inner);
            }
        level = std::move(nextLevel);
    }
    return true;
}

ZvDbBlockRef::ZvDbBlockRef(ZvDbBlock* ownerBlock) : ZvDbEntity(kEntTypeBlockRef, ownerBlock) {}

ZvDbBlockRef::~ZvDbBlockRef() = default;

// Columns run along x and rows along y before the array angle turns the offset. With position
// (100, 100), column distance 10, row distance 5 and no array angle, row 1 and column 2 give (120,
// 105). The reference's own angle has no part in it.
CGePoint ZvDbBlockRef::CellPoint(int32_t row, int32_t column) const
{
    CGePoint offset{column * colDist, row * rowDist};
    geRotatePoint(offset, {0.0, 0.0}, arrayAngle);
    return position + offset;
}

// The transform of one cell: the base point of the block lands on the cell, with the same scales
// and angle for each cell. An outer link adds the transform of the reference around this one.
CGeXform ZvDbBlockRef::MakeLink(const CGePoint& cell, const CGeXform* outer) const
{
    const CGePoint base = refBlock ? refBlock->BasePoint() : CGePoint{};
    return CGeXform::Make(base, cell, scaleX, scaleY, angle, outer);
}

// Calls fn with the link of each cell, row by row, until it returns false. A missing block or too
// deep a nesting yields no cells but counts as success, so the caller keeps the rest of its
// output; false means that fn stopped or the walk failed.
template <typename Fn> bool ZvDbBlockRef::ForEachCell(const CGeXform* outer, Fn&& fn) const
{
    const DepthGuard guard;
    if (!refBlock || guard.TooDeep())
        return !cellWalk.failed;
    for (int32_t i = 0; i < rows; ++i)
        for (int32_t j = 0; j < columns; ++j) {
            ++refVisits;
            // The counter is shared with the references inside. A 10 by 10 array of a block that
            // holds another 10 by 10 array uses 100 outer and 10000 inner cells, 10100 in all.
            if (cellWalk.failed || ++cellWalk.cells > kBlockRefWalkCellsMax) {
                cellWalk.failed = true;
                return false;
            }
            const CGeXform link = MakeLink(CellPoint(i, j), outer);
            if (!fn(link))
                return false;
        }
    return !cellWalk.failed;
}

// Goes down through nested references and visits only what is finally shown. A reference is
// replaced by its contents, and a hidden one hides them too.
bool ZvDbBlockRef::ForEachShownEntity(const CGeXform* outer, const ShownEntityVisit& visit) const
{
    return ForEachCellEntity(outer, [&](ZvDbEntity& e, const CGeXform& link) {
        if (!e.IsVisible())
            return true;
        if (const ZvDbBlockRef* inner = dbAsBlockRef(&e))
            return inner->ForEachShownEntity(&link, visit);
        visit(e, link);
        return true;
    });
}

bool ZvDbBlockRef::ForEachCellEntity(const CGeXform* outer, const CellEntityVisit& visit) const
{
    // Only the outermost call resets the counts; inner references reached from the visit go on
    // with them. There is no list to count here, so the cells alone limit the walk.
    if (walkDepth == 0)
        StartCellWalk(nullptr, nullptr);
    return ForEachCell(outer, [&](const CGeXform& link) {
        // The failure mark is looked at besides the result, because the visit may have run a
        // nested walk that failed and still return true.
        for (ZvDbEntity* e = refBlock->FirstEntity(); e; e = e->NextEntity())
            if (!e->IsDeleted() && (!visit(*e, link) || cellWalk.failed))
                return false;
        return true;
    });
}

// Binds another block and rebuilds the attributes from it. Refused, with nothing changed, for
// null, for the block already shown and for one that would lead back to the holder.
bool ZvDbBlockRef::SetBlock(ZvDbBlock* target)
{
    if (!target || target == refBlock || !Block() || !dbBlockRefBindable(*Block(), *target))
        return false;
    const uint64_t oldId = blockId;
    refBlock = target;
    blockId = target->id;
    ReportIds(kBlkRefPropBlock, oldId, blockId);
    if (HoldsAttribDefs()) {
        // The old attributes belong to the previous block, so they go before those of the new
        // block's live definitions are added.
        ClearAttribs();
        for (const ZvDbEntity* e = target->FirstEntity(); e; e = e->NextEntity())
            if (e->TypeCode() == kEntTypeAttrib && !e->IsDeleted())
                AddAttribFrom(*e);
    } else {
        ClearAttribs();
    }
    return true;
}

bool ZvDbBlockRef::SetBlockBySerial(int32_t serial)
{
    if (!Block())
        return false;
    for (ZvDbBlock* b = Block()->Drawing().Blocks().FirstBlock(); b; b = b->NextBlock())
        if (b->Serial() == serial)
            return SetBlock(b);
    return false;
}

bool ZvDbBlockRef::SetBlockByName(std::u16string_view name)
{
    return Block() && SetBlock(Block()->Drawing().Blocks().FindBlock(name));
}

// Binds the block that blockId names. On failure the pointer is null but the identifier stays, so
// a later call can try again.
bool ZvDbBlockRef::ResolveBlock()
{
    refBlock = nullptr;
    if (!Block() || !blockId)
        return false;
    auto* found = static_cast<ZvDbBlock*>(Block()->Drawing().Blocks().FindById(blockId));
    if (!found || !dbBlockRefBindable(*Block(), *found))
        return false;
    return BindResolved(found);
}

// Makes no check for cycles; ResolveBlock and dbResolveBlockRefs do that before they call it.
bool ZvDbBlockRef::BindResolved(ZvDbBlock* found)
{
    refBlock = found;
    if (!found)
        return false;
    // The reference stays bound to the empty block although the result is false.
    // dbResolveBlockRefs reads that as nothing to show.
    if (!found->FirstEntity())
        return false;
    // The override flags are not stored: the loaded values decide which ones the attributes keep.
    if (HoldsAttribDefs())
        SyncAttribs(true);
    else
        ClearAttribs();
    return true;
}

bool ZvDbBlockRef::SetPosition(const CGePoint& point, bool force)
{
    if (point == position && !force)
        return false;
    const CGePoint oldPosition = position;
    const double oldX = scaleX, oldY = scaleY, oldAngle = angle;
    position = point;
    bool found = true;
    // A block with placement takes its scale and angle from the spot it is put on, so moving the
    // reference may change both.
    if (refBlock && refBlock->placement && Block()) {
        ZvPlacementFit fit;
        found = Block()->Drawing().FindPlacement(point, *refBlock, fit);
        if (found) {
            scaleX = scaleY = fit.scale;
            // The fit gives degrees while the reference keeps radians: 90 becomes about 1.571.
            angle = geNormAngle(fit.angleDegrees * kGePi / 180.0);
        }
    }
    if (IsQuiet())
        return false;
    // No fit at the new point: the reference goes back to where it was, and nothing is reported.
    if (!found) {
        position = oldPosition;
        scaleX = oldX;
        scaleY = oldY;
        angle = oldAngle;
        return false;
    }
    if (position.x != oldPosition.x)
        ReportDouble(kBlkRefPropX, 0, oldPosition.x, position.x);
    if (position.y != oldPosition.y)
        ReportDouble(kBlkRefPropY, 0, oldPosition.y, position.y);
    return true;
}

bool ZvDbBlockRef::SetX(double x)
{
    const double old = position.x;
    position.x = x;
    if (old != x)
        ReportDouble(kBlkRefPropX, 0, old, x);
    return true;
}

bool ZvDbBlockRef::SetY(double y)
{
    const double old = position.y;
    position.y = y;
    if (old != y)
        ReportDouble(kBlkRefPropY, 0, old, y);
    return true;
}

bool ZvDbBlockRef::SetScaleXY(double sx, double sy)
{
    // Both are tested before either is stored, so a refused pair leaves no half-changed scale.
    if (!ScaleAccepted(sx) || !ScaleAccepted(sy))
        return false;
    const double oldX = scaleX, oldY = scaleY;
    scaleX = sx;
    scaleY = sy;
    if (oldX != sx)
        ReportDouble(kBlkRefPropScaleX, 0, oldX, sx);
    if (oldY != sy)
        ReportDouble(kBlkRefPropScaleY, 0, oldY, sy);
    return true;
}

bool ZvDbBlockRef::SetAngle(double value)
{
    const double old = angle;
    // Normalised before the comparison, so an angle that comes out the same after normalising is
    // not reported as a change.
    angle = geNormAngle(value);
    if (old != angle)
        ReportDouble(kBlkRefPropAngle, 0, old, angle);
    return true;
}

bool ZvDbBlockRef::SetArrayRows(int32_t n)
{
    // At least one row is kept, as in SetArrayColumns: with 0 the reference would show no cell,
    // and Update would take row -1 for a corner of the array.
    if (n < 1 || n > kBlockRefArrayMax || n == rows)
        return false;
    const int32_t old = rows;
    rows = n;
    ReportInt(kBlkRefPropRows, old, n);
    return true;
}

bool ZvDbBlockRef::SetArrayColumns(int32_t n)
{
    if (n < 1 || n > kBlockRefArrayMax || n == columns)
        return false;
    const int32_t old = columns;
    columns = n;
    ReportInt(kBlkRefPropColumns, old, n);
    return true;
}

bool ZvDbBlockRef::SetArrayRowDist(double d)
{
    // At distance 0 the rows would lie on top of each other. A negative distance is accepted and
    // lets the array grow the other way.
    if (d == 0.0 || d == rowDist || !std::isfinite(d))
        return false;
    const double old = rowDist;
    rowDist = d;
    ReportDouble(kBlkRefPropRowDist, 0, old, d);
    return true;
}

bool ZvDbBlockRef::SetArrayColDist(double d)
{
    if (d == 0.0 || d == colDist || !std::isfinite(d))
        return false;
    const double old = colDist;
    colDist = d;
    ReportDouble(kBlkRefPropColDist, 0, old, d);
    return true;
}

bool ZvDbBlockRef::SetArrayAngle(double value)
{
    const double normed = geNormAngle(value);
    if (normed == arrayAngle)
        return false;
    const double old = arrayAngle;
    arrayAngle = normed;
    ReportDouble(kBlkRefPropArrayAngle, 0, old, normed);
    return true;
}

void ZvDbBlockRef::Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const
{
    // Made ahead of the walk, so that it knows the ends of the list and the buffer before the
    // first entity writes to them.
    WalkOutput output(items, nullptr, context.target);
    const bool whole = ForEachCell(xform, [&](const CGeXform& link) {
        for (ZvDbEntity* e = refBlock->FirstEntity(); e; e = e->NextEntity())
            if (!e->IsDeleted() && e->IsVisible()) {
                e->Regen(items, &link, context);
                // Looked at after each entity rather than each cell, so one crowded block cannot
                // run far past the limit before it is noticed.
                if (!output.WithinLimits())
                    return false;
            }
        return true;
    });
    // A reference that ran into a limit is left out whole instead of being shown in part. The
    // failure mark stays set, so the references around it give up as well.
    if (!whole)
        output.TakeBack();
}

int32_t ZvDbBlockRef::GetPath(CYqList& items, CYqList* points, const CGeXform* xform)
{
    WalkOutput output(items, points, nullptr);
    int32_t total = 0;
    const bool whole = ForEachCell(xform, [&](const CGeXform& link) {
        for (ZvDbEntity* e = refBlock->FirstEntity(); e; e = e->NextEntity()) {
            total += e->GetPath(items, points, &link);
            if (!output.WithinLimits())
                return false;
        }
        return true;
    });
    // The total is worth something only if the walk was completed. After a failure the items are
    // gone again, and the 0 agrees with that.
    if (whole)
        return total;
    output.TakeBack();
    return 0;
}

// Lets the references regenerated one after another share one cell limit. Only the outermost
// budget resets the count, and an inner one joins it.
DbRegenBudget::DbRegenBudget() : outermost(!sharedBudget)
{
    if (outermost) {
        sharedBudget = true;
        cellWalk.cells = 0;
    }
}

DbRegenBudget::~DbRegenBudget()
{
    // An inner budget that ends must not switch off the sharing its outer one still relies on.
    if (outermost)
        sharedBudget = false;
}

// Speaks of the latest walk of the calling thread. The next outermost walk clears the mark, so it
// has to be asked before another one starts.
bool dbBlockRefWalkFailed()
{
    return cellWalk.failed;
}

// Points that enclose the contents of the block, kept for the references to map. The span looks
// into the block's own vector and is good only until the bounds are worked out again.
std::span<const CGePoint> ZvDbBlock::ReferenceBounds() const
{
    // The bounds hold as long as shapeRevision stands still, so a change to the shape of an entity
    // has to advance it or references keep the old size.
    if (referenceBoundsRevision == shapeRevision)
        return referenceBounds;
    std::vector<CGePoint> corners;
    for (const ZvDbEntity* e = FirstEntity(); e; e = e->NextEntity()) {
        ++refVisits;
        // Attribute definitions are left out, since Update adds the extents of the reference's own
        // attributes instead.
        if (e->TypeCode() == kEntTypeAttrib)
            continue;
        const CGeRect& r = e->Extents();
        // All four corners are needed: under a rotation each of them can become the outermost
        // point.
        corners.insert(corners.end(), {{r.left, r.bottom}, {r.right, r.bottom}, {r.right, r.top}, {r.left, r.top}});
    }
    // The hull keeps the list short, and a linear map takes its outermost points from the hull, so
    // no inner point is missed.
    referenceBounds = dbHullWithExtremes(corners);
    referenceBoundsRevision = shapeRevision;
    return referenceBounds;
}

std::vector<CGePoint> dbHullWithExtremes(std::vector<CGePoint> points)
{
    if (points.size() <= 2)
        return points;
    // The points at either end of each axis first: a transform without rotation maps them onto
    // the ends of the box exactly, whatever the rounding of the hull's turns.
    const auto [minX, maxX] = std::minmax_element(points.begin(), points.end(),
                                                  [](const CGePoint& a, const CGePoint& b) { return a.x < b.x; });
    const auto [minY, maxY] = std::minmax_element(points.begin(), points.end(),
                                                  [](const CGePoint& a, const CGePoint& b) { return a.y < b.y; });
    // Copied out before the partition below, which reorders the points and would leave these
    // iterators on other values.
    std::vector<CGePoint> out{*minX, *maxX, *minY, *maxY};
    // Values that are no numbers take no part in the hull's order; they stay as they are.
    const auto finiteEnd = std::partition(points.begin(), points.end(), [](const CGePoint& p) {
        return std::isfinite(p.x) && std::isfinite(p.y);
    });
    out.insert(out.end(), finiteEnd, points.end());
    points.erase(finiteEnd, points.end());
    if (points.empty())
        return out;
    // Sorted by x, then y, as the two chains need it. NaN had to be taken out first, since it has
    // no place in such an order.
    std::sort(points.begin(), points.end(),
              [](const CGePoint& a, const CGePoint& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    points.erase(std::unique(points.begin(), points.end()), points.end());
    // The cross product of the two steps from o, positive for a left turn. From (0, 0) over (1,
    // 0), the point (1, 1) gives 1 * 1 - 0 * 1 = 1.
    const auto turn = [](const CGePoint& o, const CGePoint& a, const CGePoint& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    // The lower and the upper chain of the monotone hull.
    std::vector<CGePoint> hull(2 * points.size());
    size_t k = 0;
    for (const CGePoint& p : points) {
        // A turn of 0 is dropped like a right turn, so points along a straight edge do not stay in
        // the hull.
        while (k >= 2 && !(turn(hull[k - 2], hull[k - 1], p) > 0.0))
            --k;
        hull[k++] = p;
    }
    // Runs backwards from the last point but one, as the last already ends the lower chain. The
    // bound lower keeps the upper chain from removing points of the lower one.
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && !(turn(hull[k - 2], hull[k - 1], points[i]) > 0.0))
            --k;
        hull[k++] = points[i];
    }
    out.insert(out.end(), hull.begin(), hull.begin() + static_cast<std::ptrdiff_t>(k));
    return out;
}

// Works out the box of one copy in single and the box of the whole array in the extents. Without a
// block both keep their values.
void ZvDbBlockRef::Update()
{
    if (!refBlock)
        return;
    single = {};
    const CGeXform link = MakeLink(position, nullptr);
    bool first = true;
    const std::span<const CGePoint> bounds = refBlock->ReferenceBounds();
    if (!bounds.empty()) {
        std::vector<CGePoint> mapped(bounds.begin(), bounds.end());
        for (CGePoint& p : mapped)
            geXformPoint(p, &link);
        // Starts at a real point, because a box started from zeros would always take in the
        // origin.
        single = {mapped[0].x, mapped[0].y, mapped[0].x, mapped[0].y};
        for (const CGePoint& p : mapped)
            geRectExtend(p, single);
        first = false;
    }
    if (HoldsAttribDefs()) {
        // Synchronised before their extents are read, so that the box covers the attributes as
        // they are now.
        SyncAttribs(false);
        for (const auto& a : attribs) {
            CGeRect mapped;
            // The attributes keep block coordinates, so their boxes go through the same link as
            // the contents.
            geRectTransformExtents(a->Extents(), &link, mapped);
            Unite(single, mapped, first);
            first = false;
        }
    }
    // The cell offsets are linear in the row and column, so the corner cells bound the array.
    CGeRect all = single;
    for (const int32_t i : {0, rows - 1})
        for (const int32_t j : {0, columns - 1}) {
            // With 3 rows at distance 5 and no array angle, the offsets looked at are 0 and 10.
            // With one row both passes give 0 and the second adds nothing.
            const CGePoint offset = CellPoint(i, j) - position;
            Unite(all, {single.left + offset.x, single.bottom + offset.y, single.right + offset.x, single.top + offset.y},
                  false);
        }
    SetExtents(all);
}

// The snapshot: position, scales, angle, array angle and the extents of one copy.
using BlockRefSnap = std::array<double, 10>;
// Ties the ten values to the size that callers give their buffers. A value more or less needs the
// constant changed with it.
static_assert(sizeof(BlockRefSnap) == kBlockRefSnapshotSize);

// The order of the values is shared with RestoreSnapshot, and the first five also with
// NotifyChanged, so the three must change together.
bool ZvDbBlockRef::SaveSnapshot(std::span<uint8_t> buffer) const
{
    return dbSnapshotSave(BlockRefSnap{position.x, position.y, scaleX, scaleY, angle, arrayAngle, single.left,
                                       single.bottom, single.right, single.top},
                          buffer);
}

// Puts the values back without reports. A buffer that cannot be read leaves the reference
// untouched.
bool ZvDbBlockRef::RestoreSnapshot(std::span<const uint8_t> buffer)
{
    BlockRefSnap values{};
    if (!dbSnapshotLoad(buffer, values))
        return false;
    position = {values[0], values[1]};
    scaleX = values[2];
    scaleY = values[3];
    angle = values[4];
    arrayAngle = values[5];
    single = {values[6], values[7], values[8], values[9]};
    return true;
}

// Compares the first five values of a snapshot taken before the change with the present ones and
// reports those that differ. The transforms can thus change several values at once and leave the
// reports to the end.
void ZvDbBlockRef::NotifyChanged(std::span<const uint8_t> snapshot)
{
    double old[5];
    if (snapshot.size() < sizeof old)
        return;
    // Copied out as bytes, because the buffer need not be aligned for doubles.
    std::memcpy(old, snapshot.data(), sizeof old);
    const double now[5] = {position.x, position.y, scaleX, scaleY, angle};
    const int32_t ids[5] = {kBlkRefPropX, kBlkRefPropY, kBlkRefPropScaleX, kBlkRefPropScaleY, kBlkRefPropAngle};
    for (int k = 0; k < 5; ++k)
        if (old[k] != now[k])
            ReportDouble(ids[k], 0, old[k], now[k]);
}

void ZvDbBlockRef::Move(const CGePoint& vector)
{
    const CGePoint old = position;
    position = position + vector;
    if (old.x != position.x)
        ReportDouble(kBlkRefPropX, 0, old.x, position.x);
    if (old.y != position.y)
        ReportDouble(kBlkRefPropY, 0, old.y, position.y);
}

void ZvDbBlockRef::Scale(const CGePoint& base, double sx, double sy)
{
    // A factor of 0 would flatten the reference, and no later factor could bring its scale back.
    if (sx == 0.0 || sy == 0.0)
        return;
    uint8_t snapshot[kBlockRefSnapshotSize];
    SaveSnapshot(snapshot);
    dbInsertScale(position, scaleX, scaleY, base, sx, sy);
    NotifyChanged(snapshot);
}

void ZvDbBlockRef::Rotate(const CGePoint& base, double delta)
{
    uint8_t snapshot[kBlockRefSnapshotSize];
    SaveSnapshot(snapshot);
    geRotatePoint(position, base, delta);
    angle = geNormAngle(angle + delta);
    // The array angle turns along with the reference's own angle, so the whole array swings round
    // the base as one rigid piece.
    arrayAngle = geNormAngle(arrayAngle + delta);
    NotifyChanged(snapshot);
}

void ZvDbBlockRef::Mirror(const CGePoint& p1, const CGePoint& p2)
{
    uint8_t snapshot[kBlockRefSnapshotSize];
    SaveSnapshot(snapshot);
    dbInsertMirror(position, angle, scaleY, p1, p2);
    NotifyChanged(snapshot);
}

namespace {
// The number of grips ahead of the attribute grips. A setting other than 1 or 2, or no drawing,
// gives all ten.
int32_t OwnGrips(const ZvDbBlockRef& ref)
{
    if (ref.RefBlock() && ref.RefBlock()->placement)
        return 1;
    const ZvDbDrawing* drw = ref.GetDrawing();
    const int32_t setting = drw ? drw->blockRefGrips : 0;
    return setting == 1 || setting == 2 ? setting : 10;
}
} // namespace

bool ZvDbBlockRef::GetGrip(int32_t n, ZvGrip& grip) const
{
    if (n < 0)
        return false;
    const int32_t own = OwnGrips(*this);
    if (n >= own) {
        // Then one grip per attribute that is neither hidden nor locked: its position, mapped.
        const DbAttribHooks& hooks = dbState().attribHooks;
        if (!HoldsAttribDefs() || !hooks.mode)
            return false;
        // Counts only attributes that offer a grip. With ten own grips, n = 11 and the first of
        // three attributes hidden, k starts at 1 and the third attribute is taken.
        int32_t k = n - own;
        const CGeXform link = MakeLink(position, nullptr);
        for (const auto& a : attribs) {
            if ((hooks.mode(*a) & (kDbAttribHidden | kDbAttribLock)) != 0)
                continue;
            if (k-- > 0)
                continue;
            ZvGrip own0;
            if (!a->GetGrip(0, own0))
                return false;
            // The attribute answers in block coordinates, so its grip goes through the link to
            // land in the holder.
            CGePoint at = own0.position;
            geXformPoint(at, &link);
            grip.Init(const_cast<ZvDbBlockRef*>(this), n, at, kGripPoint);
            return true;
        }
        return false;
    }
    const double mx = (single.left + single.right) / 2.0;
    const double my = (single.bottom + single.top) / 2.0;
    // Grip 0 moves and grip 1 turns, both at the position. From 2 on they go round the box of one
    // copy, starting at the lower left corner and going up the left side. PutGrip relies on this
    // numbering.
    const CGePoint points[10] = {position,
                                 position,
                                 {single.left, single.bottom},
                                 {single.left, my},
                                 {single.left, single.top},
                                 {mx, single.top},
                                 {single.right, single.top},
                                 {single.right, my},
                                 {single.right, single.bottom},
                                 {mx, single.bottom}};
    grip.Init(const_cast<ZvDbBlockRef*>(this), n, points[n], n == 1 ? kGripCenRot : kGripPoint);
    if (n == 1)
        grip.angle = angle;
    return true;
}

// Grips 2 to 9 scale the reference evenly while the opposite corner or side stays in place.
// Numbers outside 0 to 9 are refused.
bool ZvDbBlockRef::PutGrip(int32_t n, const CGePoint& point, double gripAngle, int32_t)
{
    if (n == 0)
        return SetPosition(point, false);
    if (n == 1)
        return SetAngle(gripAngle);
    if (n < 2 || n > 9)
        return false;
    const double width = single.right - single.left;
    const double height = single.top - single.bottom;
    const double mx = (single.left + single.right) / 2.0;
    const double my = (single.bottom + single.top) / 2.0;
    CGePoint fixed;
    double s = 0.0;
    switch (n) {
    case 2: case 4: case 6: case 8: {
        // The ratios below divide by both sides, so a box without width or height cannot be scaled
        // by a corner.
        if (width == 0.0 || height == 0.0)
            return false;
        fixed = {n == 2 || n == 4 ? single.right : single.left, n == 2 || n == 8 ? single.top : single.bottom};
        // The larger ratio wins, so the box reaches the point in at least one direction. For a box
        // from (0, 0) to (4, 2), grip 6 dragged to (8, 3) gives 2 and 1.5, hence 2.
        s = std::max(std::fabs(point.x - fixed.x) / width, std::fabs(point.y - fixed.y) / height);
        break;
    }
    // A side grip measures along its own axis only, yet the factor goes to both scales and the
    // proportions stay.
    case 3: case 7:
        if (width == 0.0)
            return false;
        fixed = {n == 3 ? single.right : single.left, my};
        s = std::fabs(point.x - fixed.x) / width;
        break;
    default:
        if (height == 0.0)
            return false;
        fixed = {mx, n == 9 ? single.top : single.bottom};
        s = std::fabs(point.y - fixed.y) / height;
        break;
    }
    const double sx = scaleX * s, sy = scaleY * s;
    // Tested before the position is touched, so a refused scale does not leave the reference
    // moved.
    if (!ScaleAccepted(sx) || !ScaleAccepted(sy))
        return false;
    // The position is stretched away from the fixed point by the same factor. With fixed at (0,
    // 0), s = 2 and the position at (1, 1) it moves to (2, 2), and the fixed corner holds still.
    SetPosition(fixed + s * (position - fixed), false);
    SetScaleXY(sx, sy);
    return true;
}

// Clones the live contents of the block into the holder, transformed as the reference shows them.
// The reference itself is not erased here. An entity that cannot be cloned is skipped and the
// result is still true.
bool ZvDbBlockRef::Explode(int32_t* counter, ZvDbEntity** first)
{
    const DepthGuard guard;
    if (!refBlock || !Block() || guard.TooDeep())
        return false;
    // With one counter passed through several calls, only the call that starts at 0 may set first,
    // so it stays on the earliest clone. The caller has to set *first to null beforehand.
    const bool counterStartedAtZero = !counter || *counter == 0;
    ZvCloneXform xform;
    xform.base = refBlock->BasePoint();
    xform.target = position;
    xform.scaleX = scaleX;
    xform.scaleY = scaleY;
    xform.angle = angle;
    // The clones are appended to the holder, which may be the list walked here only when a cycle
    // slipped through; the walk stops at the entity that was last when it began.
    const auto* last = static_cast<const ZvDbEntity*>(refBlock->Entities().Last());
    for (ZvDbEntity* e = refBlock->FirstEntity(); e; e = e->NextEntity()) {
        if (!e->IsDeleted()) {
            if (ZvDbEntity* copy = e->CloneTo(Block(), &xform)) {
                copy->Update();
                if (counter)
                    ++*counter;
                if (first && counterStartedAtZero && !*first)
                    *first = copy;
            }
        }
        if (e == last)
            break;
    }
    return true;
}

// Takes over the values directly, without reports.
void ZvDbBlockRef::CopyFrom(const ZvDbBlockRef& source)
{
    blockId = source.blockId;
    refBlock = source.refBlock;
    position = source.position;
    scaleX = source.scaleX;
    scaleY = source.scaleY;
    angle = source.angle;
    rows = source.rows;
    columns = source.columns;
    rowDist = source.rowDist;
    colDist = source.colDist;
    arrayAngle = source.arrayAngle;
    single = source.single;
    // A copy into another block must not close a cycle, nor point into another drawing.
    if (refBlock && (!Block() || !dbBlockRefBindable(*Block(), *refBlock))) {
        refBlock = nullptr;
        // Inside the same drawing the identifier still names the right block and is kept. In
        // another drawing it could name a different one.
        if (!Block() || &source.refBlock->Drawing() != &Block()->Drawing())
            blockId = 0;
    }
    // Each copy stays linked to the source's attribute until the next synchronisation.
    const DbAttribHooks& hooks = dbState().attribHooks;
    // Cleared in each case, so attributes from before the copy do not remain when the source has
    // none or the hooks are missing.
    ClearAttribs();
    if (HoldsAttribDefs() && dbAttribHooksReady(hooks))
        for (const auto& a : source.attribs)
            if (std::unique_ptr<ZvDbEntity> made = hooks.make(*this)) {
                hooks.copyFrom(*made, *a, this);
                attribs.push_back(std::move(made));
            }
}

ZvDbEntity* ZvDbBlockRef::Clone(ZvDbBlock& target) const
{
    auto made = std::make_unique<ZvDbBlockRef>(&target);
    ZvDbBlockRef* copy = made.get();
    // Ownership passes to the target here, which is why the plain pointer was taken before. If the
    // target refuses the entity, nothing has been copied yet.
    if (!target.AddEntity(std::move(made)))
        return nullptr;
    copy->CopyFrom(*this);
    return copy;
}

bool ZvDbBlockRef::RebindTables(const ZvDbEntity& source, ZvDbDrawing& target)
{
    const ZvDbBlockRef* fromRef = dbAsBlockRef(&source);
    refBlock = nullptr;
    // Without a block of the same name there the reference keeps no identifier of the source
    // drawing: after a save it could name an unrelated block of the target.
    blockId = 0;
    if (!fromRef || !fromRef->refBlock)
        return true;
    // Across drawings the name is the only link between the blocks, since identifiers and pointers
    // belong to the source drawing.
    ZvDbBlock* found = target.Blocks().FindBlock(fromRef->refBlock->Name());
    if (found && Block() && dbBlockRefBindable(*Block(), *found)) {
        refBlock = found;
        blockId = found->id;
    }
    // A reference that found no block is kept unbound, not treated as a failure.
    return true;
}

void ZvDbBlockRef::VisitClassRecords(DbRecordVisitor& visitor)
{
    ZvDbBlock* const was = refBlock;
    visitor.Slot(refBlock);
    // Only a changed slot touches the identifier, so a reference that is unresolved but still has
    // its identifier keeps it. A block put in by the visitor has to pass the same cycle check as
    // in SetBlock.
    if (refBlock != was) {
        if (refBlock && (!Block() || !dbBlockRefBindable(*Block(), *refBlock)))
            refBlock = nullptr;
        blockId = refBlock ? refBlock->id : 0;
    }
    for (const auto& a : attribs)
        a->VisitRecords(visitor);
}

namespace {

// A reference of a block that holds the line class's sample.
ZvDbEntity* BlockRefSample(ZvDbBlock& block, std::u16string_view folder)
{
    bool existed = false;
    // Asking for existed gives back a block of that name instead of null, so repeated samples
    // share one block.
    ZvDbBlock* shown = block.Drawing().Blocks().AddBlock(u"Sample", &existed);
    if (!shown || shown == &block)
        return nullptr;
    // Only a new block is filled; one that was there already keeps its contents.
    if (!existed && !dbMakeSample(kEntTypeLine, *shown, folder))
        return nullptr;
    // Comes before the reference, whose own Update reads the bounds of this block.
    shown->Update();
    ZvDbBlockRef* ref = block.AddBlockRef(shown, {3, 4}, 1.0, 1.0, 0.0);
    if (ref)
        ref->Update();
    return ref;
}

} // namespace

DbEntityClass dbBlockRefClass()
{
    DbEntityClass cls;
    cls.make = [](ZvDbBlock& block) -> std::unique_ptr<ZvDbEntity> { return std::make_unique<ZvDbBlockRef>(&block); };
    cls.caps = kDbClassNeedleData | kDbClassShowsBlock | kDbClassUpdatedLate;
    cls.restore = dbRestoreBlockRefProp;
    cls.makeSample = BlockRefSample;
    return cls;
}

namespace {
// The strongly connected components of a graph given by its edge lists, in one depth-first walk
// with marks (Tarjan's): the component number of each node.
std::vector<int32_t> GraphComponents(const std::vector<std::vector<int32_t>>& edges)
{
    const size_t n = edges.size();
    // An order of -1 marks a node not reached yet. low is the earliest node known to be reachable
    // from a node among those still open.
    std::vector<int32_t> order(n, -1), low(n, 0), component(n, -1);
    // Nodes reached but not yet given a component, in the order they were reached.
    std::vector<int32_t> open;
    std::vector<bool> isOpen(n, false);
    // The walk's own stack: a node and the next of its edges to follow.
    std::vector<std::pair<int32_t, size_t>> walk;
    int32_t counter = 0, components = 0;
    for (size_t root = 0; root < n; ++root) {
        if (order[root] >= 0)
            continue;
        walk.emplace_back(static_cast<int32_t>(root), 0);
        while (!walk.empty()) {
            // Both are copied out, since adding to the walk further down may move its storage.
            const int32_t v = walk.back().first;
            const size_t next = walk.back().second;
            if (next == 0 && order[v] < 0) {
                order[v] = low[v] = counter++;
                open.push_back(v);
                isOpen[v] = true;
            }
            if (next < edges[v].size()) {
                // Advanced before the child is pushed, because afterwards the last entry is the
                // child's.
                ++walk.back().second;
                const int32_t w = edges[v][next];
                if (order[w] < 0)
                    walk.emplace_back(w, 0);
                else if (isOpen[w])
                    low[v] = std::min(low[v], order[w]);
                continue;
            }
            // No earlier open node can be reached, so everything opened since v forms one
            // component. With edges 0 to 1, 1 to 0 and 1 to 2, node 2 closes first as component 0,
            // then 1 and 0 together as component 1.
            if (low[v] == order[v]) {
                int32_t w = -1;
                do {
                    w = open.back();
                    open.pop_back();
                    isOpen[w] = false;
                    component[w] = components;
                } while (w != v);
                ++components;
            }
            walk.pop_back();
            // The parent can reach whatever its child could, so it takes over the lower mark once
            // the child is done.
            if (!walk.empty())
                low[walk.back().first] = std::min(low[walk.back().first], low[v]);
        }
    }
    return component;
}
} // namespace

// The order in which blocks can be updated so that a reference finds the block it shows already
// done. If A shows B and B shows C, the result is C, B, A.
std::vector<ZvDbBlock*> dbBlocksShownFirst(ZvDbDrawing& drw)
{
    std::vector<ZvDbBlock*> blocks;
    std::unordered_map<const ZvDbBlock*, int32_t> indexOf;
    for (ZvDbBlock* b = drw.Blocks().FirstBlock(); b; b = b->NextBlock()) {
        indexOf.emplace(b, static_cast<int32_t>(blocks.size()));
        blocks.push_back(b);
    }
    std::vector<std::vector<int32_t>> edges(blocks.size());
    for (size_t k = 0; k < blocks.size(); ++k)
        for (const ZvDbEntity* e = blocks[k]->FirstEntity(); e; e = e->NextEntity())
            if (const ZvDbBlockRef* ref = dbAsBlockRef(e); ref && ref->RefBlock() && indexOf.count(ref->RefBlock()))
                edges[k].push_back(indexOf.at(ref->RefBlock()));
    // A component is numbered once every component it leads to has been: by number, the blocks
    // that others show come first.
    const std::vector<int32_t> component = GraphComponents(edges);
    std::vector<ZvDbBlock*> ordered = blocks;
    // Stable, so blocks of one cycle, which share a number, keep their order in the table.
    std::stable_sort(ordered.begin(), ordered.end(), [&](const ZvDbBlock* a, const ZvDbBlock* b) {
        return component[indexOf.at(a)] < component[indexOf.at(b)];
    });
    return ordered;
}

// A measure of work for comparing two readings. The count only grows, and nothing here sets it
// back.
int64_t dbBlockRefVisits()
{
    return refVisits;
}

void dbResolveBlockRefs(ZvDbDrawing& drw)
{
    // One pass over the drawing decides for every block which blocks its references may show:
    // any but itself and those that lead back to it, which share its component of the graph whose
    // edges are the references (deleted ones too, since undo can bring them back). No depth
    // bound: a deep chain stays in the drawing, and every walk over it stops at the bound.
    std::vector<ZvDbBlock*> blocks;
    std::unordered_map<const ZvDbBlock*, int32_t> indexOf;
    std::unordered_map<uint64_t, ZvDbBlock*> byId;
    for (ZvDbBlock* b = drw.Blocks().FirstBlock(); b; b = b->NextBlock()) {
        indexOf.emplace(b, static_cast<int32_t>(blocks.size()));
        byId.emplace(b->id, b);
        blocks.push_back(b);
    }
    // The block already bound goes before the one the identifier names. Identifier 0 stands for no
    // block.
    const auto shownBy = [&byId](const ZvDbBlockRef& ref) -> ZvDbBlock* {
        if (ref.RefBlock())
            return ref.RefBlock();
        const auto found = byId.find(ref.BlockId());
        return ref.BlockId() && found != byId.end() ? found->second : nullptr;
    };
    std::vector<std::vector<int32_t>> edges(blocks.size());
    for (size_t k = 0; k < blocks.size(); ++k)
        for (const ZvDbEntity* e = blocks[k]->FirstEntity(); e; e = e->NextEntity()) {
            ++refVisits;
            if (const ZvDbBlockRef* ref = dbAsBlockRef(e))
                if (const ZvDbBlock* shown = shownBy(*ref); shown && indexOf.count(shown))
                    edges[k].push_back(indexOf.at(shown));
        }
    const std::vector<int32_t> component = GraphComponents(edges);

    for (size_t k = 0; k < blocks.size(); ++k)
        for (ZvDbEntity* e = blocks[k]->FirstEntity(); e; e = e->NextEntity()) {
            ZvDbBlockRef* ref = dbAsBlockRef(e);
            // Erased references have given their edges above but are not bound here.
            if (!ref || ref->IsDeleted())
                continue;
            ++refVisits;
            const auto found = byId.find(ref->BlockId());
            ZvDbBlock* shown = ref->BlockId() && found != byId.end() ? found->second : nullptr;
            // An equal component covers the block itself and a cycle of any length. If A shows B
            // and B shows A, both share a component and both references lose their block.
            if (shown && (!shown->IsOrdinary() || component[indexOf.at(shown)] == component[k]))
                shown = nullptr;
            // An immortal reference to an empty block is kept, although BindResolved returns false
            // for it.
            if (ref->BindResolved(shown) || (ref->IsImmortal() && ref->RefBlock()))
                continue;
            // Dropped without a report, and holding no block the removal of empty blocks may free.
            ref->DropBlock();
            ref->flags |= kEntFlagDeleted;
        }
}

// True as soon as one reference leads to the block, be it erased or known only by its identifier,
// since both can still come to need it.
bool dbBlockIsReferenced(const ZvDbBlock& block)
{
    for (const ZvDbBlock* b = block.Drawing().Blocks().FirstBlock(); b; b = b->NextBlock())
        for (const ZvDbEntity* e = b->FirstEntity(); e; e = e->NextEntity())
            if (const ZvDbBlockRef* ref = dbAsBlockRef(e); ref && LeadsTo(*ref) == &block)
                return true;
    return false;
}
