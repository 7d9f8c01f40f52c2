// Adding references and composed entities to a block through the interface: block and external
// references, clones, barcodes, fillet arcs and shapes; multilines are not made.
#include "engine/api/api_block.h"

#include "engine/api/api_guard.h"
#include "engine/api/api_text.h"
#include "engine/base/yqid.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_undo.h"
#include "engine/database/db_xref.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_barcode.h"
#include "engine/entities/ent_edit.h"
#include "engine/entities/ent_shape.h"

namespace {

// One undo step of the drawing: a group of its own unless the host holds one open.
class UndoStep {
public:
    explicit UndoStep(ZvDbDrawing& drawing) : undo(drawing.UndoManager()), own(!undo.IsOpen())
    {
        if (own)
            undo.BeginGroup();
    }
    ~UndoStep()
    {
        if (own)
            undo.EndGroup();
    }
    UndoStep(const UndoStep&) = delete;
    UndoStep& operator=(const UndoStep&) = delete;

private:
    CUndoManager& undo;
    bool own;
};

ZvDbBlockRef* AddRefById(ZvDbBlock& block, uint64_t id, double x, double y, double scale, double angle)
{
    if (id == 0)
        return nullptr;
    return apiAddAsMade<ZvDbBlockRef>(block, [&] { return block.AddBlockRefById(id, {x, y}, scale, scale, angle); });
}

// The shape of zvBlockAddShape: copies of the live entities after the mark (all of them without
// one); each original taken is erased, so that one undo gives it back. Null, and no shape left,
// when none was taken.
ZvDbShape* ShapeAfterMark(ZvDbBlock& block, const ZvDbEntity* mark)
{
    ZvDbEntity* from = mark ? mark->NextEntity() : block.FirstEntity();
    if (!from)
        return nullptr;
    const UndoStep step(block.Drawing());
    ZvDbShape* shape = entNewShape(block);
    if (!shape)
        return nullptr;
    int32_t taken = 0;
    for (ZvDbEntity* e = from; e && e != shape; e = e->NextEntity()) {
        if (e->IsDeleted() || e->IsImmortal() || !shape->AddEntity(*e))
            continue;
        e->SetDeleted(true);
        ++taken;
    }
    if (taken == 0) {
        block.RemoveEntity(*shape);
        return nullptr;
    }
    shape->Update();
    shape->SetBaseFromExtents();
    block.ReportNewEntity(*shape);
    return shape;
}

} // namespace

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddBlockRef(ZVHANDLE hBlock, ZVHANDLE hRefBlock, double X, double Y,
                                                    double Scal, double Angle)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {X, Y, Scal, Angle}, [&](ZvDbBlock& block) -> ZvDbBlockRef* {
            auto* shown = static_cast<ZvDbBlock*>(apiFindRecord(hRefBlock, kDbKindBlock));
            // Another drawing's block, or one that would come to hold itself, is refused.
            if (!shown || &shown->Drawing() != &block.Drawing() || !dbBlockRefBindable(block, *shown))
                return nullptr;
            return apiAddAsMade<ZvDbBlockRef>(block, [&] { return block.AddBlockRef(shown, {X, Y}, Scal, Scal, Angle); });
        });
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddBlockRefID(ZVHANDLE hBlock, int32_t idRefBlock, double X, double Y,
                                                      double Scal, double Angle)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {X, Y, Scal, Angle}, [&](ZvDbBlock& block) {
            return AddRefById(block, static_cast<uint64_t>(static_cast<int64_t>(idRefBlock)), X, Y, Scal, Angle);
        });
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddBlockRefIDH(ZVHANDLE hBlock, const ZVCHAR* szIdRefBlock, double X,
                                                       double Y, double Scal, double Angle)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {X, Y, Scal, Angle}, [&](ZvDbBlock& block) -> ZvDbBlockRef* {
            if (apiText(szIdRefBlock).empty())
                return nullptr;
            return AddRefById(block, yqHexToId64(apiText(szIdRefBlock)), X, Y, Scal, Angle);
        });
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddXref(ZVHANDLE hBlock, const ZVCHAR* szFileName, double X, double Y,
                                                double ScalX, double ScalY, double Angle)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {X, Y, ScalX, ScalY, Angle}, [&](ZvDbBlock& block) -> ZvDbXref* {
            if (apiText(szFileName).empty())
                return nullptr;
            return apiAddAsMade<ZvDbXref>(block,
                                       [&] { return block.AddXref(apiText(szFileName), {X, Y}, ScalX, ScalY, Angle); });
        });
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddBarcode(ZVHANDLE hBlock, int32_t BarType, double Xc, double Yc,
                                                   double Width, double Height, const ZVCHAR* szText)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {Xc, Yc, Width, Height}, [&](ZvDbBlock& block) {
            return apiAddAsMade<ZvDbBarcode>(
                block,
                [&] { return entAddBarcode(block, BarType, {Xc, Yc}, Width, Height, 0.0, apiText(szText), 0.0); });
        });
    });
}

// The copy of an entity of any block of any drawing; across drawings its layer, linetype and
// filling are found or made in the target drawing.
extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddClone(ZVHANDLE hBlock, ZVHANDLE hEnt)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, [&](ZvDbBlock& block) -> ZvDbEntity* {
            const ZvDbEntity* source = apiFindEntityArg(hEnt);
            if (!source)
                return nullptr;
            const ZvDbDrawing* from = source->GetDrawing();
            return apiAddAsMade<ZvDbEntity>(block, [&] {
                return from == &block.Drawing() ? source->CloneTo(&block) : source->CloneToDrawing(block);
            });
        });
    });
}

// Multilines are not made through the interface: 0 for any arguments, the error code untouched.
extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddMline(ZVHANDLE hBlock, int32_t /*FitType*/, int32_t /*bClosed*/)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        apiCheckBlock(hBlock);
        return ZVHANDLE{0};
    });
}

// The arc between two lines, both cut back to it, as one undo step.
extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddFillet(ZVHANDLE hBlock, ZVHANDLE hEnt1, ZVHANDLE hEnt2, double Rad)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {Rad}, [&](ZvDbBlock& block) -> ZvDbArc* {
            ZvDbEntity* first = apiFindEntityArg(hEnt1, kEntTypeLine);
            ZvDbEntity* second = apiFindEntityArg(hEnt2, kEntTypeLine);
            if (!first || !second)
                return nullptr;
            const UndoStep step(block.Drawing());
            ZvDbArc* arc = nullptr;
            if (!editFilletLinesAuto(block, *first, *second, &arc, Rad))
                return nullptr;
            return arc;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvBlockBeginShape(ZVHANDLE hBlock)
{
    return apiGuard(0, [&] {
        ApiBlockState& state = apiBlockState();
        const ZvDbBlock* block = apiCheckBlock(hBlock);
        state.shapeBlock.reset();
        state.shapeMark = 0;
        if (!block)
            return 0;
        state.shapeBlock = hBlock;
        state.shapeMark = apiEntityHandle(static_cast<const ZvDbEntity*>(block->Entities().Last()));
        return 1;
    });
}

// Needs a mark of zvBlockBeginShape on the same block; a mark whose entity is gone is refused.
extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddShape(ZVHANDLE hBlock)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, [&](ZvDbBlock& block) -> ZvDbShape* {
            ApiBlockState& state = apiBlockState();
            const std::optional<ApiHandle> markedBlock = state.shapeBlock;
            const ApiHandle markHandle = state.shapeMark;
            state.shapeBlock.reset();
            state.shapeMark = 0;
            if (markedBlock != hBlock)
                return nullptr;
            const ZvDbEntity* mark = nullptr;
            if (markHandle != 0) {
                mark = apiFindEntity(markHandle);
                if (!mark || mark->Block() != &block)
                    return nullptr;
            }
            return ShapeAfterMark(block, mark);
        });
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddShapeSel(ZVHANDLE hBlock, int32_t bErase)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, [&](ZvDbBlock& block) -> ZvDbShape* {
            if (block.CountSelectedEntities() == 0)
                return nullptr;
            const UndoStep step(block.Drawing());
            ZvDbShape* shape = entAddShapeFromSelection(block, bErase != 0);
            if (shape)
                block.ReportNewEntity(*shape);
            return shape;
        });
    });
}
