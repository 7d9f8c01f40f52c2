// ZvDbBlock: its extents, grown by one entity or recomputed and widened by the needle plan, the
// extents of the selection, and the extents event.
#include "engine/database/db_block.h"

#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_factory_codes.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_needle_hooks.h"
#include "engine/geometry/ge_rect.h"

namespace {

// The extents default to this square while nothing has set them.
constexpr CGeRect kDefaultExtents{0.0, 0.0, 100.0, 100.0};

// While any is false, into is overwritten rather than united, so its starting value never counts.
// Joining 10,10 to 20,20 into a fresh zero rectangle gives 10,10 to 20,20; a plain union would
// reach back to the origin.
void Join(CGeRect& into, const CGeRect& r, bool& any)
{
    if (!any) {
        into = r;
        any = true;
        return;
    }
    geRectUnion(r, into);
}

// Construction lines reach without end and clip rectangles only cut: neither sizes a block. The
// class's answer is kept for a run of entities of one type.
class SizesBlock {
public:
    bool operator()(const ZvDbEntity& e)
    {
        const uint16_t code = e.TypeCode();
        return code != kEntTypeClipRect && !unbounded(code);
    }

private:
    DbClassHasMemo unbounded{kDbClassUnbounded};
};

// What can bound a hatch.
bool BoundsHatch(const ZvDbEntity& e)
{
    switch (e.TypeCode()) {
    case kEntTypePolyline:
    case kEntTypeCircle:
    case kEntTypeArc:
    case kEntTypeEllipse:
    case kEntTypeRect: return true;
    default: return false;
    }
}

// Exact comparison without a tolerance: the smallest shift of an edge counts as a change.
bool SameRect(const CGeRect& a, const CGeRect& b)
{
    return a.left == b.left && a.bottom == b.bottom && a.right == b.right && a.top == b.top;
}

} // namespace

// Recomputes from every live entity that sizes a block, hidden ones and those on invisible layers
// included, which UpdateExtents without an entity leaves out.
void ZvDbBlock::Update()
{
    const CGeRect before = extents;
    CGeRect joined;
    bool any = false;
    SizesBlock sizes;
    for (ZvDbEntity* e = FirstEntity(); e; e = e->NextEntity()) {
        if (e->IsDeleted() || !sizes(*e))
            continue;
        // Must come before Extents() is read, so that the join sees the entity as its update left
        // it.
        e->Update();
        Join(joined, e->Extents(), any);
    }
    extents = joined;
    GrowByNeedles(nullptr);
    FinishExtents(before, false);
}

void ZvDbBlock::UpdateExtents(const ZvDbEntity* entity)
{
    const CGeRect before = extents;
    if (entity) {
        // Leaves before the needle growth and the event too, so such an entity changes nothing.
        if (!SizesBlock{}(*entity))
            return;
        // Extents that are still all zero are replaced by the entity's rectangle, not widened from
        // the origin. Widening never shrinks them: after an entity gets smaller, only a full
        // recompute brings the edges in.
        bool any = !(yqRectIsZero(extents) || !entities.First() || entity == FirstEntity());
        Join(extents, entity->Extents(), any);
    } else {
        const bool offLayers = Drawing().extentsIncludeOffLayers;
        CGeRect joined;
        bool any = false;
        SizesBlock sizes;
        for (const ZvDbEntity* e = FirstEntity(); e; e = e->NextEntity()) {
            if (e->IsDeleted() || e->IsHidden() || !sizes(*e))
                continue;
            if (e->Layer() && !e->Layer()->IsVisible() && !offLayers)
                continue;
            Join(joined, e->Extents(), any);
        }
        // A paper layout to which no entity contributed takes the size of its sheet; a single
        // contributing entity is enough to prevent that.
        if (!any && IsPaperLayout() && page)
            joined = page->GetPaperRect();
        extents = joined;
    }
    GrowByNeedles(entity);
    FinishExtents(before, !entity);
}

// Works on the extents already stored, so it runs after they are assigned and before FinishExtents
// compares them.
void ZvDbBlock::GrowByNeedles(const ZvDbEntity* entity)
{
    DbNeedlePlan plan;
    if (!dbReadNeedlePlan(Drawing(), plan) || plan.bars.empty())
        return;
    bool any = !yqRectIsZero(extents);
    const auto grow = [&](const ZvDbEntity& e) {
        if (e.IsDeleted() || !dbEntityHasNeedleData(e))
            return;
        // A local copy is widened; the entity's own extents stay as they are.
        CGeRect copies = e.Extents();
        dbRectGrowByNeedles(copies, plan);
        Join(extents, copies, any);
    };
    // One entity grows the extents by its own copies only: the others' are in them already.
    if (entity) {
        grow(*entity);
        return;
    }
    for (const ZvDbEntity* e = FirstEntity(); e; e = e->NextEntity())
        grow(*e);
}

// The caller passes the extents it found on entry, so several steps of growth raise at most one
// event.
void ZvDbBlock::FinishExtents(const CGeRect& before, bool recomputed)
{
    if (!SameRect(before, extents) && !quiet)
        Drawing().OnBlockExtents(*this);
    if (recomputed && IsModelSpace()) {
        ZvDbDrawing& drw = Drawing();
        // Only a viewport without a positive scale is set, so a view already in use stays put.
        // Extents of 0,0 to 200,100 centre it on 100,50 at scale 1.
        if (!(drw.viewportScale > 0.0)) {
            drw.viewportX = (extents.left + extents.right) / 2.0;
            drw.viewportY = (extents.bottom + extents.top) / 2.0;
            drw.viewportScale = 1.0;
        }
    }
}

// The default square is only answered, never stored, so the zero test elsewhere still sees unset
// extents.
CGeRect ZvDbBlock::GetExtents() const
{
    return yqRectIsZero(extents) ? kDefaultExtents : extents;
}

bool ZvDbBlock::GetSelExtents(CGeRect& out) const
{
    CGeRect joined;
    bool any = false;
    for (const ZvEntPtr* node = selection.FirstNode(); node; node = node->NextNode())
        if (!node->entity->IsDeleted())
            Join(joined, node->entity->Extents(), any);
    out = joined;
    // Judged by the joined rectangle, not by any; out is written even when the answer is false.
    return !yqRectIsZero(out);
}

// Here the answer is whether a bounding entity was found, whatever its size; pass null to ask only
// that.
bool ZvDbBlock::GetSelBoundaryExtents(CGeRect* out) const
{
    CGeRect joined;
    bool any = false;
    for (const ZvEntPtr* node = selection.FirstNode(); node; node = node->NextNode())
        if (!node->entity->IsDeleted() && BoundsHatch(*node->entity))
            Join(joined, node->entity->Extents(), any);
    if (out)
        *out = joined;
    return any;
}
