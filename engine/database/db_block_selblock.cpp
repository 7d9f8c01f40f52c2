// A block made or refilled from a block's selection, with a reference in its place, the
// selection erased, or kept.
#include "engine/database/db_block.h"

#include "engine/database/db_block_table.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_undo.h"

namespace {

// A selected reference that the target could not hold without holding itself.
bool SelectionLeadsTo(const ZvDbBlock& block, const ZvDbBlock& target)
{
    for (ZvDbEntity* e : dbSelectedEntities(block))
        if (const ZvDbBlockRef* ref = dbAsBlockRef(e); ref && ref->RefBlock())
            if (!dbBlockRefBindable(target, *ref->RefBlock()))
                return true;
    return false;
}

// The existing entities of a block that is refilled go as one recorded erase.
void EraseForRefill(ZvDbBlock& target, CUndoManager& undo)
{
    target.Selection().Clear();
    for (ZvDbEntity* e = target.FirstEntity(); e; e = e->NextEntity()) {
        if (e->IsDeleted())
            continue;
        e->flags |= kEntFlagDeleted;
        if (undo.IsRecording())
            undo.AddEntPropBool(*e, kEntPropDeleted, false, true);
    }
}

} // namespace

ZvDbBlock* ZvDbBlock::SelBlock(const ZvBlockFromSel& params, ZvDbBlockRef** outRef, bool clearSelection)
{
    if (outRef)
        *outRef = nullptr;
    ZvDbBlock* target = params.existing;
    // Refilling this block would erase the entities about to be copied.
    if (target && (target == this || &target->Drawing() != &Drawing() || !target->IsOrdinary()))
        return nullptr;
    if (target && SelectionLeadsTo(*this, *target))
        return nullptr;
    CUndoManager& undo = Drawing().UndoManager();
    undo.BeginGroup();
    if (target)
        EraseForRefill(*target, undo);
    else
        target = Drawing().Blocks().AddBlock(params.name);
    if (!target) {
        undo.EndGroup();
        return nullptr;
    }
    target->SetBasePoint(params.basePoint);
    target->SetDescription(std::u16string_view(params.description).substr(0, kBlockDescriptionMax));
    for (const ZvDbEntity* e : dbSelectedEntities(*this))
        if (ZvDbEntity* copy = e->CloneTo(target); copy && undo.IsRecording())
            undo.AddEntity(*copy);
    ZvDbBlockRef* ref = nullptr;
    if (params.mode == kBlkEntConvert) {
        ref = AddBlockRef(target, params.basePoint, 1.0, 1.0, 0.0);
        SelErase();
    } else if (params.mode == kBlkEntDelete) {
        SelErase();
    } else if (clearSelection) {
        Unselect();
    }
    target->Update();
    if (params.existing)
        Drawing().UpdateBlockRefs(target);
    undo.EndGroup();
    Drawing().modified = true;
    if (outRef)
        *outRef = ref;
    return target;
}
