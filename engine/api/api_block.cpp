// Blocks through the interface: the entity walks and lookups, and the operations on a whole block
// (view rectangle, paper, update, move, scale, rotate, mirror, clear and purge).
#include "engine/api/api_block.h"

#include "engine/api/api_engine.h"
#include "engine/api/api_guard.h"
#include "engine/api/api_text.h"
#include "engine/base/yqid.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_filling.h"
#include "engine/database/db_kinds.h"
#include "engine/database/db_layer.h"
#include "engine/entities/ent_pline.h"
#include "engine/runtime/api_state.h"

#include <algorithm>
#include <cmath>

// The static_cast relies on the kind given to the lookup: only a record of kind kDbKindBlock may
// come back non-null. Callers still have to test for null before they touch the block.
ZvDbBlock* apiCheckBlock(ApiHandle hBlock)
{
    return static_cast<ZvDbBlock*>(apiCheckRecord(hBlock, kDbKindBlock));
}

// Sets the code and the text together, over the 0 that the block check left. apiAddEntity calls it
// after taking the new entity out again, so a host that gets handle 0 can tell a full table from a
// refused argument.
void apiRefuseFullHandleTable()
{
    ApiState& s = apiState();
    s.errorCode = CAD_ERR_INTERNAL;
    s.customErrorText = yqLangText(u"API_HANDLES_FULL");
}

// An entity without a drawing is left untouched. With no current filling, or one of kind none or
// solid, the figure gets the solid fill, so asking for a filled figure never yields an empty one.
// The add exports call this from the set step of apiAddEntity, while events and undo are off.
void apiApplyFilling(ZvDbEntity& entity)
{
    ZvDbDrawing* drawing = entity.GetDrawing();
    if (!drawing)
        return;
    const auto* current = static_cast<const ZvDbFilling*>(drawing->Fillings().CurrentRecord());
    const bool hatch = current && current->fillKind != kFillTypeNone && current->fillKind != kFillTypeSolid;
    if (hatch)
        entity.SetFilling(const_cast<ZvDbFilling*>(current));
    else
        entity.SetSolidFill();
    entity.SetFillColor(drawing->fillColor);
}

// The state is a function-local static, built on the first call and shared by every caller through
// the reference.
ApiBlockState& apiBlockState()
{
    static ApiBlockState state;
    return state;
}

// Created with a null owner, which is why no block lists it. Ask for it again at each use: the
// reference dies when apiClearScratch puts a new polyline in its place.
ZvDbPolyline& apiScratchPolyline()
{
    ApiBlockState& state = apiBlockState();
    if (!state.scratch)
        state.scratch = ZvDbPolyline::Create(nullptr);
    return *state.scratch;
}

// Any reference taken earlier from apiScratchPolyline dangles after this call. A polyline is made
// even when none existed before.
void apiClearScratch()
{
    // A new polyline, so that its generated points and counters go too; the old one's vertex
    // handles stop resolving with it.
    apiBlockState().scratch = ZvDbPolyline::Create(nullptr);
}

namespace {

// The skip rule of the walks: while the host has not asked for every entity, erased, hidden and
// clip-rectangle entities are passed over.
bool Walked(const ZvDbEntity& e)
{
    // The flag is read at each step, so a change made by the host in the middle of a walk counts
    // from the next entity on.
    if (apiEngine().globals.walkAllEntities)
        return true;
    return !e.IsDeleted() && !e.IsHidden() && e.TypeCode() != kEntTypeClipRect;
}

// The entity passed in is tested first, so callers hand over the first candidate and not the one
// they already returned. With A, erased B and C, the step after A starts at B, rejects it and
// returns C; past the end it returns null.
ZvDbEntity* Forwards(ZvDbEntity* e)
{
    while (e && !Walked(*e))
        e = e->NextEntity();
    return e;
}

// The mirror of Forwards. Previous() gives the list's base link, and the cast back holds because a
// block's list contains entities.
ZvDbEntity* Backwards(ZvDbEntity* e)
{
    while (e && !Walked(*e))
        e = static_cast<ZvDbEntity*>(e->Previous());
    return e;
}

// Called after the geometry has changed, so that the update works on the new coordinates.
void UpdateIf(ZvDbBlock& block, int32_t update)
{
    if (update)
        block.Update();
}

} // namespace

// An empty block and one whose entities are all passed over both give 0 with error code 0; a bad
// block handle gives 0 with code 1.
extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockGetFirstEnt(ZVHANDLE hBlock)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        const ZvDbBlock* block = apiCheckBlock(hBlock);
        return block ? apiEntityHandle(Forwards(block->FirstEntity())) : ZVHANDLE{0};
    });
}

// The block handle only has to be valid; the step follows the links of hEnt itself, within the
// list that entity is in. hEnt need not pass the skip rule, so a walk can go on from an entity
// erased meanwhile if its handle still resolves.
extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockGetNextEnt(ZVHANDLE hBlock, ZVHANDLE hEnt)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        if (!apiCheckBlock(hBlock))
            return ZVHANDLE{0};
        const ZvDbEntity* entity = apiFindEntityArg(hEnt);
        return entity ? apiEntityHandle(Forwards(entity->NextEntity())) : ZVHANDLE{0};
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockGetLastEnt(ZVHANDLE hBlock)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        const ZvDbBlock* block = apiCheckBlock(hBlock);
        return block ? apiEntityHandle(Backwards(static_cast<ZvDbEntity*>(block->Entities().Last())))
                     : ZVHANDLE{0};
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockGetPrevEnt(ZVHANDLE hBlock, ZVHANDLE hEnt)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        if (!apiCheckBlock(hBlock))
            return ZVHANDLE{0};
        const ZvDbEntity* entity = apiFindEntityArg(hEnt);
        return entity ? apiEntityHandle(Backwards(static_cast<ZvDbEntity*>(entity->Previous()))) : ZVHANDLE{0};
    });
}

// The skip rule of the walks is not applied to the lookups by id or key.
extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockGetEntByID(ZVHANDLE hBlock, int32_t Id)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        const ZvDbBlock* block = apiCheckBlock(hBlock);
        if (!block || Id == 0)
            return ZVHANDLE{0};
        // Going through int64_t extends the sign: -2 searches for 0xFFFFFFFFFFFFFFFE, not for
        // 0x00000000FFFFFFFE.
        return apiEntityHandle(block->FindEntityById(static_cast<uint64_t>(static_cast<int64_t>(Id))));
    });
}

// The hexadecimal text can name a full 64-bit id, which the int32_t of zvBlockGetEntByID cannot.
// Empty text and text that converts to 0 both mean no id, and no search is made.
extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockGetEntByIDH(ZVHANDLE hBlock, const ZVCHAR* szId)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        const ZvDbBlock* block = apiCheckBlock(hBlock);
        if (!block || apiText(szId).empty())
            return ZVHANDLE{0};
        const uint64_t id = yqHexToId64(apiText(szId));
        return id == 0 ? ZVHANDLE{0} : apiEntityHandle(block->FindEntityById(id));
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockGetEntByKey(ZVHANDLE hBlock, int32_t Key)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        const ZvDbBlock* block = apiCheckBlock(hBlock);
        return block ? apiEntityHandle(block->FindEntityByKey(Key)) : ZVHANDLE{0};
    });
}

// The edges lie half a size either side of the centre: Xcen 10 and Width 4 give 8 to 12. They are
// not sorted here, so left stays below right only for a positive size.
extern "C" ZVAPI int32_t ZVCALL zvBlockSetViewRect(ZVHANDLE hBlock, double Xcen, double Ycen, double Width,
                                                   double Height)
{
    return apiGuard(0, [&] {
        return apiBlockDo(hBlock, [&](ZvDbBlock& block) {
            block.view = {Xcen - Width / 2.0, Ycen - Height / 2.0, Xcen + Width / 2.0, Ycen + Height / 2.0};
        });
    });
}

// Takes the corners in either order: Lef 10 and Rig 2 are stored as left 2 and right 10.
extern "C" ZVAPI int32_t ZVCALL zvBlockSetViewRect2(ZVHANDLE hBlock, double Lef, double Bot, double Rig, double Top)
{
    return apiGuard(0, [&] {
        return apiBlockDo(hBlock, [&](ZvDbBlock& block) {
            block.view = {std::min(Lef, Rig), std::min(Bot, Top), std::max(Lef, Rig), std::max(Bot, Top)};
        });
    });
}

// A block that is not a paper layout is refused with 0 while the error code stays 0, since the
// handle itself was good.
extern "C" ZVAPI int32_t ZVCALL zvBlockSetPaperSize(ZVHANDLE hBlock, int32_t PaperSize, int32_t Orient, double Width,
                                                    double Height)
{
    return apiGuard(0, [&] {
        ZvDbBlock* block = apiCheckBlock(hBlock);
        if (!block || !block->IsPaperLayout())
            return 0;
        return block->SetPaper(PaperSize, Width, Height, Orient != 0) ? 1 : 0;
    });
}

// With an entity of the handle, that entity is brought up to date; otherwise the whole block.
extern "C" ZVAPI int32_t ZVCALL zvBlockUpdate(ZVHANDLE hBlock, int32_t bUpdEnts, ZVHANDLE hNewEnt)
{
    return apiGuard(0, [&] {
        return apiBlockDo(hBlock, [&](ZvDbBlock& block) {
            if (ZvDbEntity* entity = apiFindEntityArg(hNewEnt)) {
                if (bUpdEnts)
                    entity->Update();
                // The extents are recomputed even when bUpdEnts is 0, and after the update when it
                // is not, so they follow the refreshed geometry.
                block.UpdateExtents(entity);
            } else {
                if (bUpdEnts)
                    block.Update();
                block.UpdateExtents();
            }
            block.Selection().UpdateGrips(false);
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvBlockMove(ZVHANDLE hBlock, double dX, double dY, int32_t bUpdate)
{
    return apiGuard(0, [&] {
        return apiBlockDo(hBlock, [&](ZvDbBlock& block) {
            block.MoveAll(dX, dY);
            UpdateIf(block, bUpdate);
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvBlockScale(ZVHANDLE hBlock, double X, double Y, double Scale, int32_t bUpdate)
{
    return apiGuard(0, [&] {
        return apiBlockDo(hBlock, [&](ZvDbBlock& block) {
            block.ScaleAll({X, Y}, Scale, Scale);
            UpdateIf(block, bUpdate);
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvBlockRotate(ZVHANDLE hBlock, double X, double Y, double Angle, int32_t bUpdate)
{
    return apiGuard(0, [&] {
        return apiBlockDo(hBlock, [&](ZvDbBlock& block) {
            block.RotateAll({X, Y}, Angle);
            UpdateIf(block, bUpdate);
        });
    });
}

// Two equal points give no line to mirror about: nothing changes.
extern "C" ZVAPI int32_t ZVCALL zvBlockMirror(ZVHANDLE hBlock, double X1, double Y1, double X2, double Y2,
                                              int32_t bUpdate)
{
    return apiGuard(0, [&] {
        return apiBlockDo(hBlock, [&](ZvDbBlock& block) {
            // The comparison is exact, so points a hair apart still define a line. The return
            // leaves only the lambda: the export still answers 1, but the update asked for is not
            // run.
            if (X1 == X2 && Y1 == Y2)
                return;
            // Only erased entities are left out; hidden ones are mirrored too, unlike in the
            // walks.
            for (ZvDbEntity* e = block.FirstEntity(); e; e = e->NextEntity())
                if (!e->IsDeleted())
                    e->Mirror({X1, Y1}, {X2, Y2});
            UpdateIf(block, bUpdate);
        });
    });
}

// The entities go for good: their handles stop resolving and the undo history forgets them.
extern "C" ZVAPI int32_t ZVCALL zvBlockClear(ZVHANDLE hBlock, ZVHANDLE hLayer)
{
    return apiGuard(0, [&] {
        ZvDbBlock* found = apiCheckBlock(hBlock);
        // Tested before anything is touched. A null block falls through to apiBlockDo, which
        // answers 0.
        if (found && apiDrawingInUse(found->Drawing()))
            return 0;
        return apiBlockDo(hBlock, [&](ZvDbBlock& block) {
            const auto* layer = static_cast<const ZvDbLayer*>(apiFindRecord(hLayer, kDbKindLayer));
            // The selection is dropped first, so that it does not hold entities that are about to
            // be destroyed.
            block.Unselect();
            // With a layer, the drawing counts as modified only if something was removed; without
            // one it does so even for an empty block.
            if (block.Clear(layer) > 0 || !layer)
                block.Drawing().modified = true;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvBlockPurge(ZVHANDLE hBlock)
{
    return apiGuard(0, [&] {
        ZvDbBlock* found = apiCheckBlock(hBlock);
        if (found && apiDrawingInUse(found->Drawing()))
            return 0;
        return apiBlockDo(hBlock, [&](ZvDbBlock& block) {
            if (block.Purge() > 0)
                block.Drawing().modified = true;
        });
    });
}
