// Drawings through the interface, operations on a whole drawing: entities found anywhere in it,
// extended data cleared, fonts measured, purge, explode, limits, the host's undo groups, a layer
// cleared and a filling's lines.
#include "engine/api/api_drawing.h"

#include "engine/api/api_frame.h"
#include "engine/api/api_guard.h"
#include "engine/api/api_text.h"
#include "engine/base/yqid.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_entity_consts.h"
#include "engine/database/db_event.h"
#include "engine/window/wnd_measure.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Lets a host program work on a whole drawing through handles and plain numbers. Every export runs
// its body inside apiGuard, turns its handle into a drawing or record, and answers 0 when that
// fails. The entity lookups walk the block chain and stop at the first hit. Purge, explode and
// layer clearing also refuse a drawing that is in use. Undo depends on call order: a group opened
// by zvDrwUndoRecord must be closed before zvDrwUndo does anything. zvFillSetLine leaves its line
// index in the shared apiDrawingState.
ApiHandle EntityHandle(const ZvDbEntity* entity)
{
    return entity ? entity->Handle() : ApiHandle{0};
}

ZvDbEntity* FindEntityById(const ZvDbDrawing& drawing, uint64_t id)
{
    // Id 0 counts as "no entity" and is answered without a search.
    if (id == 0)
        return nullptr;
    // Blocks are asked in chain order, so if two blocks held the same id, the entity of the
    // earlier one would be returned.
    for (const ZvDbBlock* b = drawing.Blocks().FirstBlock(); b; b = b->NextBlock())
        if (ZvDbEntity* e = b->FindEntityById(id))
            return e;
    return nullptr;
}

// The block the host's undo works on: the visible one, else model space.
ZvDbBlock* UndoBlock(ZvDbDrawing& drawing)
{
    // Still null when the drawing has neither a visible block nor a first one, so the caller has
    // to test the result.
    ZvDbBlock* block = drawing.VisibleBlock();
    return block ? block : drawing.Blocks().FirstBlock();
}

// Destroys the block's entities on the layer; their number. The mark that selects them for the
// block's deletion is also the box mark, which the other entities keep.
int32_t DeleteOnLayer(ZvDbBlock& block, const ZvDbLayer& layer)
{
    // Example: A and C lie on the layer, B lies elsewhere but is box-marked. The loop marks A and
    // C, clears B and remembers it; DeleteMarked then takes A and C, B gets its mark back, and the
    // result is 2.
    std::vector<ZvDbEntity*> boxMarked;
    int32_t marked = 0;
    for (ZvDbEntity* e = block.FirstEntity(); e; e = e->NextEntity()) {
        // An entity on the layer that was box-marked already is counted here too and never enters
        // boxMarked, so that list holds only entities the deletion is not meant to take.
        if (e->Layer() == &layer) {
            e->flags |= kEntFlagMarked;
            ++marked;
        } else if ((e->flags & kEntFlagMarked) != 0) {
            e->flags &= ~kEntFlagMarked;
            boxMarked.push_back(e);
        }
    }
    if (marked > 0)
        block.DeleteMarked();
    // Runs even when nothing was deleted, because the loop above has already taken the mark off
    // these entities.
    for (ZvDbEntity* e : boxMarked)
        e->flags |= kEntFlagMarked;
    return marked;
}

} // namespace

extern "C" ZVAPI ZVHANDLE ZVCALL zvDrwGetEntByID(ZVHANDLE hDrw, int32_t Id)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        const ZvDbDrawing* drawing = apiCheckDrawing(hDrw);
        if (!drawing)
            return ZVHANDLE{0};
        // A negative Id is sign-extended: -1 becomes 0xFFFFFFFFFFFFFFFF. Ids above 2147483647 do
        // not fit the parameter and have to be asked for as text, through zvDrwGetEntByIDH.
        return EntityHandle(FindEntityById(*drawing, static_cast<uint64_t>(static_cast<int64_t>(Id))));
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvDrwGetEntByIDH(ZVHANDLE hDrw, const ZVCHAR* szId)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        const ZvDbDrawing* drawing = apiCheckDrawing(hDrw);
        if (!drawing || apiText(szId).empty())
            return ZVHANDLE{0};
        return EntityHandle(FindEntityById(*drawing, yqHexToId64(apiText(szId))));
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvDrwGetEntByKey(ZVHANDLE hDrw, int32_t Key)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        const ZvDbDrawing* drawing = apiCheckDrawing(hDrw);
        if (!drawing)
            return ZVHANDLE{0};
        // Unlike the id search, key 0 is not singled out here; each block is asked for whatever
        // key the host passes.
        for (const ZvDbBlock* b = drawing->Blocks().FirstBlock(); b; b = b->NextBlock())
            if (ZvDbEntity* e = b->FindEntityByKey(Key))
                return EntityHandle(e);
        return ZVHANDLE{0};
    });
}

// The mode is not used.
extern "C" ZVAPI int32_t ZVCALL zvDrwClearXData(ZVHANDLE hDrw, int32_t ObjType, int32_t /*Mode*/)
{
    return apiGuard(0, [&] {
        ZvDbDrawing* drawing = apiCheckDrawing(hDrw);
        if (!drawing)
            return 0;
        // Type 0 means the drawing itself: its own ClearUserData runs and no table is walked here.
        if (ObjType == 0) {
            drawing->ClearUserData();
            return 1;
        }
        // The range test relies on the numeric order of the kinds, so a kind added between layer
        // and image is accepted automatically. The test must stay ahead of the narrowing below:
        // 65536 plus a listed kind would otherwise shrink to that kind and pass for it.
        const bool listed = (ObjType >= kDbKindLayer && ObjType <= kDbKindImage) || ObjType == kDbKindMlineStyle ||
                            ObjType == kDbKindBlock || ObjType == kApiObjLayout;
        if (!listed)
            return 0;
        // Layouts are kept in the block table, so kApiObjLayout and kDbKindBlock clear the same
        // records.
        const uint16_t kind = ObjType == kApiObjLayout ? kDbKindBlock : static_cast<uint16_t>(ObjType);
        for (ZvDbTableRecord* r = drawing->TableOf(kind)->FirstRecord(); r; r = r->NextRecord())
            r->ClearUserData();
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvDrwUpdateWinFonts(ZVHANDLE hDrw, ZVHANDLE hTStyle)
{
    return apiGuard(0, [&] {
        ZvDbDrawing* drawing = apiCheckDrawing(hDrw);
        if (!drawing)
            return 0;
        // Handle 0 measures the TrueType styles of the whole drawing; any other handle must name a
        // text style, or the call gives 0.
        if (hTStyle == 0) {
            wndMeasureTtfStyles(*drawing);
            return 1;
        }
        auto* style = static_cast<ZvDbTextStyle*>(drawing->RecordFromHandle(hTStyle, kDbKindTextStyle));
        if (!style)
            return 0;
        wndMeasureTtfStyle(*style);
        return 1;
    });
}

// Ordinary blocks nothing uses go, and so do deleted entities while the undo history is empty:
// an undo record may bring a deleted entity back. The number of blocks and entities removed.
extern "C" ZVAPI int32_t ZVCALL zvDrwPurge(ZVHANDLE hDrw)
{
    return apiGuard(0, [&] {
        ZvDbDrawing* drawing = apiCheckDrawing(hDrw);
        if (!drawing || apiDrawingInUse(*drawing))
            return 0;
        int32_t removed = 0;
        // The first call's result only decides whether the second one runs; the number reported
        // comes from PurgeDeleted.
        if (drawing->PurgeUnusedBlocks() > 0)
            removed += drawing->Blocks().PurgeDeleted();
        if (drawing->UndoManager().Records().Empty()) {
            for (ZvDbBlock* b = drawing->Blocks().FirstBlock(); b; b = b->NextBlock()) {
                int32_t deleted = 0;
                // The deleted entities are counted before Purge, while they are still in the
                // chain. With 2 blocks removed above and 3 deleted entities in one remaining
                // block, the export returns 5.
                for (const ZvDbEntity* e = b->FirstEntity(); e; e = e->NextEntity())
                    deleted += e->IsDeleted() ? 1 : 0;
                if (deleted > 0)
                    b->Purge();
                removed += deleted;
            }
        }
        if (removed > 0)
            drawing->modified = true;
        return removed;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvDrwExplode(ZVHANDLE hDrw, int32_t Mode)
{
    return apiGuard(0, [&] {
        ZvDbDrawing* drawing = apiCheckDrawing(hDrw);
        if (!drawing || apiDrawingInUse(*drawing))
            return 0;
        // The result 1 says that the explode ran, not that anything was there to explode.
        drawing->ExplodeAll(Mode);
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvDrwSetLimits(ZVHANDLE hDrw, double Xmin, double Ymin, double Xmax, double Ymax)
{
    return apiGuard(0, [&] {
        ZvDbDrawing* drawing = apiCheckDrawing(hDrw);
        if (!drawing)
            return 0;
        // Any two opposite corners will do: (10, 5) and (0, 20) are stored as 0, 5, 10, 20.
        drawing->limits.SetRect({std::min(Xmin, Xmax), std::min(Ymin, Ymax), std::max(Xmin, Xmax), std::max(Ymin, Ymax)});
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvDrwUndoRecord(ZVHANDLE hDrw, int32_t Mode)
{
    return apiGuard(0, [&] {
        ZvDbDrawing* drawing = apiFindDrawing(hDrw);
        if (!drawing)
            return 0;
        CUndoManager& undo = drawing->UndoManager();
        if (Mode == kApiUndoBegin) {
            // Groups do not nest: a second begin gives 0 and leaves the open group as it is.
            if (undo.IsRecording())
                return 0;
            undo.BeginGroup();
            return 1;
        }
        // An end with no open group falls through to 0, as does an unknown mode.
        if (Mode == kApiUndoEnd && undo.IsRecording()) {
            undo.EndGroup();
            return 1;
        }
        return 0;
    });
}

// Without a visible block (never loaded, or saved since) the undo works on model space.
extern "C" ZVAPI int32_t ZVCALL zvDrwUndo(ZVHANDLE hDrw, int32_t bRedo)
{
    return apiGuard(0, [&] {
        ZvDbDrawing* drawing = apiFindDrawing(hDrw);
        // Refused while an event of the drawing is delivered or the host's group is still open;
        // the host has to end its group first.
        if (!drawing || dbDrawingInDelivery(hDrw) || drawing->UndoManager().IsRecording())
            return 0;
        ZvDbBlock* block = UndoBlock(*drawing);
        if (!block)
            return 0;
        CUndoManager& undo = drawing->UndoManager();
        return (bRedo ? undo.Redo(*block) : undo.Undo(*block)) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvLayerClear(ZVHANDLE hLayer, ZVHANDLE hBlock)
{
    return apiGuard(0, [&] {
        auto* layer = static_cast<ZvDbLayer*>(apiFindRecord(hLayer, kDbKindLayer));
        if (!layer)
            return 0;
        // The drawing is taken from the layer, so the host passes no drawing handle.
        ZvDbDrawing& drawing = layer->Drawing();
        if (apiDrawingInUse(drawing))
            return 0;
        auto* only = static_cast<ZvDbBlock*>(drawing.RecordFromHandle(hBlock, kDbKindBlock));
        int32_t removed = 0;
        for (ZvDbBlock* b = drawing.Blocks().FirstBlock(); b; b = b->NextBlock()) {
            // With only set, just that block is cleared; when it is null, each block of the
            // drawing is.
            if (only && b != only)
                continue;
            removed += DeleteOnLayer(*b, *layer);
        }
        if (removed > 0)
            drawing.modified = true;
        // Also 1 when the layer held nothing; 0 means the layer was not found or its drawing is in
        // use.
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvFillSetLine(ZVHANDLE hFill, int32_t iLine, double Dist, double Angle, double W)
{
    return apiGuard(0, [&] {
        auto* filling = static_cast<ZvDbFilling*>(apiFindRecord(hFill, kDbKindFilling));
        if (!filling || iLine < 0 || iLine > 1)
            return 0;
        // Stored after the range check, so this call leaves only 0 or 1 behind. zvDrwAddFilling
        // reads it to choose which line of a new filling to set.
        apiDrawingState().fillLineIndex = iLine;
        filling->SetLine(iLine, Dist, Angle, W);
        return 1;
    });
}
