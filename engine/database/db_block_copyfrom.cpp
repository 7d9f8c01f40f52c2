// ZvDbBlock::CopyEntitiesFrom: the copy of paste, block insertion and drawing import, which
// brings the blocks that copied references show along into another drawing.
#include "engine/database/db_block.h"

#include "engine/database/db_block_ask.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"

namespace {

// Set while a block is being filled, so that a block that shows itself, directly or through
// others, is not filled again from inside its own fill.
class FillingScope {
public:
    explicit FillingScope(bool& flag) : held(flag) { held = true; }
    ~FillingScope() { held = false; }
    FillingScope(const FillingScope&) = delete;
    FillingScope& operator=(const FillingScope&) = delete;

private:
    bool& held;
};

} // namespace

ZvDbBlock* ZvDbBlock::BlockForCopiedRef(const ZvDbBlock& shown, int32_t reloadMode, YqWindowRef window)
{
    ZvDbBlockTable& blocks = Drawing().Blocks();
    bool existed = false;
    ZvDbBlock* target = blocks.AddBlock(shown.Name(), &existed);
    if (!target || target->filling)
        return target;
    bool fill = !existed;
    if (existed && !(target->flags & kBlockFlagCopied))
        fill = reloadMode == kBlockOverwriteYes ||
               (reloadMode == kBlockOverwriteAsk && dlgAskBlockReload(window, target->Name()));
    if (fill)
        target->CopyEntitiesFrom(shown, true, false, reloadMode, window);
    return target;
}

int32_t ZvDbBlock::CopyEntitiesFrom(const ZvDbBlock& source, bool emptyFirst, bool onlyClipboard, int32_t reloadMode,
                                    YqWindowRef window)
{
    // Emptying a block to refill it from itself would lose its entities.
    if (&source == this || filling)
        return 0;
    const FillingScope scope(filling);
    const bool sameObject = &source.Drawing() == &Drawing();
    if (source.Drawing().Id() == Drawing().Id())
        reloadMode = kBlockOverwriteNo;
    if (emptyFirst)
        ClearEntities();

    int32_t copied = 0;
    for (const ZvDbEntity* e = source.FirstEntity(); e; e = e->NextEntity()) {
        if (e->IsDeleted() || (onlyClipboard && !(e->flags & kEntFlagClipboard)))
            continue;
        ZvDbEntity* copy = nullptr;
        if (sameObject) {
            copy = e->CloneTo(this);
        } else {
            ZvDbBlock* shownHere = nullptr;
            if (const ZvDbBlockRef* ref = dbAsBlockRef(e); ref && ref->RefBlock()) {
                shownHere = BlockForCopiedRef(*ref->RefBlock(), reloadMode, window);
                if (!shownHere)
                    continue;
            }
            copy = e->CloneToDrawing(*this);
            if (copy && shownHere)
                if (ZvDbBlockRef* copiedRef = dbAsBlockRef(copy))
                    copiedRef->SetBlock(shownHere);
        }
        if (!copy)
            continue;
        ++copied;
        if (onlyClipboard)
            SelectEnt(*copy, true);
    }

    // A paste adds to a block that keeps its own base point, units and record.
    if (!onlyClipboard) {
        basePoint = source.basePoint;
        units = source.units;
        CopyFrom(source);
    }
    quiet = false;
    flags |= kBlockFlagCopied | kBlockFlagChanged;
    flags &= ~kBlockFlagCopyPending;
    selection.DropGrips();
    for (const ZvEntPtr* node = selection.FirstNode(); node; node = node->NextNode())
        node->entity->flags &= ~kEntFlagClipboard;
    return copied;
}
