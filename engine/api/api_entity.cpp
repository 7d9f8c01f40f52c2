// The general entity exports: erase, the transforms, explode, split and offset, the drawing
// order, grips, update, common settings, extended data, reverse, needle states, shape transforms
// and the two tests that answer 0. Each checks its entity (error code 1 when it is none, else 0);
// the two-entity exports leave the code of the second check.
#include "engine/api/api_block.h"
#include "engine/api/api_guard.h"
#include "engine/base/yqxmltran.h"
#include "engine/database/db_block_edit.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_undo.h"
#include "engine/entities/ent_edit.h"
#include "engine/entities/ent_shape.h"
#include "engine/window/wnd_state.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A host hands at most this many matrices to one shape transform.
constexpr int32_t kTransformMatricesMax = 1000;
// Extended-data kinds above this belong to the engine.
constexpr int32_t kHostXDataKindMax = 10000;

// The frame of the exports on one entity, inside their guard: the entity checked, then the
// body's result.
template <class Result, class Body> Result OnEntity(ZVHANDLE hEnt, Result failure, Body&& body)
{
    ZvDbEntity* entity = apiCheckEntity(hEnt);
    return entity ? body(*entity) : failure;
}

// Both checked, the second one's outcome left in the error code; the second must stand in the
// first one's block when sameBlock is asked.
template <class Body> int32_t OnPair(ZVHANDLE hEnt, ZVHANDLE hEnt2, bool sameBlock, Body&& body)
{
    ZvDbEntity* entity = apiCheckEntity(hEnt);
    ZvDbEntity* other = apiCheckEntity(hEnt2);
    if (!entity || !other || (sameBlock && (!entity->Block() || other->Block() != entity->Block())))
        return 0;
    return body(*entity, *other);
}

// At most limit pieces, from first on in the block's list.
std::vector<uint64_t> PiecesFrom(const ZvDbEntity* first, int32_t limit)
{
    std::vector<uint64_t> ids;
    for (const ZvDbEntity* e = first; e && static_cast<int32_t>(ids.size()) < limit; e = e->NextEntity())
        ids.push_back(e->id);
    return ids;
}

// Opens one undo step of the drawing for its lifetime (joining the host's group when one is open).
class EntityUndoStep {
public:
    explicit EntityUndoStep(ZvDbDrawing* drawing) : undo(drawing ? &drawing->UndoManager() : nullptr)
    {
        if (undo)
            undo->BeginGroup();
    }
    ~EntityUndoStep()
    {
        if (undo)
            undo->EndGroup();
    }
    EntityUndoStep(const EntityUndoStep&) = delete;
    EntityUndoStep& operator=(const EntityUndoStep&) = delete;

private:
    CUndoManager* undo;
};

// An edit that makes pieces of the source and, with erase, erases it: one undo step. With erase
// one record puts the source back and takes the pieces away; otherwise the pieces record their
// own adds. make() answers whether pieces were made, their count and the first.
template <class Make> bool MakePieces(ZvDbEntity& source, bool erase, Make&& make, int32_t& count, ZvDbEntity*& first)
{
    ZvDbDrawing* drawing = source.GetDrawing();
    const EntityUndoStep step(drawing);
    if (!erase || !drawing)
        return make(count, first);
    CUndoManager& undo = drawing->UndoManager();
    const bool undoOn = undo.IsRecording();
    const bool saved = undo.SetRecordingSwitch(false);
    const bool made = make(count, first);
    if (made) {
        if (source.IsSelected() && source.Block())
            source.Block()->SelectEnt(source, false);
        source.SetDeleted(true);
    }
    undo.SetRecordingSwitch(saved);
    if (made && undoOn) {
        std::vector<uint64_t> sequence{source.id};
        const std::vector<uint64_t> pieces = PiecesFrom(first, count);
        sequence.push_back(pieces.size());
        sequence.insert(sequence.end(), pieces.begin(), pieces.end());
        undo.AddExplode(std::move(sequence));
    }
    return made;
}

// A change of the entity's place in its block's list: one undo step, the drawing modified.
template <class Move> int32_t Reorder(ZvDbEntity& entity, Move&& move)
{
    ZvDbBlock* block = entity.Block();
    if (!block)
        return 0;
    const EntityUndoStep step(&block->Drawing());
    std::vector<uint64_t> before = dbListOrder(*block);
    move(block->Entities());
    dbFinishOrder(*block, std::move(before));
    return 1;
}

double GripSize()
{
    return static_cast<double>(wndState().gripSize);
}

} // namespace

extern "C" ZVAPI int32_t ZVCALL zvEntErase(ZVHANDLE hEnt, int32_t bErase)
{
    return apiGuard(0, [&] {
        return OnEntity(hEnt, 0, [&](ZvDbEntity& e) {
            // As the selection's erase: an associative hatch lets go of a boundary entity erased.
            if (e.SetDeleted(bErase != 0) && (e.flags & kEntFlagHatchBoundary) && e.Block())
                e.Block()->UpdateHatchesOf(&e);
            return 1;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvEntMove(ZVHANDLE hEnt, double dX, double dY)
{
    return apiGuard(0, [&] {
        return OnEntity(hEnt, 0, [&](ZvDbEntity& e) {
            if (!apiAllFinite({dX, dY}))
                return 0;
            e.Move({dX, dY});
            return 1;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvEntScale(ZVHANDLE hEnt, double X0, double Y0, double Scal)
{
    return apiGuard(0, [&] {
        return OnEntity(hEnt, 0, [&](ZvDbEntity& e) {
            if (!apiAllFinite({X0, Y0, Scal}))
                return 0;
            e.Scale({X0, Y0}, Scal, Scal);
            return 1;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvEntRotate(ZVHANDLE hEnt, double X0, double Y0, double Angle)
{
    return apiGuard(0, [&] {
        return OnEntity(hEnt, 0, [&](ZvDbEntity& e) {
            if (!apiAllFinite({X0, Y0, Angle}))
                return 0;
            e.Rotate({X0, Y0}, Angle);
            return 1;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvEntMirror(ZVHANDLE hEnt, double X1, double Y1, double X2, double Y2)
{
    return apiGuard(0, [&] {
        return OnEntity(hEnt, 0, [&](ZvDbEntity& e) {
            if (!apiAllFinite({X1, Y1, X2, Y2}))
                return 0;
            e.Mirror({X1, Y1}, {X2, Y2});
            return 1;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvEntExplode(ZVHANDLE hEnt, int32_t bSelect, int32_t bErase)
{
    return apiGuard(0, [&] {
        return OnEntity(hEnt, 0, [&](ZvDbEntity& e) {
            ZvDbBlock* block = e.Block();
            if (!block)
                return 0;
            int32_t count = 0;
            ZvDbEntity* first = nullptr;
            const bool done = MakePieces(
                e, bErase != 0,
                [&](int32_t& n, ZvDbEntity*& piece) { return editExplodeEntity(*block, e, bSelect != 0, &n, &piece); },
                count, first);
            return done ? 1 : 0;
        });
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvEntSplit(ZVHANDLE hEnt, int32_t nParts, int32_t, int32_t bDeleteEnt)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return OnEntity(hEnt, ZVHANDLE{0}, [&](ZvDbEntity& e) {
            ZvDbBlock* block = e.Block();
            if (!block)
                return ZVHANDLE{0};
            int32_t count = 0;
            ZvDbEntity* first = nullptr;
            // The source is erased by MakePieces, inside the undo step.
            const bool done = MakePieces(
                e, bDeleteEnt != 0,
                [&](int32_t& n, ZvDbEntity*& piece) { return editSplitEntity(nParts, e, *block, false, &n, &piece); },
                count, first);
            return done && count == nParts ? apiEntityHandle(first) : ZVHANDLE{0};
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvEntOffset(ZVHANDLE hEnt, double Dist)
{
    return apiGuard(0, [&] {
        return OnEntity(hEnt, 0, [&](ZvDbEntity& e) {
            int32_t count = 0;
            ZvDbEntity* first = nullptr;
            if (!apiAllFinite({Dist}))
                return 0;
            return e.Offset(Dist, &count, &first) && count > 0 ? 1 : 0;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvEntToTop(ZVHANDLE hEnt)
{
    return apiGuard(0, [&] {
        return OnEntity(hEnt, 0, [](ZvDbEntity& e) { return Reorder(e, [&](CYqList& list) { list.MoveToEnd(&e); }); });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvEntToBottom(ZVHANDLE hEnt)
{
    return apiGuard(0, [&] {
        return OnEntity(hEnt, 0,
                        [](ZvDbEntity& e) { return Reorder(e, [&](CYqList& list) { list.MoveToStart(&e); }); });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvEntToAbove(ZVHANDLE hEnt, ZVHANDLE hEnt2)
{
    return apiGuard(0, [&] {
        return OnPair(hEnt, hEnt2, true, [](ZvDbEntity& e, ZvDbEntity& other) {
            return Reorder(e, [&](CYqList& list) {
                if (&e != &other)
                    list.MoveAfter(&e, &other);
            });
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvEntToUnder(ZVHANDLE hEnt, ZVHANDLE hEnt2)
{
    return apiGuard(0, [&] {
        return OnPair(hEnt, hEnt2, true, [](ZvDbEntity& e, ZvDbEntity& other) {
            return Reorder(e, [&](CYqList& list) {
                if (&e != &other)
                    list.MoveBefore(&e, &other);
            });
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvEntGetGrip(ZVHANDLE hEnt, int32_t iGrip, double* pX, double* pY)
{
    return apiGuard(0, [&] {
        CGePoint at;
        const int32_t found = OnEntity(hEnt, 0, [&](ZvDbEntity& e) {
            ZvGrip grip;
            if (!e.GetGrip(iGrip, grip))
                return 0;
            at = grip.GetHandlePoint(GripSize(), 1.0);
            return 1;
        });
        if (pX)
            *pX = found ? at.x : 0.0;
        if (pY)
            *pY = found ? at.y : 0.0;
        return found;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvEntPutGrip(ZVHANDLE hEnt, int32_t iGrip, double X, double Y)
{
    return apiGuard(0, [&] {
        return OnEntity(hEnt, 0, [&](ZvDbEntity& e) {
            ZvGrip grip;
            if (!e.GetGrip(iGrip, grip))
                return 0;
            const double angle =
                grip.gripKind == kGripCenRot ? std::atan2(Y - grip.position.y, X - grip.position.x) : 0.0;
            if (!e.PutGrip(iGrip, {X, Y}, angle, 1))
                return 0;
            e.Update();
            return 1;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvEntUpdate(ZVHANDLE hEnt)
{
    return apiGuard(0, [&] {
        return OnEntity(hEnt, 0, [](ZvDbEntity& e) {
            e.Update();
            return 1;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvEntCopyBase(ZVHANDLE hEnt, ZVHANDLE hEntFrom)
{
    return apiGuard(0, [&] {
        return OnPair(hEnt, hEntFrom, false, [](ZvDbEntity& e, ZvDbEntity& from) {
            // The extended-data bit says whether this entity has data, whatever the source has.
            const uint32_t ownXData = e.flags & kEntFlagXData;
            e.CopyCommon(from, true);
            e.flags = (e.flags & ~kEntFlagXData) | ownXData;
            return 1;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvEntXData(ZVHANDLE hEnt, int32_t Id, int32_t Flags, int32_t nBytes)
{
    return apiGuard(0, [&] {
        return OnEntity(hEnt, 0, [&](ZvDbEntity& e) {
            if (Id < 0 || Id > kHostXDataKindMax)
                return 0;
            return e.AllocXData(nBytes, static_cast<uint16_t>(Id), static_cast<uint16_t>(Flags)) ? 1 : 0;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvEntReverse(ZVHANDLE hEnt)
{
    return apiGuard(0, [&] { return OnEntity(hEnt, 0, [](ZvDbEntity& e) { return editReverseEntity(e) ? 1 : 0; }); });
}

extern "C" ZVAPI int32_t ZVCALL zvEntNdlGetState(ZVHANDLE hEnt, int32_t iBar, int32_t iNdl)
{
    return apiGuard(-1, [&] {
        return OnEntity(hEnt, -1, [&](ZvDbEntity& e) {
            uint8_t state = 0;
            return e.GetNeedleState(iBar, iNdl, state) ? static_cast<int32_t>(state) : -1;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvEntNdlPutState(ZVHANDLE hEnt, int32_t iBar, int32_t iNdl, int32_t State)
{
    return apiGuard(0, [&] {
        return OnEntity(hEnt, 0, [&](ZvDbEntity& e) {
            if (State < 0 || State > UINT8_MAX)
                return 0;
            return e.SetNeedleState(iBar, iNdl, static_cast<uint8_t>(State)) ? 1 : 0;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvEntTransform(ZVHANDLE hEnt, const double* pMatrices, int32_t nMatrices)
{
    return apiGuard(0, [&] {
        return OnEntity(hEnt, 0, [&](ZvDbEntity& e) {
            if (e.TypeCode() != kEntTypeShape || !pMatrices || nMatrices <= 0 || nMatrices > kTransformMatricesMax)
                return 1;
            CYqList transforms;
            for (int32_t i = 0; i < nMatrices; ++i) {
                const double* m = pMatrices + 6 * static_cast<size_t>(i);
                static_cast<void>(
                    transforms.Append(std::make_unique<CXmlTran>(CXmlTran::kMatrix, m[0], m[1], m[2], m[3], m[4], m[5])));
            }
            auto& shape = static_cast<ZvDbShape&>(e);
            shape.Transform(transforms);
            shape.Update();
            return 1;
        });
    });
}

// Not built: they answer 0 as they always did, yet refuse nothing unchecked.
extern "C" ZVAPI int32_t ZVCALL zvEntContainEnt(ZVHANDLE hEnt, ZVHANDLE hEnt2)
{
    return apiGuard(0, [&] {
        static_cast<void>(apiFindEntity(hEnt));
        static_cast<void>(apiFindEntity(hEnt2));
        return 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvEntCrossEnt(ZVHANDLE hEnt, ZVHANDLE hEnt2)
{
    return apiGuard(0, [&] {
        static_cast<void>(apiFindEntity(hEnt));
        static_cast<void>(apiFindEntity(hEnt2));
        return 0;
    });
}
