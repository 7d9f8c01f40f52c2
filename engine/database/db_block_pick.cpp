// ZvDbBlock: which entities lie under the pick box or in a box, the snap to the nearest
// crossing in a box, the grip under a box, and the selection operations of the window and the
// exports with their selection event.
#include "engine/database/db_block.h"

#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_event.h"
#include "engine/database/db_factory_codes.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_intersect.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_state.h"
#include "engine/geometry/ge_intershape.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_rect.h"

#include <algorithm>
#include <cmath>

namespace {

// A crossing this far from the box centre or farther is never taken.
constexpr double kSnapFarthest = 1e9;

bool IsClipRect(const ZvDbEntity& e)
{
    return e.TypeCode() == kEntTypeClipRect;
}

// Hidden entities and those on a layer that is off are left alone; a viewport never is.
bool IsShown(const ZvDbEntity& e)
{
    if (e.TypeCode() == kEntTypeViewport)
        return true;
    return !e.IsHidden() && !(e.Layer() && !e.Layer()->IsVisible());
}

// The layer rules of picking and box marking: the current layer only when the drawing asks for
// it, and locked layers only when they may be selected on.
bool LayerAllowsPick(const ZvDbEntity& e, ZvDbDrawing& drw)
{
    const ZvDbLayer* layer = e.Layer();
    if (drw.settings.selectByLayer && layer != drw.Layers().CurrentLayer())
        return false;
    return !(layer && layer->IsLocked() && !drw.selectionLocked);
}

// The selection event: the drawing and the block always, the rest as the operation gives them.
void FireSelect(const ZvDbBlock& block, const ZvDbEntity* entity, int32_t int1, int32_t int2, int32_t int3)
{
    ZvEventFiring firing(kEventSelect);
    if (firing.Active()) {
        ZvEventPayload& p = firing.Payload();
        p = ZvEventPayload{};
        p.drawing = block.Drawing().Handle();
        p.block = block.Handle();
        p.entity = entity ? entity->Handle() : 0;
        p.ints[0] = int1;
        p.ints[1] = int2;
        p.ints[2] = int3;
    }
    firing.Fire();
}

} // namespace

ZvDbEntity* ZvDbBlock::PickEntity(const CGeRect& box, bool clipRectMode, double step)
{
    ZvDbDrawing& drw = Drawing();
    for (CYqObject* item = entities.Last(); item; item = item->Previous()) {
        ZvDbEntity& e = *static_cast<ZvDbEntity*>(item);
        if (e.IsDeleted())
            continue;
        if (IsClipRect(e) != clipRectMode)
            continue;
        if (clipRectMode) {
            if (e.HitRect(box, true, true, step))
                return &e;
            continue;
        }
        if (!IsShown(e) || !LayerAllowsPick(e, drw) || !e.HitRect(box, true, true, step))
            continue;
        // A veto sends the walk on to the next entity below.
        if (drw.OnPickEntity(e, box, true, true))
            return &e;
    }
    return nullptr;
}

int32_t ZvDbBlock::MarkEntitiesInBox(const CGeRect& box, bool crossing, bool clipRectMode, double step)
{
    ZvDbDrawing& drw = Drawing();
    int32_t marked = 0;
    for (ZvDbEntity* e = FirstEntity(); e; e = e->NextEntity()) {
        if (e->IsDeleted() || IsClipRect(*e) != clipRectMode)
            continue;
        if (!clipRectMode && (!IsShown(*e) || !LayerAllowsPick(*e, drw)))
            continue;
        if (!e->HitRect(box, crossing, false, step))
            continue;
        if (!clipRectMode && !drw.OnPickEntity(*e, box, crossing, false))
            continue;
        e->flags |= kEntFlagMarked;
        ++marked;
    }
    return marked;
}

void ZvDbBlock::ClearMarks()
{
    for (ZvDbEntity* e = FirstEntity(); e; e = e->NextEntity())
        e->flags &= ~kEntFlagMarked;
}

int32_t ZvDbBlock::GetEntitiesAt(const CGeRect& rect, std::span<ZvDbEntity*> out, double step) const
{
    size_t taken = 0;
    for (ZvDbEntity* e = FirstEntity(); e && taken < out.size(); e = e->NextEntity()) {
        if (e->IsDeleted() || (e->Layer() && (e->Layer()->flags & kLayerBitOsnapOff)))
            continue;
        if (e->HitRect(rect, true, true, step))
            out[taken++] = e;
    }
    return static_cast<int32_t>(taken);
}

bool ZvDbBlock::SnapNearestInBox(const CGeRect& box, const CGeLine& segment, CGePoint& out, double step) const
{
    const CGePoint centre{(box.left + box.right) / 2.0, (box.bottom + box.top) / 2.0};
    double best = kSnapFarthest;
    bool found = false;
    for (const ZvDbEntity* e = FirstEntity(); e; e = e->NextEntity()) {
        if (e->IsDeleted() || !IsShown(*e) || !e->HitRect(box, true, false, step))
            continue;
        CGePoint p;
        if (!geSegmentEntIntersectInRect(segment, e, box, p))
            continue;
        const double distance = std::hypot(p.x - centre.x, p.y - centre.y);
        if (distance < best) {
            best = distance;
            out = p;
            found = true;
        }
    }
    return found;
}

bool ZvDbBlock::SnapNearestAlong(const CGeRect& box, const CGeLine& segment, CGePoint& out, double step) const
{
    const CGePoint centre{(box.left + box.right) / 2.0, (box.bottom + box.top) / 2.0};
    // A rectangle about the box centre that holds the whole segment, so any crossing counts and
    // the nearest to its centre is the nearest to the box centre.
    const double reachX = std::max(std::fabs(segment.start.x - centre.x), std::fabs(segment.end.x - centre.x));
    const double reachY = std::max(std::fabs(segment.start.y - centre.y), std::fabs(segment.end.y - centre.y));
    const double margin = std::max({1.0, reachX, reachY});
    const CGeRect within{centre.x - reachX - margin, centre.y - reachY - margin, centre.x + reachX + margin,
                         centre.y + reachY + margin};
    CGeInterShape carrier;
    carrier.kind = GeShapeKind::Line;
    carrier.line = segment;
    double best = kSnapFarthest;
    bool found = false;
    for (const ZvDbEntity* e = FirstEntity(); e; e = e->NextEntity()) {
        if (e->IsDeleted() || !IsShown(*e) || !e->HitRect(box, true, false, step))
            continue;
        CGeInterShape shape;
        CGePolyline outline;
        CGePoint p;
        if (!dbInterShape(*e, shape, outline) || !geShapeIntersectNearest(shape, carrier, within, p))
            continue;
        const double distance = std::hypot(p.x - centre.x, p.y - centre.y);
        if (distance < best) {
            best = distance;
            out = p;
            found = true;
        }
    }
    return found;
}

ZvGrip* ZvDbBlock::FindGripInRect(const CYqList& grips, double gripSize, double pixelSize, const CGeRect& rect,
                                  CGePoint& out, bool skipHot)
{
    for (CYqObject* item = grips.First(); item; item = item->Next()) {
        auto* grip = static_cast<ZvGrip*>(item);
        if (skipHot && grip->hot)
            continue;
        const CGePoint at = grip->GetHandlePoint(gripSize, pixelSize);
        if (yqPointInRect(at, rect)) {
            out = at;
            return grip;
        }
    }
    return nullptr;
}

ZvGrip* ZvDbBlock::SnapSelectionGrips(CGePoint& out, double pixelSize, double gripSize, const CGeRect& box,
                                      bool skipHot) const
{
    return FindGripInRect(selection.Grips(), gripSize, pixelSize, box, out, skipHot);
}

void ZvDbBlock::Unselect()
{
    if (selection.Count() == 0 && !selection.FirstNode())
        return;
    selection.Clear();
    FireSelect(*this, nullptr, 0, 0, 0);
}

bool ZvDbBlock::SelectEnt(ZvDbEntity& entity, bool select)
{
    if (!selection.SetEntity(entity, select))
        return false;
    selection.UpdateGrips(false);
    FireSelect(*this, &entity, select ? 1 : 0, 1, selection.Count());
    return true;
}

int32_t ZvDbBlock::SelectAll()
{
    Unselect();
    for (ZvDbEntity* e = FirstEntity(); e; e = e->NextEntity())
        selection.SetEntity(*e, true);
    const int32_t count = selection.Count();
    FireSelect(*this, nullptr, 1, count, count);
    return count;
}

void ZvDbBlock::SelectMarked(bool shift, bool noFrameGrips)
{
    const int32_t before = selection.Count();
    const bool add = dbState().pickAdd ? !shift : true;
    // Without pick-add and Shift a box replaces the selection, but only when it marked something.
    bool cleared = dbState().pickAdd || shift;
    ZvDbEntity* firstChanged = nullptr;
    int32_t changed = 0;
    for (ZvDbEntity* e = FirstEntity(); e; e = e->NextEntity()) {
        if (!(e->flags & kEntFlagMarked))
            continue;
        e->flags &= ~kEntFlagMarked;
        if (!cleared) {
            selection.Clear();
            cleared = true;
        }
        if (selection.SetEntity(*e, add)) {
            if (!firstChanged)
                firstChanged = e;
            ++changed;
        }
    }
    if (changed == 0)
        return;
    selection.UpdateGrips(before == 0 && !noFrameGrips);
    FireSelect(*this, firstChanged, add ? 1 : 0, changed, selection.Count());
}

int32_t ZvDbBlock::ShowAllHidden()
{
    int32_t shown = 0;
    for (ZvDbEntity* e = FirstEntity(); e; e = e->NextEntity()) {
        if (!e->IsHidden())
            continue;
        e->flags &= ~kEntFlagHidden;
        e->Update();
        UpdateExtents(e);
        ++shown;
    }
    return shown;
}
