// The preview entity of a drawing command and the block its run holds quiet.
#include "engine/window/wnd_cmd.h"

#include "engine/database/db_block.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_entity_consts.h"
#include "engine/database/db_kinds.h"

ZvDbBlock* CBaseCmd::HeldBlock() const
{
    // Null once the block has been freed. The lookup asks for the block kind, which is what makes
    // the downcast below valid.
    ZvDbTableRecord* record =
        heldBlock ? apiHandles().Get<ZvDbTableRecord>(heldBlock, ZvDbTableRecord::kHandleKind, kDbKindBlock) : nullptr;
    return static_cast<ZvDbBlock*>(record);
}

ZvDbEntity* CBaseCmd::Preview() const
{
    return preview ? apiHandles().Get<ZvDbEntity>(preview, ZvDbEntity::kHandleKind) : nullptr;
}

void CBaseCmd::HoldQuiet(ZvDbBlock& block)
{
    // The earlier hold is undone before the new state is read. Holding the same block twice would
    // otherwise save true as its old state, and FinishRun would leave it quiet for good.
    if (ZvDbBlock* held = HeldBlock())
        held->quiet = heldWasQuiet;
    heldBlock = block.Handle();
    heldWasQuiet = block.quiet;
    block.quiet = true;
}

void CBaseCmd::SetPreview(ZvDbEntity* entity)
{
    preview = 0;
    if (!entity)
        return;
    entity->flags |= kEntFlagHidden;
    preview = entity->Handle();
}

void CBaseCmd::FinishRun()
{
    // The preview is removed while the block is still quiet; only then does the block get its old
    // state back. A second call finds both handles 0 and changes nothing more.
    ZvDbBlock* held = HeldBlock();
    if (ZvDbEntity* shown = Preview(); shown && shown->Block())
        shown->Block()->RemoveEntity(*shown);
    preview = 0;
    if (held)
        held->quiet = heldWasQuiet;
    heldBlock = 0;
    heldWasQuiet = false;
    step = 0;
}
