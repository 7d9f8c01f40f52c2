// Drawings through the interface, the tables as a whole: walking, counting, sorting, finding and
// deleting records, and the renumbering of identifiers a host did not set.
#include "engine/api/api_drawing.h"

#include "engine/api/api_frame.h"
#include "engine/api/api_guard.h"
#include "engine/api/api_text.h"
#include "engine/api/api_window.h"
#include "engine/base/yqid.h"
#include "engine/database/db_block.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_drawing_passes.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_event.h"

#include <cstdint>

namespace {

// Serves a host's walks, counts, sorts, lookups and deletions over a drawing's symbol tables.
// Exports that touch records check the drawing handle first, then reach a table through
// TableOfKind or a record through RecordOf, and answer 0 when either gives nothing. Layouts have
// no table of their own: they are the blocks of the block table whose IsLayout holds, so layout
// requests filter that table. The walk keeps one piece of shared state, objectWalkMode, which
// zvDrwGetFirstObject sets for blocks and layouts and zvDrwGetNextObject reads, so a walk must
// start with the former.
bool IsLayoutBlock(const ZvDbBlock* block)
{
    return block && block->IsLayout();
}

// The table of an interface kind: 10 and 11 both name the block table; null for any other.
ZvDbSymbolTable* TableOfKind(ZvDbDrawing& drawing, int32_t kind)
{
    // The layout kind, 11, lies above kDbKindBlock, so it has to be taken before the range check
    // below would refuse it; 12 or 0 ends there with null.
    if (kind == kApiObjLayout)
        return &drawing.Blocks();
    if (kind < 1 || kind > kDbKindBlock)
        return nullptr;
    // The range check has already bounded kind, so narrowing it to 16 bits cannot turn a wrong
    // number into a valid kind.
    return drawing.TableOf(static_cast<uint16_t>(kind));
}

// The search begins at the successor of the given block, so passing the layout last returned moves
// the walk on instead of repeating it. Null gives null.
ZvDbBlock* NextLayoutAfter(const ZvDbBlock* block)
{
    for (ZvDbBlock* b = block ? block->NextBlock() : nullptr; b; b = b->NextBlock())
        if (b->IsLayout())
            return b;
    return nullptr;
}

// A record of any kind of this drawing.
ZvDbTableRecord* RecordOf(const ZvDbDrawing& drawing, ApiHandle handle)
{
    ZvDbTableRecord* record = apiFindRecord(handle);
    // A handle can be valid and still belong to another open drawing; comparing the owner keeps
    // one drawing's call from walking or deleting another's records.
    return record && &record->Drawing() == &drawing ? record : nullptr;
}

// The identifier as the interface gives it: a 32-bit value widened with its sign.
uint64_t Widened(int32_t id)
{
    // Going through int64_t keeps the sign: -2 becomes 0xFFFFFFFFFFFFFFFE, where a cast by way of
    // uint32_t would give 0x00000000FFFFFFFE and miss the record.
    return static_cast<uint64_t>(static_cast<int64_t>(id));
}

ZvDbTableRecord* FindById(ZvDbDrawing& drawing, int32_t kind, uint64_t id)
{
    ZvDbSymbolTable* table = TableOfKind(drawing, kind);
    // Identifier 0 never matches a record, and neither does a kind without a table.
    return table && id != 0 ? table->FindById(id) : nullptr;
}

// Whether an entity uses the record, a deleted one included: an undo may bring it back.
bool EntityUses(const ZvDbDrawing& drawing, const ZvDbTableRecord& record)
{
    // Walks the entities of every block, not just the visible one, and compares addresses, so it
    // costs a full pass over the drawing when nothing matches.
    for (const ZvDbBlock* b = drawing.Blocks().FirstBlock(); b; b = b->NextBlock()) {
        for (const ZvDbEntity* e = b->FirstEntity(); e; e = e->NextEntity()) {
            if (e->Layer() == &record || e->Linetype() == &record || e->Filling() == &record)
                return true;
            for (const ZvDbTableRecord* used : dbEntityUsedRecords(*e))
                if (used == &record)
                    return true;
        }
    }
    return false;
}

// Whether anything of the drawing still uses the record: an entity, another record, a drawing
// window or the drawing's visible block. Such a record is kept, so that nothing points at a
// freed one.
bool RecordInUse(ZvDbDrawing& drawing, ZvDbTableRecord& record)
{
    // Reserved records are refused before any counting, whatever uses them.
    if (record.IsReserved())
        return true;
    // The count must run before usageCount is read, or the answer would rest on figures from
    // before the latest edits.
    drawing.CountRecordUsage();
    if (record.usageCount > 0 || EntityUses(drawing, record))
        return true;
    if (record.kind == kDbKindBlock) {
        const auto& block = static_cast<const ZvDbBlock&>(record);
        // A block can be held without any record or entity pointing at it by the tests above:
        // through a block reference, as the drawing's visible block, or by a window showing it.
        return dbBlockIsReferenced(block) || drawing.VisibleBlock() == &block || apiWindowShowsBlock(block);
    }
    return false;
}

} // namespace

extern "C" ZVAPI ZVHANDLE ZVCALL zvDrwGetFirstObject(ZVHANDLE hDrw, int32_t ObjType)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        ZvDbDrawing* drawing = apiCheckDrawing(hDrw);
        if (!drawing || ObjType == kDbKindMlineStyle)
            return ZVHANDLE{0};
        if (ObjType == kApiObjLayout) {
            // The mode is needed because a layout's handle is also a block's handle:
            // zvDrwGetNextObject could not tell from it which walk is running. Starting the other
            // walk midway switches both.
            apiDrawingState().objectWalkMode = 1;
            return apiRecordHandle(NextLayoutAfter(drawing->Blocks().FirstBlock()));
        }
        if (ObjType == kDbKindBlock)
            apiDrawingState().objectWalkMode = 0;
        ZvDbSymbolTable* table = TableOfKind(*drawing, ObjType);
        return table ? apiRecordHandle(table->FirstRecord()) : ZVHANDLE{0};
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvDrwGetNextObject(ZVHANDLE hDrw, ZVHANDLE hObject)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        ZvDbDrawing* drawing = apiCheckDrawing(hDrw);
        if (!drawing)
            return ZVHANDLE{0};
        ZvDbTableRecord* record = RecordOf(*drawing, hObject);
        if (!record || record->kind == kDbKindMlineStyle)
            return ZVHANDLE{0};
        if (record->kind != kDbKindBlock)
            return apiRecordHandle(record->NextRecord());
        const auto* block = static_cast<const ZvDbBlock*>(record);
        // Only block records look at the mode; in mode 0 each block follows, layouts included,
        // while in mode 1 a block that is no layout ends the walk.
        if (apiDrawingState().objectWalkMode == 0)
            return apiRecordHandle(block->NextBlock());
        return IsLayoutBlock(block) ? apiRecordHandle(NextLayoutAfter(block)) : ZVHANDLE{0};
    });
}

extern "C" ZVAPI int32_t ZVCALL zvDrwCountObjects(ZVHANDLE hDrw, int32_t ObjType)
{
    return apiGuard(0, [&] {
        ZvDbDrawing* drawing = apiCheckDrawing(hDrw);
        ZvDbSymbolTable* table = drawing ? TableOfKind(*drawing, ObjType) : nullptr;
        if (!table)
            return 0;
        if (ObjType != kApiObjLayout)
            return static_cast<int32_t>(table->Count());
        int32_t count = 0;
        for (const ZvDbBlock* b = drawing->Blocks().FirstBlock(); b; b = b->NextBlock())
            count += IsLayoutBlock(b) ? 1 : 0;
        return count;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvDrwSortObjects(ZVHANDLE hDrw, int32_t ObjType)
{
    return apiGuard(0, [&] {
        ZvDbDrawing* drawing = apiCheckDrawing(hDrw);
        ZvDbSymbolTable* table = drawing ? TableOfKind(*drawing, ObjType) : nullptr;
        if (!table)
            return 0;
        // For the layout kind this sorts the whole block table, since both kinds share it.
        table->SortByPriority();
        if (ObjType == kDbKindLayer)
            drawing->Layers().FireLayersChanged();
        return 1;
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvDrwGetObjectByID(ZVHANDLE hDrw, int32_t ObjType, int32_t Id)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        ZvDbDrawing* drawing = apiCheckDrawing(hDrw);
        if (!drawing)
            return ZVHANDLE{0};
        // The marker value is a command, not an identifier: it renumbers the table of the kind
        // asked for, or with -1 those from layer to dimension style, and the answer is 0 even
        // then.
        if (Id != kTableIdSetMarker)
            return apiRecordHandle(FindById(*drawing, ObjType, Widened(Id)));
        for (int32_t kind = kDbKindLayer; kind <= kDbKindDimStyle; ++kind)
            if (ObjType == kind || ObjType == -1)
                TableOfKind(*drawing, kind)->RenumberRecords();
        return ZVHANDLE{0};
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvDrwGetObjectByIDH(ZVHANDLE hDrw, int32_t ObjType, const ZVCHAR* szId)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        ZvDbDrawing* drawing = apiCheckDrawing(hDrw);
        if (!drawing || apiText(szId).empty())
            return ZVHANDLE{0};
        // Hexadecimal text reaches identifiers wider than the 32 bits zvDrwGetObjectByID can take,
        // and no sign widening is applied.
        return apiRecordHandle(FindById(*drawing, ObjType, yqHexToId64(apiText(szId))));
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvDrwGetObjectByName(ZVHANDLE hDrw, int32_t ObjType, const ZVCHAR* szName)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        ZvDbDrawing* drawing = apiCheckDrawing(hDrw);
        if (!drawing)
            return ZVHANDLE{0};
        // Layouts are looked up by caption, the other kinds by record name.
        if (ObjType == kApiObjLayout)
            return apiRecordHandle(drawing->Blocks().FindLayoutByCaption(apiText(szName)));
        ZvDbSymbolTable* table = ObjType == kDbKindMlineStyle ? nullptr : TableOfKind(*drawing, ObjType);
        return table ? apiRecordHandle(table->FindByName(apiText(szName))) : ZVHANDLE{0};
    });
}

// A record that anything still uses is kept (0, nothing changed).
extern "C" ZVAPI int32_t ZVCALL zvDrwDeleteObject(ZVHANDLE hDrw, ZVHANDLE hObject)
{
    return apiGuard(0, [&] {
        ZvDbDrawing* drawing = apiCheckDrawing(hDrw);
        if (!drawing || apiDrawingInUse(*drawing))
            return 0;
        ZvDbTableRecord* record = RecordOf(*drawing, hObject);
        // RecordInUse stands last because it recounts usage and may walk all entities; the cheap
        // refusals spare that work.
        if (!record || record->kind == kDbKindMlineStyle || RecordInUse(*drawing, *record))
            return 0;
        bool deleted = false;
        switch (record->kind) {
        case kDbKindLayer:
            deleted = drawing->Layers().DeleteLayer(static_cast<ZvDbLayer*>(record));
            if (deleted) {
                // The sorted index is rebuilt before the event fires, so listeners that read the
                // layers see it without the deleted one.
                drawing->Layers().BuildSortedIndex();
                drawing->Layers().FireLayersChanged();
            }
            break;
        case kDbKindBlock:
            deleted = drawing->Blocks().DeleteRecord(record);
            break;
        case kDbKindLinetype:
        case kDbKindTextStyle:
        case kDbKindPntStyle:
            deleted = TableOfKind(*drawing, record->kind)->DeleteRecord(record);
            break;
        default:
            deleted = TableOfKind(*drawing, record->kind)->DeleteObject(record);
            break;
        }
        // A refused deletion leaves the modified flag as it was.
        if (deleted)
            drawing->modified = true;
        return deleted ? 1 : 0;
    });
}

// Records are deleted one by one with zvDrwDeleteObject.
extern "C" ZVAPI int32_t ZVCALL zvDrwDeleteUnused(ZVHANDLE, int32_t)
{
    return apiGuard(0, [] { return 0; });
}
