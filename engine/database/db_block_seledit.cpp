// The selection edits of a block that work through the entity's own operations: erase, the
// transforms and their copies, alignment, colour, list order and the grip drag.
#include "engine/database/db_block.h"

#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_undo.h"

#include <cmath>

namespace {

// Edits the selected entities of a block and records the edits for undo. The four transforms check
// their arguments, pack them into SelXformArgs and hand over to RunSelXform, which works through
// Transform, Report and Record; SelAlign has a loop of its own because its vector differs from
// entity to entity. dbSelectedEntities gives the loops a list of pointers taken beforehand, so the
// selection and the block's list may change meanwhile. The order edits save the list order first
// and let dbFinishOrder compare it with the result. SelApplyGrip leads the drag of a
// whole-selection grip back to the transforms.
enum class SelXform { Move, Scale, Rotate, Mirror };

// One transform packed with its arguments, so that Transform, Report and Record switch on the same
// kind and read the same values. A new kind needs a case in each of the three.
struct SelXformArgs {
    SelXform kind = SelXform::Move;
    CGePoint a; // move: the vector; scale: the base; rotate: the centre; mirror: the first point
    CGePoint b; // mirror: the second point
    double value = 0.0; // scale: the factor; rotate: the angle
};

// False for NaN and infinity. The transforms and SelAlign ask before such a coordinate reaches an
// entity and spoils its geometry.
bool FinitePoint(const CGePoint& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

void Transform(ZvDbEntity& e, const SelXformArgs& x)
{
    switch (x.kind) {
    case SelXform::Move: e.Move(x.a); break;
    case SelXform::Scale: e.Scale(x.a, x.value, x.value); break;
    case SelXform::Rotate: e.Rotate(x.a, x.value); break;
    case SelXform::Mirror: e.Mirror(x.a, x.b); break;
    }
}

void Report(ZvDbDrawing& drw, ZvDbEntity& e, const SelXformArgs& x)
{
    switch (x.kind) {
    case SelXform::Move: drw.OnEntMoved(e, x.a); break;
    case SelXform::Scale: drw.OnEntScaled(e, x.a, x.value); break;
    case SelXform::Rotate: drw.OnEntRotated(e, x.a, x.value); break;
    case SelXform::Mirror: drw.OnEntMirrored(e, x.a, x.b); break;
    }
}

void Record(CUndoManager& undo, const SelXformArgs& x, const CYqList& ids, ZvUndoShots shots)
{
    switch (x.kind) {
    case SelXform::Move: undo.AddSelMove(x.a, ids, std::move(shots)); break;
    case SelXform::Scale: undo.AddSelScale(x.value, x.a, ids, std::move(shots)); break;
    case SelXform::Rotate: undo.AddSelRotate(x.value, x.a, ids, std::move(shots)); break;
    case SelXform::Mirror: undo.AddSelMirror(x.a, x.b, ids, std::move(shots)); break;
    }
}

// The transform family: the editable selected entities, or copies of them, transformed and
// reported one by one with recording off, then one record for the whole set.
int32_t RunSelXform(ZvDbBlock& block, const SelXformArgs& x, bool copy, bool selectCopies)
{
    if (block.Selection().Count() == 0)
        return 0;
    ZvDbDrawing& drw = block.Drawing();
    CUndoManager& undo = drw.UndoManager();
    // Read before the switch goes off, since afterwards IsRecording would no longer tell whether
    // the caller wants an undo record.
    const bool undoOn = undo.IsRecording();
    const bool saved = undo.SetRecordingSwitch(false);
    CYqList ids;
    ZvUndoShots shots;
    std::vector<ZvDbEntity*> copies;
    int32_t count = 0;
    for (ZvDbEntity* source : dbSelectedEntities(block)) {
        // Locked entities are neither transformed, copied nor counted.
        if (source->IsLocked())
            continue;
        ZvDbEntity* e = source;
        if (copy) {
            e = source->CloneTo(&block);
            if (!e)
                continue;
            if (selectCopies)
                copies.push_back(e);
        }
        if (undoOn) {
            // For a copy this is the identifier of the new entity, not of its source, so the
            // record names what was added.
            static_cast<void>(ids.Append(std::make_unique<CYqObject>(e->id, 0, 0)));
            // The shot opens before Transform and closes after Update, so it holds both sides of
            // the change. A copy has no earlier state to keep.
            if (!copy)
                shots.Begin(*e);
        }
        Transform(*e, x);
        e->Update();
        if (undoOn && !copy)
            shots.Finish(*e);
        // A copy is announced as a new entity, not as a moved one. A quiet block skips the report,
        // so there the modified flag is set by hand.
        if (copy)
            drw.OnEntityAdded(*e, false);
        else if (!block.quiet)
            Report(drw, *e, x);
        else
            drw.modified = true;
        ++count;
    }
    block.UpdateExtents();
    // Back to the saved value rather than to true, for a caller that had recording off, and before
    // the one record of the set is added.
    undo.SetRecordingSwitch(saved);
    if (undoOn && count > 0) {
        if (copy)
            undo.AddSelCopy(ids);
        else
            Record(undo, x, ids, std::move(shots));
    }
    if (copy && selectCopies) {
        block.Unselect();
        for (ZvDbEntity* e : copies)
            block.Selection().SetEntity(*e, true);
    }
    return count;
}

} // namespace

std::vector<ZvDbEntity*> dbSelectedEntities(const ZvDbBlock& block)
{
    std::vector<ZvDbEntity*> out;
    // A negative count would become a huge size in the cast, hence the lower bound of 0.
    out.reserve(static_cast<size_t>(std::max(block.Selection().Count(), 0)));
    for (const ZvEntPtr* node = block.Selection().FirstNode(); node; node = node->NextNode())
        if (node->entity)
            out.push_back(node->entity);
    return out;
}

void ZvDbBlock::SelErase()
{
    CUndoManager& undo = Drawing().UndoManager();
    const bool undoOn = undo.IsRecording();
    CYqList ids;
    for (ZvDbEntity* e : dbSelectedEntities(*this)) {
        if (e->IsLocked())
            continue;
        e->SetDeleted(true); // immortal and erased ones stay as they are
        if (undoOn)
            static_cast<void>(ids.Append(std::make_unique<CYqObject>(e->id, 0, 0)));
        // Comes after the deletion, so that the hatches bounded by this entity are refreshed with
        // it already erased.
        if (e->flags & kEntFlagHatchBoundary)
            UpdateHatchesOf(e);
    }
    UpdateExtents();
    if (undoOn)
        undo.AddSelErase(ids);
    Unselect();
}

int32_t ZvDbBlock::SelMove(double dx, double dy, bool copy, bool selectCopies)
{
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return 0;
    return RunSelXform(*this, {SelXform::Move, {dx, dy}, {}, 0.0}, copy, selectCopies);
}

int32_t ZvDbBlock::SelScale(const CGePoint& base, bool copy, bool selectCopies, double factor)
{
    // A factor of 0 would collapse the entities beyond what undo can reverse; a negative one
    // would mirror them.
    if (!FinitePoint(base) || !std::isfinite(factor) || factor <= 0.0)
        return 0;
    return RunSelXform(*this, {SelXform::Scale, base, {}, factor}, copy, selectCopies);
}

int32_t ZvDbBlock::SelRotate(const CGePoint& centre, bool copy, bool selectCopies, double angle)
{
    if (!FinitePoint(centre) || !std::isfinite(angle))
        return 0;
    return RunSelXform(*this, {SelXform::Rotate, centre, {}, angle}, copy, selectCopies);
}

int32_t ZvDbBlock::SelMirror(const CGePoint& p1, const CGePoint& p2, bool copy, bool selectCopies)
{
    // Two equal points give no mirror line.
    if (!FinitePoint(p1) || !FinitePoint(p2) || (p1.x == p2.x && p1.y == p2.y))
        return 0;
    return RunSelXform(*this, {SelXform::Mirror, p1, p2, 0.0}, copy, selectCopies);
}

// Moves each entity by its own vector so that the chosen side, or the middle, of its extents lands
// on the point. With kAlignLeft and point.x 10, an entity whose left is 4 gets (6, 0) and one
// whose left is 13 gets (-3, 0).
int32_t ZvDbBlock::SelAlign(int32_t alignKind, const CGePoint& point)
{
    if (!FinitePoint(point))
        return 0;
    CUndoManager& undo = Drawing().UndoManager();
    const bool undoOn = undo.IsRecording();
    const bool saved = undo.SetRecordingSwitch(false);
    CYqList moves;
    ZvUndoShots shots;
    int32_t count = 0;
    for (ZvDbEntity* e : dbSelectedEntities(*this)) {
        const CGeRect& ext = e->Extents();
        const double cx = (ext.left + ext.right) / 2.0;
        const double cy = (ext.bottom + ext.top) / 2.0;
        CGePoint d;
        switch (alignKind) {
        case kAlignLeft: d = {point.x - ext.left, 0.0}; break;
        case kAlignRight: d = {point.x - ext.right, 0.0}; break;
        case kAlignTop: d = {0.0, point.y - ext.top}; break;
        case kAlignBottom: d = {0.0, point.y - ext.bottom}; break;
        case kAlignCenter: d = {point.x - cx, point.y - cy}; break;
        case kAlignCenX: d = {point.x - cx, 0.0}; break;
        case kAlignCenY: d = {0.0, point.y - cy}; break;
        default: break;
        }
        if (undoOn)
            shots.Begin(*e);
        e->Move(d);
        e->Update();
        if (undoOn) {
            shots.Finish(*e);
            // The vector is kept per entity, because one common vector, as SelMove records it,
            // could not describe the set.
            static_cast<void>(moves.Append(std::make_unique<CUndoEntMove>(e->id, d.x, d.y)));
        }
        ++count;
    }
    UpdateExtents();
    undo.SetRecordingSwitch(saved);
    if (count > 0) {
        if (undoOn)
            undo.AddSelAlign(moves, std::move(shots));
        Drawing().modified = true;
    }
    return count;
}

void ZvDbBlock::SelSetColor(uint32_t value)
{
    for (ZvDbEntity* e : dbSelectedEntities(*this))
        e->SetColor(value); // a hatch takes it as its fill colour too
}

// The walk makes no test for erased entities, so they are listed too and keep their place when the
// order is put back.
std::vector<uint64_t> dbListOrder(const ZvDbBlock& block)
{
    std::vector<uint64_t> ids;
    for (const ZvDbEntity* e = block.FirstEntity(); e; e = e->NextEntity())
        ids.push_back(e->id);
    return ids;
}

// Closes an order edit: reads the order again and records the pair only when it differs. Sending
// the entity that is already last to the end gives false, no record and no modified flag.
bool dbFinishOrder(ZvDbBlock& block, std::vector<uint64_t> before)
{
    std::vector<uint64_t> after = dbListOrder(block);
    if (after == before)
        return false;
    CUndoManager& undo = block.Drawing().UndoManager();
    if (undo.IsRecording())
        undo.AddOrder(std::move(before), std::move(after));
    block.Drawing().modified = true;
    return true;
}

// Each identifier found goes to the end in turn, so the named entities finish behind the others in
// the given sequence. In a list A B C D the identifiers of C and A give B D C A; a complete list
// gives exactly its own order. Unknown identifiers are passed over.
void ZvDbBlock::ApplyOrder(std::span<const uint64_t> ids)
{
    for (const uint64_t entityId : ids)
        if (ZvDbEntity* e = FindEntityById(entityId))
            entities.MoveToEnd(e);
}

void ZvDbBlock::SelToEnd()
{
    std::vector<uint64_t> before = dbListOrder(*this);
    for (ZvDbEntity* e : dbSelectedEntities(*this))
        entities.MoveToEnd(e);
    dbFinishOrder(*this, std::move(before));
    Unselect();
}

void ZvDbBlock::SelToStart()
{
    std::vector<uint64_t> before = dbListOrder(*this);
    for (ZvDbEntity* e : dbSelectedEntities(*this))
        entities.MoveToStart(e);
    dbFinishOrder(*this, std::move(before));
    Unselect();
}

// Drags the hot grips to the target as one undo group. Nothing between BeginGroup and EndGroup
// returns; an early return added there would leave the group open.
void ZvDbBlock::SelApplyGrip(const CGePoint& target, bool flag1, bool flag2, bool copy)
{
    CUndoManager& undo = Drawing().UndoManager();
    undo.BeginGroup();
    bool changed = false;
    const ZvGrip* first = selection.FirstGrip();
    for (ZvGrip* g = selection.FirstGrip(); g; g = g->NextGrip()) {
        if (!g->hot)
            continue;
        // A grip without an entity stands for the whole selection. One such grip moves, turns or
        // scales everything selected, so the walk ends with it.
        if (!g->entity) {
            if (!selection.WholeMode())
                break;
            if (g->index == 0) {
                SelMove(target.x - g->position.x, target.y - g->position.y, copy, false);
            } else if (g->index == 1) {
                SelRotate(g->position, copy, false, std::atan2(target.y - g->position.y, target.x - g->position.x));
            } else if (g->index >= 2 && g->index < kWholeSelGrips && first) {
                // A selection without size has no frame to scale by: SelScale refuses the factor.
                const CGePoint& base = first->position;
                // The factor is the ratio of the distances from the first grip. With the base at
                // (0, 0), the grip at (3, 4) and the target at (6, 8), from is 5, to is 10 and the
                // factor is 2.
                const double from = std::hypot(g->position.x - base.x, g->position.y - base.y);
                const double to = std::hypot(target.x - base.x, target.y - base.y);
                SelScale(base, copy, false, from > 0.0 ? to / from : 0.0);
            }
            break;
        }
        if (g->locked)
            continue;
        ZvDbEntity* e = g->entity;
        // The copy takes over the drag, and the selected entity stays where it was.
        if (copy) {
            e = e->CloneTo(this);
            if (!e)
                continue;
            Drawing().OnEntityAdded(*e, false);
        }
        // Set anew for each grip, so that whatever happens to them in one round does not reach the
        // next.
        CGePoint point = target;
        double value = std::atan2(target.y - g->base.y, target.x - g->base.x);
        if (Drawing().OnGripDrag(*e, g->index, g->gripKind, point, value, flag1, flag2) == 1)
            continue;
        if (e->PutGrip(g->index, point, value, 1)) {
            e->Update();
            changed = true;
            Drawing().OnGripMove(*e, g->index, g->gripKind, point, value, flag1, flag2);
        }
    }
    undo.EndGroup();
    // Only PutGrip sets changed: the whole-selection edits have already refreshed the extents in
    // RunSelXform.
    if (changed)
        UpdateExtents();
    selection.UpdateGrips(selection.WholeMode());
}
