// A block's selection through the interface: selecting, the host's walk of the selection (one
// cursor per block, which every change of the selection ends), and the edits of the selection;
// then the order of the entity list, travel paths, their jumps and markers.
#include "engine/api/api_block.h"

#include "engine/api/api_drawing.h"
#include "engine/api/api_guard.h"
#include "engine/api/api_text.h"
#include "engine/base/progressbox.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_marker.h"
#include "engine/entities/ent_attrib.h"
#include "engine/entities/ent_pline.h"
#include "engine/window/wnd_state.h"

#include <memory>
#include <string>

namespace {

// Block names of a selection block keep at most this many characters.
constexpr size_t kSelBlockNameMax = 158;
// The travel path is taken only when it is this many times shorter.
constexpr double kTspThreshold = 1.1;

// The layer argument of the path exports: 0 is the drawing's current layer.
const ZvDbLayer* PathLayer(ZvDbBlock& block, ZVHANDLE hLayer)
{
    if (hLayer == 0)
        return static_cast<const ZvDbLayer*>(block.Drawing().Layers().CurrentRecord());
    // Asking for the layer kind is what makes the downcast valid. The result can be null, and both
    // path exports answer zero for that.
    return static_cast<const ZvDbLayer*>(apiFindRecord(hLayer, kDbKindLayer));
}

// The order of the list by layers (with a progress box when the host names a window) or by sort
// key.
void Sort(ZvDbBlock& block, bool byLayers, uintptr_t hWnd)
{
    // Owned by this function, so the box lasts exactly as long as the sort and also goes away if
    // the sort throws.
    std::unique_ptr<ProgressBox> progress;
    // Sorting by key shows no box even when a window is given. The window handle only switches the
    // box on; its value is not passed further.
    if (byLayers && hWnd != 0)
        progress = std::make_unique<ProgressBox>(apiMakeProgressView());
    // Without a box the pointer is null, and the sort runs without progress.
    block.SortEntities(progress.get(), byLayers);
}

} // namespace

extern "C" ZVAPI int32_t ZVCALL zvBlockUnselect(ZVHANDLE hBlock)
{
    return apiGuard(0, [&] {
        return apiBlockDo(hBlock, [](ZvDbBlock& block) {
            block.Unselect();
            // Ends the host's walk, so that a following zvBlockGetNextSel answers 0 instead of
            // continuing through a selection that has been emptied.
            block.Selection().StopWalk();
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvBlockSelectEnt(ZVHANDLE hBlock, ZVHANDLE hEntity, int32_t bSelect)
{
    return apiGuard(0, [&] {
        ZvDbBlock* block = apiCheckBlock(hBlock);
        if (!block)
            return 0;
        // Entity handle 0 stands for the whole block: bSelect then chooses between selecting
        // everything and clearing the selection. It is tested before the lookup, which would
        // otherwise have to resolve 0 as an entity.
        if (hEntity == 0) {
            if (bSelect)
                block->SelectAll();
            else
                block->Unselect();
            // Both branches replace the selection as a whole, so a cursor from an earlier walk has
            // no meaning any more.
            block->Selection().StopWalk();
            return 1;
        }
        ZvDbEntity* entity = apiFindEntityArg(hEntity);
        if (!entity)
            return 0;
        // The answer 1 says that the entity was found and the call made, not that its state
        // changed.
        block->SelectEnt(*entity, bSelect != 0);
        return 1;
    });
}

// Puts the block's cursor at the start of the selection. A host calls this once and then
// zvBlockGetNextSel until it answers 0; calling it again restarts the walk.
extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockGetFirstSel(ZVHANDLE hBlock)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        ZvDbBlock* block = apiCheckBlock(hBlock);
        return block ? apiEntityHandle(block->Selection().WalkFirst()) : ZVHANDLE{0};
    });
}

// A block whose walk has ended, or was never begun, answers 0 without a check.
extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockGetNextSel(ZVHANDLE hBlock)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        // A plain lookup comes first, because the walking state has to be read before deciding
        // whether apiCheckBlock runs at all.
        auto* block = static_cast<ZvDbBlock*>(apiFindRecord(hBlock, kDbKindBlock));
        if (!block || !block->Selection().Walking())
            return ZVHANDLE{0};
        // The result is not needed, since the block is already at hand; the call is made only for
        // the check itself.
        apiCheckBlock(hBlock);
        return apiEntityHandle(block->Selection().WalkNext());
    });
}

// The first live reference whose attribute of the tag holds exactly the value; with the select
// flag every such reference is selected too.
extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockGetBlkRefByTag(ZVHANDLE hBlock, const ZVCHAR* szTag, const ZVCHAR* szValue,
                                                       int32_t bSelect)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        ZvDbBlock* block = apiCheckBlock(hBlock);
        if (!block)
            return ZVHANDLE{0};
        ZvDbEntity* first = nullptr;
        // The list also holds deleted entities, which is why each one is tested below. Matches are
        // met in list order, and that order decides which reference is returned.
        for (ZvDbEntity* e = block->FirstEntity(); e; e = e->NextEntity()) {
            const auto* ref = dynamic_cast<const ZvDbBlockRef*>(e);
            if (!ref || e->IsDeleted() || !ref->HoldsAttribDefs())
                continue;
            // The cast gives null both when no attribute has the tag and when the object found is
            // of another type, so one test covers both.
            const auto* attrib = dynamic_cast<const ZvDbAttrib*>(ref->FindAttrib(apiText(szTag)));
            if (!attrib || attrib->Value() != apiText(szValue))
                continue;
            // Kept from the first match only, because with bSelect the loop runs on and later
            // matches must not replace it.
            if (!first)
                first = e;
            // With three matching references and bSelect set, all three are selected and the first
            // is returned. Without it the loop stops at the first, and nothing is selected.
            if (!bSelect)
                break;
            // Nothing here clears the selection beforehand; a host that wants only the matches
            // calls zvBlockUnselect first.
            block->SelectEnt(*e, true);
        }
        return apiEntityHandle(first);
    });
}

extern "C" ZVAPI int32_t ZVCALL zvBlockSelErase(ZVHANDLE hBlock)
{
    return apiGuard(0, [&] {
        return apiBlockDo(hBlock, [](ZvDbBlock& block) { block.SelErase(); });
    });
}

// With bCopy and bNewSelect any non-zero value counts as true, here and in the scale, rotate and
// mirror exports.
extern "C" ZVAPI int32_t ZVCALL zvBlockSelMove(ZVHANDLE hBlock, double dX, double dY, int32_t bCopy,
                                               int32_t bNewSelect)
{
    return apiGuard(0, [&] {
        return apiBlockDo(hBlock, [&](ZvDbBlock& block) { block.SelMove(dX, dY, bCopy != 0, bNewSelect != 0); });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvBlockSelScale(ZVHANDLE hBlock, double X0, double Y0, double Scal, int32_t bCopy,
                                                int32_t bNewSelect)
{
    return apiGuard(0, [&] {
        // SelScale takes the factor last, after the two flags, while the export has it right after
        // the base point. SelRotate below orders its angle the same way.
        return apiBlockDo(hBlock, [&](ZvDbBlock& block) { block.SelScale({X0, Y0}, bCopy != 0, bNewSelect != 0, Scal); });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvBlockSelRotate(ZVHANDLE hBlock, double X0, double Y0, double Angle, int32_t bCopy,
                                                 int32_t bNewSelect)
{
    return apiGuard(0, [&] {
        return apiBlockDo(hBlock, [&](ZvDbBlock& block) { block.SelRotate({X0, Y0}, bCopy != 0, bNewSelect != 0, Angle); });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvBlockSelMirror(ZVHANDLE hBlock, double X1, double Y1, double X2, double Y2,
                                                 int32_t bCopy, int32_t bNewSelect)
{
    return apiGuard(0, [&] {
        return apiBlockDo(hBlock, [&](ZvDbBlock& block) {
            // The two points are passed in the host's order as the ends of the mirror line.
            block.SelMirror({X1, Y1}, {X2, Y2}, bCopy != 0, bNewSelect != 0);
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvBlockSelExplode(ZVHANDLE hBlock)
{
    return apiGuard(0, [&] {
        return apiBlockDo(hBlock, [](ZvDbBlock& block) { block.SelExplode(); });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvBlockSelSplit(ZVHANDLE hBlock, int32_t nParts)
{
    return apiGuard(0, [&] {
        // The number of parts is not limited here, so any bounds on it are up to SelSplit.
        return apiBlockDo(hBlock, [&](ZvDbBlock& block) { block.SelSplit(nParts); });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvBlockSelAlign(ZVHANDLE hBlock, int32_t Mode, double X, double Y)
{
    return apiGuard(0, [&] {
        return apiBlockDo(hBlock, [&](ZvDbBlock& block) { block.SelAlign(Mode, {X, Y}); });
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockSelJoin(ZVHANDLE hBlock, double Delta)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        ZvDbBlock* block = apiCheckBlock(hBlock);
        if (!block)
            return ZVHANDLE{0};
        ZvDbPolyline* made = nullptr;
        // Success is judged by the return value; the polyline comes back through the pointer,
        // which starts as null.
        if (!block->SelJoin(&made, Delta))
            return ZVHANDLE{0};
        return apiEntityHandle(made);
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockSelBlock(ZVHANDLE hBlock, const ZVCHAR* szName, double X, double Y,
                                                 int32_t Mode, int32_t bOverwrite)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        ZvDbBlock* block = apiCheckBlock(hBlock);
        // An empty selection is refused before the name is looked up, so no block is made from
        // nothing.
        if (!block || block->CountSelectedEntities() == 0)
            return ZVHANDLE{0};
        ZvBlockFromSel params;
        // The name is cut before the lookup, so that FindBlock searches for the name the block
        // will really get: of 200 characters the first 158 count. Two long names that differ only
        // after that are the same block.
        params.name = std::u16string(apiText(szName).substr(0, kSelBlockNameMax));
        params.basePoint = {X, Y};
        params.mode = Mode;
        params.existing = block->Drawing().Blocks().FindBlock(params.name);
        // This refusal comes before SelBlock, so the drawing is still unchanged. With bOverwrite
        // the block found goes along in params.existing, which is null for a new name.
        if (params.existing && !bOverwrite)
            return ZVHANDLE{0};
        ZvDbBlockRef* ref = nullptr;
        ZvDbBlock* made = block->SelBlock(params, &ref, true);
        if (!made)
            return ZVHANDLE{0};
        // The kind of handle returned depends on Mode: the convert mode gives the reference put in
        // place of the entities, every other mode the block record. The host has to treat the
        // result accordingly.
        if (Mode == kBlkEntConvert)
            return apiEntityHandle(ref);
        return apiRecordHandle(made);
    });
}

extern "C" ZVAPI int32_t ZVCALL zvBlockOrderByLayers(ZVHANDLE hBlock, uintptr_t hWnd)
{
    return apiGuard(0, [&] {
        return apiBlockDo(hBlock, [&](ZvDbBlock& block) { Sort(block, true, hWnd); });
    });
}

// The window matters only together with bByLayers. With that flag set this does the same as
// zvBlockOrderByLayers.
extern "C" ZVAPI int32_t ZVCALL zvBlockSortEnts(ZVHANDLE hBlock, int32_t bByLayers, uintptr_t hWnd)
{
    return apiGuard(0, [&] {
        return apiBlockDo(hBlock, [&](ZvDbBlock& block) { Sort(block, bByLayers != 0, hWnd); });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvBlockSortTSP(ZVHANDLE hBlock, ZVHANDLE hLayer, uintptr_t /*hWnd*/)
{
    return apiGuard(0, [&] {
        ZvDbBlock* block = apiCheckBlock(hBlock);
        if (!block)
            return 0;
        const ZvDbLayer* layer = PathLayer(*block, hLayer);
        if (!layer)
            return 0;
        // With a threshold of 1.1, a path of 100 replacing one of 150 is 1.5 times shorter and is
        // taken, while one replacing 105 is not. The export answers 1 in either case, so the
        // answer does not tell whether the order changed.
        block->SortTSP(layer, nullptr, nullptr, nullptr, nullptr, nullptr, kTspThreshold);
        return 1;
    });
}

// A refused block or layer also gives 0.0, which the host cannot tell from a path without jumps.
extern "C" ZVAPI double ZVCALL zvBlockGetJumpsLen(ZVHANDLE hBlock, ZVHANDLE hLayer, uintptr_t hWnd)
{
    return apiGuard(0.0, [&] {
        ZvDbBlock* block = apiCheckBlock(hBlock);
        if (!block)
            return 0.0;
        const ZvDbLayer* layer = PathLayer(*block, hLayer);
        if (!layer)
            return 0.0;
        const double length = block->GetJumpsLength(layer);
        // The message is an extra: without a valid window the length is still returned. The handle
        // is checked before it is cast to a window reference below.
        if (hWnd != 0 && apiIsSystemWindow(hWnd)) {
            std::u16string text;
            block->Drawing().FormatLength(text, length);
            // The message takes two strings in this order: the length as the drawing formats it,
            // then the layer's display name. The host gets the unformatted number.
            const std::u16string message =
                yqLangFormat(u"API_JUMPS_LENGTH", {u"s", u"s"}, {text, layer->GetDisplayName()});
            yqMessageBox(static_cast<YqWindowRef>(hWnd), message, wndState().messageCaption,
                         kMbOk | kMbIconInformation);
        }
        return length;
    });
}

// The marker is given the type of that name, or keeps the first type when there is none.
extern "C" ZVAPI int32_t ZVCALL zvBlockMarker(ZVHANDLE hBlock, ZVHANDLE hEnt, double PosDist,
                                              const ZVCHAR* szTypeName)
{
    return apiGuard(0, [&] {
        ZvDbBlock* block = apiCheckBlock(hBlock);
        if (!block)
            return 0;
        ZvDbEntity* entity = apiFindEntityArg(hEnt);
        // The entity must belong to this very block, because the marker is added through the block
        // and its markers are updated there.
        if (!entity || entity->Block() != block)
            return 0;
        ZvMarker* marker = block->AddMarkerAt(*entity, PosDist);
        if (!marker)
            return 0;
        marker->SetTypeByName(apiText(szTypeName));
        // Runs after the type is set, so that the update already sees the marker's final type.
        block->UpdateMarkers(entity);
        return 1;
    });
}
