// Walks shared by the drawing-wide passes: every block of the table, every entity of each in
// list order, and the records an entity uses.
#pragma once

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"

#include <vector>

template <class Fn> void dbForEachBlock(ZvDbDrawing& drw, Fn&& fn)
{
    for (ZvDbBlock* b = drw.Blocks().FirstBlock(); b; b = b->NextBlock())
        fn(*b);
}

// Live entities: their deleted flag is clear.
template <class Fn> void dbForEachLiveEntity(ZvDbDrawing& drw, Fn&& fn)
{
    dbForEachBlock(drw, [&fn](ZvDbBlock& b) {
        for (ZvDbEntity* e = b.FirstEntity(); e; e = e->NextEntity())
            if (!e->IsDeleted())
                fn(*e);
    });
}

// The records the entity names besides its own layer, linetype and filling (db_record_walk.h),
// those of what it owns included.
std::vector<ZvDbTableRecord*> dbEntityUsedRecords(const ZvDbEntity& entity);
// The first used record of the kind, or null: a block reference's block, an image reference's
// image.
ZvDbTableRecord* dbEntityUsedRecord(const ZvDbEntity& entity, uint16_t recordKind);
