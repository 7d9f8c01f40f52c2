// The insert command's process-wide values.
#include "engine/database/db_insert_choices.h"

#include "engine/database/db_block.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_consts.h"
#include "engine/database/db_factory_codes.h"

// The stored handle changes only once the new one is proven: a handle that does not resolve to a
// block record gives false and leaves the earlier choice in place.
bool DbInsertChoices::SetBlock(ApiHandle handle)
{
    if (handle == 0) {
        block = 0;
        return true;
    }
    if (!apiHandleGet<ZvDbTableRecord>(handle, kDbKindBlock))
        return false;
    block = handle;
    return true;
}

void DbInsertChoices::SetBlock(const ZvDbBlock* value)
{
    // No kind check is needed here, since the parameter type already says it is a block.
    block = value ? value->Handle() : ApiHandle{0};
}

ZvDbBlock* DbInsertChoices::Block() const
{
    // Resolved on each call instead of keeping a pointer; the downcast relies on the kind asked
    // for.
    return static_cast<ZvDbBlock*>(apiHandleGet<ZvDbTableRecord>(block, kDbKindBlock));
}

ApiHandle DbInsertChoices::BlockHandle() const
{
    // Goes through Block() so that a stale number is never handed out.
    return Block() ? block : ApiHandle{0};
}

void DbInsertChoices::SetLastReference(const ZvDbBlockRef* reference)
{
    lastReference = reference ? reference->Handle() : ApiHandle{0};
}

ZvDbBlockRef* DbInsertChoices::LastReference() const
{
    return static_cast<ZvDbBlockRef*>(apiHandleGet<ZvDbEntity>(lastReference, kEntTypeBlockRef));
}

ApiHandle DbInsertChoices::LastReferenceHandle() const
{
    return LastReference() ? lastReference : ApiHandle{0};
}

DbInsertChoices& dbInsertChoices()
{
    static DbInsertChoices choices;
    return choices;
}
